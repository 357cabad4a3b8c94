#pragma once
// The profile view "纵断面图": chainage to the right, elevation up with a vertical
// exaggeration; the grade lines, the vertical curves, the PVIs with their labels and the
// stakes of the result list at their design elevations.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <ctime>

#include "view/ProfileDrawing.hpp"

class QLabel;
class QPainter;
class QDoubleSpinBox;

namespace kelvane::ui::qt {

/// Colours of the profile drawing.
inline constexpr QRgb PROFILE_GRADE = 0xff808080;   ///< grade lines between the PVIs
inline constexpr QRgb PROFILE_DESIGN = 0xff1f5fd0;  ///< the design line on the grades
inline constexpr QRgb PROFILE_CURVE = 0xff109040;   ///< vertical curves
inline constexpr QRgb PROFILE_PVI = 0xffc05000;     ///< PVI marks and labels
inline constexpr QRgb PROFILE_STAKE = 0xff303030;   ///< stakes

/// Vertical exaggeration the view starts with.
inline constexpr double DEFAULT_EXAGGERATION = 10.0;

/// Where the profile lies on a drawing surface.
struct ProfileViewport {
  QRectF rect;                                 ///< the area drawn into, device pixels
  double chainage = 0;                         ///< at the rect's centre, metres
  double elevation = 0;                        ///< at the rect's centre, metres
  double metresPerPixel = 1;                   ///< chainage metres per device pixel
  double exaggeration = DEFAULT_EXAGGERATION;  ///< elevation drawn this many times larger
  double pixel = 1.0;                          ///< device pixels per screen pixel

  QPointF toDevice(double chainage, double elevation) const;
  /// Chainage (x) and elevation (y) of a device point.
  QPointF toProfile(QPointF device) const;
};

/// The drawing surface with its wheel zoom, drag and double click.
class ProfileCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileCanvas(QWidget* parent = nullptr);

  void setData(ProfileViewData data);
  const ProfileViewData& data() const { return data_; }
  const ProfileDrawing& drawing() const { return drawing_; }

  /// Shows the whole profile with a margin.
  void fit();
  void setExaggeration(double exaggeration);
  ProfileViewport viewport() const;
  void setView(double chainage, double elevation, double metresPerPixel);

  /// Draws the profile with its axes.
  void render(QPainter& painter, const ProfileViewport& view) const;
  QImage image();
  /// The pointer readout at a widget position: chainage and the design elevation there.
  QString pointerText(QPointF position) const;

 signals:
  void pointerMoved(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void drawAxes(QPainter& p, const ProfileViewport& view) const;
  void drawLines(QPainter& p, const ProfileViewport& view) const;
  void drawPvis(QPainter& p, const ProfileViewport& view) const;
  void drawStakes(QPainter& p, const ProfileViewport& view) const;

  ProfileViewData data_;
  ProfileDrawing drawing_;
  Profile profile_;  ///< for the pointer readout
  double chainage_ = 0, elevation_ = 0, metresPerPixel_ = 1;
  double exaggeration_ = DEFAULT_EXAGGERATION;
  bool fitted_ = false;
  bool moved_ = false;
  bool dragging_ = false;
  QPointF dragStart_;
  double dragChainage_ = 0, dragElevation_ = 0;
};

/// The modeless, resizable window "纵断面图" around the canvas, with its export commands.
class ProfileView : public QWidget {
  Q_OBJECT

 public:
  explicit ProfileView(QWidget* parent = nullptr);

  void setData(ProfileViewData data);
  ProfileCanvas* canvas() const { return canvas_; }

  /// Writes the profile as shown into a PNG file; false when it cannot be written.
  bool exportImage(const QString& path);
  /// Writes one A4 landscape PDF page: the view's extent at round scales and a title block
  /// with the file, the date of `when` and both scales.
  bool exportPdf(const QString& path, std::time_t when);
  /// Paints the page into `page` (device dots at `dpi`); returns the horizontal scale's
  /// denominator (the vertical one is it divided by the exaggeration).
  double paintPage(QPainter& painter, const QRectF& page, double dpi, std::time_t when);

 private:
  void askImage();
  void askPdf();

  ProfileCanvas* canvas_;
  QLabel* pointer_;
  QDoubleSpinBox* exaggeration_;
};

}  // namespace kelvane::ui::qt
