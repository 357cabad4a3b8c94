#pragma once
// The plan view "线形图": the centre line, the change points, the stakes, the findings and the
// reverse points, drawn with X (northing) up and Y (easting) to the right at equal scale.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <ctime>
#include <vector>

#include "stakes/CentreLine.hpp"
#include "stakes/Reverse.hpp"
#include "view/PlanData.hpp"

class QLabel;
class QPainter;

namespace kelvane::ui::qt {

class Occupancy;
struct PlacedLabel;

/// Colours of the plan, one per element kind and mark.
inline constexpr QRgb PLAN_STRAIGHT = 0xff1f5fd0;    ///< 直线
inline constexpr QRgb PLAN_CIRCULAR = 0xff109040;    ///< 圆曲线
inline constexpr QRgb PLAN_TRANSITION = 0xffc05000;  ///< 缓和曲线
inline constexpr QRgb PLAN_STAKE = 0xff303030;       ///< stakes and their labels
inline constexpr QRgb PLAN_FINDING = 0xffe00000;     ///< findings of the check
inline constexpr QRgb PLAN_STATION = 0xff008080;     ///< station, orientation, sight lines
inline constexpr QRgb PLAN_REVERSE = 0xff8000a0;     ///< reverse points and their feet
inline constexpr QRgb PLAN_NORTH = 0xff000000;       ///< the north arrow

/// Where the plan lies on a drawing surface.
struct PlanViewport {
  QRectF rect;            ///< the area drawn into, device pixels
  PlanePoint centre;      ///< the plane point at the rect's centre
  double metresPerPixel;  ///< plane metres per device pixel
  double pixel = 1.0;     ///< device pixels per screen pixel, for pens, marks and fonts

  QPointF toDevice(double x, double y) const;
  PlanePoint toPlane(QPointF device) const;
};

/// The drawing surface of the plan view, with its pointer, wheel and drag handling.
class PlanCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlanCanvas(QWidget* parent = nullptr);

  void setData(PlanData data);
  const PlanData& data() const { return data_; }
  const CentreLine& centreLine() const { return line_; }

  /// Shows everything with a margin.
  void fit();
  void centreOn(double x, double y);
  /// The view on this widget.
  PlanViewport viewport() const;
  void setView(PlanePoint centre, double metresPerPixel);

  /// Draws the whole plan with its legend, north arrow and scale bar.
  void render(QPainter& painter, const PlanViewport& view);
  /// The widget's plan as an image of its size.
  QImage image();

  /// The text of the pointer readout for a widget position: X, Y, and chainage and offset
  /// when within 50 m of the centre line.
  QString pointerText(QPointF position) const;

  /// Where the north arrow is drawn in a rect of `size` (for tests).
  static QRectF northArrowRect(QSizeF size, double pixel);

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
  void leaveEvent(QEvent* event) override;

 private:
  /// True when a sample of the centre line lies in the view.
  bool showsLine() const;
  /// Samples the centre line densely enough for `metresPerPixel`.
  void sampleFor(double metresPerPixel);
  void drawCentreLine(QPainter& p, const PlanViewport& view);
  /// Reserves the labels of the change points that fit; the rest are left out.
  std::vector<PlacedLabel> placeChangePointLabels(const PlanViewport& view,
                                                  Occupancy& labels) const;
  void drawStakes(QPainter& p, const PlanViewport& view, Occupancy& labels);
  void drawChangePoints(QPainter& p, const PlanViewport& view,
                        const std::vector<PlacedLabel>& labels);
  void drawMarks(QPainter& p, const PlanViewport& view);
  void drawLegend(QPainter& p, const PlanViewport& view);
  void drawNorthArrow(QPainter& p, const PlanViewport& view);
  void drawScaleBar(QPainter& p, const PlanViewport& view);

  PlanData data_;
  CentreLine line_;          ///< sampled at `chordError_`
  ReverseAlignment reverse_{{}};  ///< chainage and offset under the pointer
  double chordError_ = 0.0;  ///< metres; 0 before the first sampling
  PlanePoint centre_{0.0, 0.0};
  double metresPerPixel_ = 1.0;
  bool fitted_ = false;  ///< the view was fitted to data at least once
  bool moved_ = false;   ///< zoomed, panned or centred since the last fit
  bool dragging_ = false;
  QPointF dragStart_;
  PlanePoint dragCentre_;
};

/// The modeless, resizable window "线形图" around the canvas, with its export commands.
class PlanView : public QWidget {
  Q_OBJECT

 public:
  explicit PlanView(QWidget* parent = nullptr);

  void setData(PlanData data);
  void centreOn(double x, double y);
  PlanCanvas* canvas() const { return canvas_; }

  /// Writes the plan as shown into a PNG file; false when it cannot be written.
  bool exportImage(const QString& path);
  /// Writes one A4 landscape PDF page: the plan at a round scale around the view's centre,
  /// and a title block with the file name, the date of `when` and the scale.
  bool exportPdf(const QString& path, std::time_t when);

  /// Paints the printed page into `page` (device dots at `dpi`): the plan at the round scale
  /// that holds the view's extent, around its centre, and the title block. Returns the
  /// scale denominator.
  double paintPage(QPainter& painter, const QRectF& page, double dpi, std::time_t when);

  /// The scale denominator the PDF uses for a view of `metres` across `paperMetres` of paper:
  /// the next of 1, 2, 5 times a power of ten at or above their ratio.
  static double RoundScale(double metres, double paperMetres);

 private:
  void askImage();
  void askPdf();

  PlanCanvas* canvas_;
  QLabel* pointer_;
};

}  // namespace kelvane::ui::qt
