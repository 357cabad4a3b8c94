#pragma once
// The drawing surface of the plan view "线形图": the centre line, the change points, the
// stakes, the findings and the reverse points, drawn with X (northing) up and Y (easting) to
// the right at equal scale.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/qt/PlanLabels.hpp"
#include "view/PlanData.hpp"
#include "view/PlanIndex.hpp"
#include "view/PlanLabels.hpp"
#include "view/PlanLine.hpp"

class QPainter;

namespace kelvane {
class ReverseAlignment;
}

namespace kelvane::ui::qt {

/// Colours of the plan, one per element kind and mark.
inline constexpr QRgb PLAN_STRAIGHT = 0xff1f5fd0;    ///< 直线
inline constexpr QRgb PLAN_CIRCULAR = 0xff109040;    ///< 圆曲线
inline constexpr QRgb PLAN_TRANSITION = 0xffc05000;  ///< 缓和曲线
inline constexpr QRgb PLAN_STAKE = 0xff303030;       ///< stakes and their labels
inline constexpr QRgb PLAN_FINDING = 0xffe00000;     ///< findings of the check
inline constexpr QRgb PLAN_STATION = 0xff008080;     ///< station, orientation, sight lines
inline constexpr QRgb PLAN_REVERSE = 0xff8000a0;     ///< reverse points and their feet
inline constexpr QRgb PLAN_INTERSECTION = 0xff707070;  ///< JDs and their tangent lines
inline constexpr QRgb PLAN_NORTH = 0xff000000;       ///< the north arrow

/// Where the plan lies on a drawing surface.
struct PlanViewport {
  QRectF rect;            ///< the area drawn into, device pixels
  PlanePoint centre;      ///< the plane point at the rect's centre
  double metresPerPixel;  ///< plane metres per device pixel
  double pixel = 1.0;     ///< device pixels per screen pixel, for pens, marks and fonts

  QPointF toDevice(double x, double y) const;
  PlanePoint toPlane(QPointF device) const;
  /// The plane box the rect shows, grown by `pixels` screen pixels on every side.
  PlanBox planBox(double pixels = 0.0) const;
};

/// The drawing surface of the plan view, with its pointer, wheel and drag handling.
class PlanCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PlanCanvas(QWidget* parent = nullptr);
  ~PlanCanvas() override;

  void setData(PlanData data);
  const PlanData& data() const { return data_; }
  /// The centre line as drawn: elements and change points without samples.
  const PlanLine& line() const { return line_; }

  /// Shows everything with a margin.
  void fit();
  void centreOn(double x, double y);
  /// The view on this widget.
  PlanViewport viewport() const;
  void setView(PlanePoint centre, double metresPerPixel);

  /// Draws the whole plan with its legend, north arrow and scale bar.
  void render(QPainter& painter, const PlanViewport& view);
  /// The widget's plan as an image of `size` (by default the widget's): the view's extent
  /// at the largest scale that fits, about the same centre, with marks and texts grown alike.
  QImage image(QSize size = QSize());
  /// The labels of the last drawing, in device pixels (for tests).
  const std::vector<PlacedLabel>& labels() const { return labels_; }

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
  /// True when part of the centre line may lie in the view.
  bool showsLine() const;
  void drawCentreLine(QPainter& p, const PlanViewport& view);
  /// The stakes drawn, thinned to one a cell, and their sight lines.
  std::vector<std::size_t> drawStakes(QPainter& p, const PlanViewport& view);
  void drawChangePoints(QPainter& p, const PlanViewport& view);
  void drawMarks(QPainter& p, const PlanViewport& view);
  /// Where the legend and the scale bar are drawn; no label covers them.
  QRectF legendRect(const PlanViewport& view) const;
  static QRectF scaleBarRect(const PlanViewport& view);
  void drawLegend(QPainter& p, const PlanViewport& view);
  void drawNorthArrow(QPainter& p, const PlanViewport& view);
  void drawScaleBar(QPainter& p, const PlanViewport& view);

  PlanData data_;
  PlanLine line_;
  SequenceIndex stakes_;  ///< over data_.stakes
  std::vector<FindingGroup> findings_;  ///< data_.findings by point
  SequenceIndex findingIndex_;          ///< over findings_
  mutable std::unique_ptr<ReverseAlignment> reverse_;  ///< made at the first pointer readout
  std::vector<PlacedLabel> labels_;
  PlanePoint centre_{0.0, 0.0};
  double metresPerPixel_ = 1.0;
  bool fitted_ = false;  ///< the view was fitted to data at least once
  bool moved_ = false;   ///< zoomed, panned or centred since the last fit
  bool dragging_ = false;
  QPointF dragStart_;
  PlanePoint dragCentre_;
};

}  // namespace kelvane::ui::qt
