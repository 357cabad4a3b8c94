/*
 * Shows a plan of a centre line with its stakes, stations, findings and other marks, and lets the
 * user drag and zoom it. setData rebuilds the line and the indexes, which the drawing methods
 * query for the visible box to thin out crowded stakes, change points and findings. The view is a
 * plane centre and a scale, which a PlanViewport turns into device coordinates with plane X up and
 * Y to the right. render serves both the widget and image, so sizes given in screen pixels must be
 * multiplied by view.pixel.
 */
#include "ui/qt/PlanCanvas.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Segment.hpp"
#include "stakes/Reverse.hpp"
#include "text/NumberText.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double MIN_METRES_PER_PIXEL = 0.005;  ///< closest zoom: 1 m is 200 pixels
constexpr double MAX_METRES_PER_PIXEL = 1e5;
constexpr double WHEEL_STEP = 1.25;         ///< zoom factor of one wheel notch
constexpr double FIT_MARGIN = 0.9;          ///< share of the view the fitted plan takes
constexpr double CHORD_PIXELS = 0.25;       ///< chord error of the centre line, pixels
constexpr double MIN_CHORD_ERROR = 1e-4;    ///< metres
constexpr double POINTER_REACH = 50.0;      ///< metres from the line with chainage shown
constexpr double MARK_CELL = 4.0;           ///< pixels: one stake or finding mark per cell
constexpr double CHANGE_POINT_CELL = 12.0;  ///< pixels: one change point circle per cell
constexpr int MAX_OFFSCREEN_SIGHTS = 2000;  ///< sight lines to stakes outside the view

QColor Colour(QRgb rgb) {
  return QColor::fromRgba(rgb);
}

// A kind other than the two curves falls back to the colour of a straight.
QColor KindColour(int kind) {
  switch (kind) {
    case Circular: return Colour(PLAN_CIRCULAR);
    case Transition: return Colour(PLAN_TRANSITION);
    default: return Colour(PLAN_STRAIGHT);
  }
}

QString Metres(double value, int decimals = 3) {
  return QString::fromLatin1(FormatFixed(value, decimals).c_str());
}

/// Cuts `line` to the part inside `r` (Liang-Barsky); false when none of it is inside.
bool ClipLine(QLineF& line, const QRectF& r) {
  const double x0 = line.x1(), y0 = line.y1();
  const double dx = line.x2() - x0, dy = line.y2() - y0;
  double t0 = 0.0, t1 = 1.0;
  // One pair for each edge, in the order left, right, top, bottom: the point at parameter t is on
  // the inner side while p * t <= q.
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    // Comparisons with NaN are false, so without this test a broken coordinate could pass as
    // visible.
    if (!std::isfinite(p[i]) || !std::isfinite(q[i])) return false;
    // The line runs parallel to this edge, so it lies wholly on one side, and the sign of q tells
    // which.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p means the line enters across this edge and raises the start; positive p means it
    // leaves and lowers the end. For x from 0 to 10 and a left edge at 5, p is -10 and q is -5, so
    // t0 becomes 0.5.
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
  return true;
}

/// The drawing's rect grown by `pixels` screen pixels on every side.
QRectF Margin(const PlanViewport& view, double pixels) {
  const double m = pixels * view.pixel;
  return view.rect.adjusted(-m, -m, m, m);
}

/// 1, 2 or 5 times a power of ten, the last at or below `value` (> 0).
double RoundDown125(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  // Tried from the largest: for 360 the decade is 100, 500 is too much and 200 is returned. The
  // tolerance keeps a value that is a rounding error below a step on that step.
  for (const double m : {5.0, 2.0, 1.0})
    if (m * decade <= value * (1 + 1e-12)) return m * decade;
  return decade;
}

/// The chord error of the centre line at a scale: a quarter of a pixel, rounded down to a
/// power of two.
double ChordError(double metresPerPixel) {
  const double wanted = std::max(MIN_CHORD_ERROR, metresPerPixel * CHORD_PIXELS);
  // At 1.5 metres per pixel the wanted error of 0.375 becomes 0.25, and nearby scales share that
  // value. The lower limit is rounded down too, so the result can reach 2^-14, about 0.00006
  // metres.
  return std::exp2(std::floor(std::log2(wanted)));
}

/// Draws the polylines of the centre line in device pixels, cut to `area`: chords inside it
/// join one run, a chord across its edge is cut to it and ends or starts a run, so no point far
/// off the drawing reaches the painter; points closer than `minStep` are merged.
class LinePainter : public PlanLineSink {
 public:
  /// Each polyline in the colour of its element kind, or all with `pen` when one is given.
  LinePainter(QPainter& p, const PlanViewport& view, QRectF area, const QPen* pen = nullptr)
      : p_(p), view_(view), area_(area), minStep_(0.5 * view.pixel), pen_(pen) {}

  void begin(int kind) override {
    if (pen_) {
      p_.setPen(*pen_);
    } else {
      QPen pen(KindColour(kind), 3 * view_.pixel);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      p_.setPen(pen);
    }
    first_ = true;
  }
  void add(double x, double y) override {
    const QPointF next = view_.toDevice(x, y);
    // A chord needs two points, so the first one of a polyline is only remembered.
    if (first_) {
      first_ = false;
      last_ = next;
      return;
    }
    QLineF chord(last_, next);
    last_ = next;
    // A rectangle is convex, so a chord with both ends inside cannot leave it and needs no
    // cutting.
    const bool inside = area_.contains(chord.p1()) && area_.contains(chord.p2());
    if (!inside && !ClipLine(chord, area_)) {
      flush();
      return;
    }
    // A chord that comes in across the edge starts at its cut point, not where the run ended.
    // Joining the two would draw a false line along the border.
    if (run_.isEmpty() || reached_ != chord.p1()) {
      flush();
      run_ << chord.p1();
    }
    reached_ = chord.p2();
    // Measured from the last point kept, not the last one seen, so that short steps add up. With a
    // limit of 0.5, straight steps of 0.2 are skipped twice and the third point, 0.6 away, is
    // kept.
    const QPointF d = reached_ - run_.last();
    if (!inside || std::fabs(d.x()) + std::fabs(d.y()) >= minStep_) run_ << reached_;
    if (!inside) flush();
  }
  void end() override { flush(); }

 private:
  void flush() {
    // The newest point may have been merged away; adding it here lets the line reach its true end.
    if (!run_.isEmpty() && run_.last() != reached_) run_ << reached_;
    if (run_.size() > 1) p_.drawPolyline(run_);
    run_.clear();
  }

  QPainter& p_;
  // Held by reference, like the painter and, through a pointer, the optional pen: all of them must
  // outlive this object.
  const PlanViewport& view_;
  QRectF area_;
  double minStep_;
  const QPen* pen_;
  bool first_ = true;
  QPointF last_;
  QPolygonF run_;
  QPointF reached_;  // where the run's geometry has got to; its last point may be skipped
};

}  // namespace

QPointF PlanViewport::toDevice(double x, double y) const {
  const QPointF c = rect.center();
  // The axes are swapped because plane Y runs to the right and X upwards. With the centre at (100,
  // 200) and 0.5 metres per pixel, the point (110, 220) lies 40 pixels right of the middle and 20
  // above it.
  return {c.x() + (y - centre.y) / metresPerPixel, c.y() - (x - centre.x) / metresPerPixel};
}

// The inverse of toDevice; the wheel zoom and the pointer text rely on the two agreeing.
PlanePoint PlanViewport::toPlane(QPointF device) const {
  const QPointF c = rect.center();
  return {centre.x - (device.y() - c.y()) * metresPerPixel,
          centre.y + (device.x() - c.x()) * metresPerPixel};
}

PlanBox PlanViewport::planBox(double pixels) const {
  const QRectF r = rect.adjusted(-pixels * pixel, -pixels * pixel, pixels * pixel, pixels * pixel);
  const PlanePoint a = toPlane(r.topLeft());
  const PlanePoint b = toPlane(r.bottomRight());
  // The top left corner has the greater X but the lesser Y, so the box is grown from both corners
  // instead of being filled in directly.
  PlanBox box;
  box.add(a.x, a.y);
  box.add(b.x, b.y);
  return box;
}

// ---------------------------------------------------------------------------------------

PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("planCanvas"));
  // Makes moves arrive with no button held, which the position text needs.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer clears the widget before a paint, so render has to cover the whole rectangle
  // itself, as its white fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
}

PlanCanvas::~PlanCanvas() = default;

void PlanCanvas::setData(PlanData data) {
  // Compared before the new data replaces the old. When only stakes or findings change, the line
  // and the reverse lookup are kept.
  const bool newLine = data.records != data_.records;
  data_ = std::move(data);
  if (newLine) {
    line_ = PlanLine(data_.records);
    // It was built from the old records; pointerText makes a new one when it next needs it.
    reverse_.reset();
  }
  // Grouping reads data_, so it follows the assignment. Both indexes refer to items by position,
  // so they must be rebuilt whenever findings_ or the stakes are replaced.
  findings_ = GroupFindings(data_);
  findingIndex_.build(findings_.size(), [this](std::size_t i) {
    return PlanBox::Around(findings_[i].at.x, findings_[i].at.y, 0.0);
  });
  const std::vector<PlanStake>& stakes = data_.stakes;
  stakes_.build(stakes.size(),
                [&](std::size_t i) { return PlanBox::Around(stakes[i].x, stakes[i].y, 0.0); });
  // A new alignment is fitted unless the user has moved the view and still sees part of it.
  if (!fitted_ || (newLine && (!moved_ || !showsLine()))) fit();
  update();
}

bool PlanCanvas::showsLine() const {
  return line_.meets(viewport().planBox());
}

void PlanCanvas::fit() {
  PlanBox b = line_.fitBounds();
  b.add(stakes_.bounds());
  for (const PlanStation& s : data_.stations) {
    b.add(s.station.x, s.station.y);
    b.add(s.orientation.x, s.orientation.y);
  }
  for (const PlanReversePoint& r : data_.reversePoints) b.add(r.x, r.y);
  for (const PlanIntersection& jd : data_.intersections) b.add(jd.point.x, jd.point.y);
  // With nothing to show, fitted_ is left as it is, so a canvas not fitted so far tries again at
  // the next setData.
  if (b.empty()) {
    setView({0.0, 0.0}, 1.0);
    return;
  }
  // Stations, intersections or reverse points alone do not count as fitted: the next setData fits
  // the view again.
  fitted_ = !data_.records.empty() || !data_.stakes.empty();
  moved_ = false;
  const double w = std::max(1, width()) * FIT_MARGIN;
  const double h = std::max(1, height()) * FIT_MARGIN;
  // Plane Y spans the width and X the height, and the larger ratio lets both fit. In a view of
  // 1000 by 500 pixels, 1800 metres of Y over 900 pixels need 2 and 450 metres of X over 450 need
  // 1, so 2 is used.
  const double mpp = std::max((b.maxY - b.minY) / w, (b.maxX - b.minX) / h);
  // A single point has no extent and gets 0.1 metres per pixel (0.005 * 20); a scale of zero would
  // end up at the closest zoom.
  setView({(b.minX + b.maxX) * 0.5, (b.minY + b.maxY) * 0.5},
          mpp > 0 ? mpp : MIN_METRES_PER_PIXEL * 20);
}

void PlanCanvas::centreOn(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  setView({x, y}, metresPerPixel_);
  // Counts as a move by the user, so a later resize does not fit the view again.
  moved_ = true;
}

void PlanCanvas::setView(PlanePoint centre, double metresPerPixel) {
  centre_ = centre;
  // The clamp keeps the scale above zero, which toDevice divides by.
  metresPerPixel_ = std::clamp(metresPerPixel, MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  update();
}

PlanViewport PlanCanvas::viewport() const {
  return {QRectF(rect()), centre_, metresPerPixel_, 1.0};
}

QImage PlanCanvas::image(QSize size) {
  if (size.isEmpty()) size = this->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  QPainter painter(&image);
  // An image twice the widget's size gets a `pixel` of 2 and half the metres per dot: the same
  // ground, with lines and texts twice as large. If the shapes differ, the smaller ratio is used,
  // so the image shows extra ground on one axis and loses none of what the widget shows.
  const double pixel = std::min(static_cast<double>(size.width()) / std::max(1, width()),
                                static_cast<double>(size.height()) / std::max(1, height()));
  render(painter,
         PlanViewport{QRectF(QPointF(0, 0), QSizeF(size)), centre_, metresPerPixel_ / pixel, pixel});
  return image;
}

void PlanCanvas::render(QPainter& p, const PlanViewport& view) {
  p.save();
  p.setClipRect(view.rect);
  p.fillRect(view.rect, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Later drawings cover earlier ones: the edges lie lowest, then the centre line, the stakes, the
  // change points and the other marks.
  drawEdges(p, view);
  drawCentreLine(p, view);
  const std::vector<std::size_t> stakes = drawStakes(p, view);
  drawChangePoints(p, view);
  drawMarks(p, view);

  // Every label takes its room from one grid, in the order of their claim: findings, the
  // names of points, change points, and the stakes in the room left between them.
  PlanLabeller labeller(view);
  // The legend, arrow and scale bar are painted last but claim their room first; otherwise the
  // legend's nearly opaque box could hide a label.
  labeller.reserve(northArrowRect(view.rect.size(), view.pixel).translated(view.rect.topLeft()));
  labeller.reserve(legendRect(view));
  labeller.reserve(scaleBarRect(view));
  labeller.findings(findings_, findingIndex_);
  labeller.points(data_);
  labeller.changePoints(data_, line_);
  labeller.stakes(data_, stakes_);
  labels_ = labeller.take();
  for (const PlacedLabel& l : labels_) {
    p.setFont(PageFont(view.pixel, l.kind == LabelKind::Stake ? 11 : 12));
    p.setPen(Colour(l.colour));
    p.drawText(l.box, Qt::AlignLeft | Qt::AlignVCenter, l.text);
  }

  drawLegend(p, view);
  drawNorthArrow(p, view);
  drawScaleBar(p, view);
  p.restore();
}

void PlanCanvas::drawCentreLine(QPainter& p, const PlanViewport& view) {
  // The line is queried and cut 20 pixels beyond the view, so the cut ends with their round caps
  // stay out of sight.
  const QRectF area = Margin(view, 20);
  LinePainter painter(p, view, area);
  line_.trace(view.planBox(20), view.metresPerPixel, ChordError(view.metresPerPixel / view.pixel),
              painter);
}

void PlanCanvas::drawEdges(QPainter& p, const PlanViewport& view) {
  if (data_.crossSection.empty()) return;
  QPen pen(Colour(PLAN_EDGE), 1.2 * view.pixel);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // The pen overrides the colours by element kind. It is declared before the painter that points
  // to it, so it lives long enough.
  LinePainter painter(p, view, Margin(view, 20), &pen);
  const double chordError = ChordError(view.metresPerPixel / view.pixel);
  for (const PlanEdgeSide side : {LeftEdge, RightEdge})
    line_.traceEdge(view.planBox(20), view.metresPerPixel, chordError, data_.crossSection, side,
                    painter);
}

std::vector<std::size_t> PlanCanvas::drawStakes(QPainter& p, const PlanViewport& view) {
  std::vector<std::size_t> drawn;
  if (data_.stakes.empty()) return drawn;
  const double px = view.pixel;
  const QRectF& r = view.rect;
  Occupancy marks(r, MARK_CELL * px);
  std::vector<QPointF> points;
  // A run of stakes within half a cell is one mark, at its first stake.
  stakes_.visit(
      view.planBox(), MARK_CELL * px * view.metresPerPixel * 0.5,
      [this](std::size_t i) { return PlanBox::Around(data_.stakes[i].x, data_.stakes[i].y, 0); },
      [&](std::size_t i, std::size_t, bool) {
        const QPointF q = view.toDevice(data_.stakes[i].x, data_.stakes[i].y);
        // Written as a negated condition so that a NaN coordinate, for which each comparison is
        // false, is skipped too.
        if (!(q.x() >= r.left() && q.x() < r.right() && q.y() >= r.top() && q.y() < r.bottom()))
          return;
        if (!marks.takePoint(q.x(), q.y())) return;
        points.push_back(q);
        // Grows in step with `points`: the same position in both means the same stake, which the
        // sight lines below rely on.
        drawn.push_back(i);
      });

  if (!data_.stations.empty()) {
    std::vector<QPointF> stations;
    for (const PlanStation& s : data_.stations)
      stations.push_back(view.toDevice(s.station.x, s.station.y));
    // A stake whose station number is negative or past the list gets no sight line. The returned
    // pointer stays valid because `stations` does not grow after this.
    auto stationOf = [&](std::size_t i) -> const QPointF* {
      const int s = data_.stakes[i].station;
      return s >= 0 && static_cast<std::size_t>(s) < stations.size() ? &stations[s] : nullptr;
    };
    p.setPen(QPen(Colour(PLAN_STATION), 1.0 * px));
    const QRectF area = Margin(view, 2);
    std::vector<QLineF> sights;
    sights.reserve(points.size() + MAX_OFFSCREEN_SIGHTS);
    auto sight = [&](std::size_t i, QPointF q) {
      const QPointF* station = stationOf(i);
      if (!station) return;
      QLineF line(*station, q);
      if (ClipLine(line, area)) sights.push_back(line);
    };
    for (std::size_t k = 0; k < points.size(); ++k) sight(drawn[k], points[k]);
    // Stakes outside the view may still be seen along lines across it: every n-th of them.
    const std::size_t step = std::max<std::size_t>(1, data_.stakes.size() / MAX_OFFSCREEN_SIGHTS);
    // With 10000 stakes the step is 5 and 2000 of them are tried. With 3999 the integer division
    // gives 1, so all are tried, and the lines can come to nearly twice the constant.
    for (std::size_t i = 0; i < data_.stakes.size(); i += step) {
      const QPointF q = view.toDevice(data_.stakes[i].x, data_.stakes[i].y);
      // Stakes inside the view had their turn in the loop above, and those thinned out there stay
      // without a line.
      if (!r.contains(q)) sight(i, q);
    }
    p.drawLines(sights.data(), static_cast<int>(sights.size()));
  }

  // The dots come after the sight lines so that they cover the line ends.
  QPen pen(Colour(PLAN_STAKE), 5 * px);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.drawPoints(points.data(), static_cast<int>(points.size()));
  return drawn;
}

void PlanCanvas::drawChangePoints(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  p.setPen(QPen(Qt::black, 1.2 * px));
  p.setBrush(Qt::white);
  // A circle centred just outside the view still shows part of its rim, so the search reaches 10
  // pixels beyond it.
  const QRectF area = Margin(view, 10);
  Occupancy marks(area, CHANGE_POINT_CELL * px);
  const std::vector<ChangePoint>& points = line_.points();
  // The merging distance is in plane metres: on the widget at 2 metres per pixel, half a cell of
  // 12 pixels is 12 metres.
  line_.pointIndex().visit(view.planBox(10), CHANGE_POINT_CELL * px * view.metresPerPixel * 0.5,
                           [this](std::size_t i) { return line_.pointBox(i); },
                           [&](std::size_t i, std::size_t, bool) {
                             const QPointF q = view.toDevice(points[i].x, points[i].y);
                             if (area.contains(q) && marks.takePoint(q.x(), q.y()))
                               p.drawEllipse(q, 4 * px, 4 * px);
                           });
  // The squares at intersections are drawn next and would be filled with white if the brush
  // stayed.
  p.setBrush(Qt::NoBrush);
}

void PlanCanvas::drawMarks(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;

  // Marks only where they can show; lines cut to the drawing.
  const QRectF area = Margin(view, 40);
  auto line = [&](QPointF a, QPointF b) {
    QLineF l(a, b);
    if (ClipLine(l, area)) p.drawLine(l);
  };

  // The tangent lines of a JD table, through its points, and a mark at each JD.
  if (data_.intersections.size() > 1) {
    p.setPen(QPen(Colour(PLAN_INTERSECTION), 1.0 * px, Qt::DashLine));
    for (std::size_t i = 0; i + 1 < data_.intersections.size(); ++i) {
      const PlanePoint a = data_.intersections[i].point, b = data_.intersections[i + 1].point;
      line(view.toDevice(a.x, a.y), view.toDevice(b.x, b.y));
    }
    p.setPen(QPen(Colour(PLAN_INTERSECTION), 1.5 * px));
    // The two end points get no square, though the tangent lines run through them: of four points
    // only those at 1 and 2 are marked.
    for (std::size_t i = 1; i + 1 < data_.intersections.size(); ++i) {
      const PlanePoint a = data_.intersections[i].point;
      const QPointF q = view.toDevice(a.x, a.y);
      if (!area.contains(q)) continue;
      const double s = 4 * px;
      p.drawRect(QRectF(q.x() - s, q.y() - s, 2 * s, 2 * s));
    }
  }

  for (const PlanStation& station : data_.stations) {
    const QPointF s = view.toDevice(station.station.x, station.station.y);
    const QPointF o = view.toDevice(station.orientation.x, station.orientation.y);
    p.setPen(QPen(Colour(PLAN_STATION), 1.2 * px, Qt::DashLine));
    line(s, o);
    // Back to a solid pen, since the symbols that follow would otherwise take the dashes of the
    // sight to the orientation point.
    p.setPen(QPen(Colour(PLAN_STATION), 1.5 * px));
    if (area.contains(s)) {
      const double a = 7 * px;
      p.setBrush(Colour(PLAN_STATION));
      p.drawPolygon(QPolygonF({QPointF(s.x(), s.y() - a), QPointF(s.x() - a, s.y() + a * 0.7),
                               QPointF(s.x() + a, s.y() + a * 0.7)}));
      p.setBrush(Qt::NoBrush);
    }
    if (area.contains(o)) {
      p.drawEllipse(o, 6 * px, 6 * px);
      p.drawLine(o - QPointF(8 * px, 0), o + QPointF(8 * px, 0));
      p.drawLine(o - QPointF(0, 8 * px), o + QPointF(0, 8 * px));
    }
  }

  for (const PlanReversePoint& rp : data_.reversePoints) {
    const QPointF q = view.toDevice(rp.x, rp.y);
    if (rp.hasFoot) {
      const QPointF f = view.toDevice(rp.footX, rp.footY);
      p.setPen(QPen(Colour(PLAN_REVERSE), 1.0 * px, Qt::DashLine));
      line(q, f);
      p.setPen(QPen(Colour(PLAN_REVERSE), 1.5 * px));
      if (area.contains(f)) p.drawEllipse(f, 3 * px, 3 * px);
    }
    // Tested only after the foot is drawn, because the foot can be in view while the point itself
    // is not.
    if (!area.contains(q)) continue;
    const double a = 5 * px;
    p.setPen(QPen(Colour(PLAN_REVERSE), 1.5 * px));
    p.setBrush(Colour(PLAN_REVERSE));
    p.drawPolygon(QPolygonF({QPointF(q.x(), q.y() - a), QPointF(q.x() + a, q.y()),
                             QPointF(q.x(), q.y() + a), QPointF(q.x() - a, q.y())}));
    p.setBrush(Qt::NoBrush);
  }

  // One mark a cell where findings crowd.
  Occupancy findings(area, MARK_CELL * px);
  p.setPen(QPen(Colour(PLAN_FINDING), 2.5 * px));
  findingIndex_.visit(
      view.planBox(40), MARK_CELL * px * view.metresPerPixel * 0.5,
      [this](std::size_t i) { return PlanBox::Around(findings_[i].at.x, findings_[i].at.y, 0); },
      [&](std::size_t i, std::size_t, bool) {
        const QPointF q = view.toDevice(findings_[i].at.x, findings_[i].at.y);
        if (area.contains(q) && findings.takePoint(q.x(), q.y()))
          p.drawEllipse(q, 10 * px, 10 * px);
      });
}

namespace {

// One legend row, shown as a short line when `line` is set and as a dot otherwise.
struct LegendEntry {
  QRgb colour;
  QString text;
  bool line;
};

// The first four rows are always listed, the others only when the data has such items. legendRect
// and drawLegend both count rows through this function, so the box and its contents agree.
std::vector<LegendEntry> LegendEntries(const PlanData& data) {
  std::vector<LegendEntry> entries = {{PLAN_STRAIGHT, QStringLiteral("直线"), true},
                                      {PLAN_CIRCULAR, QStringLiteral("圆曲线"), true},
                                      {PLAN_TRANSITION, QStringLiteral("缓和曲线"), true},
                                      {PLAN_STAKE, QStringLiteral("桩点"), false}};
  if (!data.crossSection.empty()) entries.push_back({PLAN_EDGE, QStringLiteral("路边线"), true});
  if (!data.findings.empty()) entries.push_back({PLAN_FINDING, QStringLiteral("问题"), false});
  if (!data.reversePoints.empty())
    entries.push_back({PLAN_REVERSE, QStringLiteral("反算点"), false});
  if (!data.stations.empty()) entries.push_back({PLAN_STATION, QStringLiteral("设站点"), false});
  if (!data.intersections.empty())
    entries.push_back({PLAN_INTERSECTION, QStringLiteral("交点"), false});
  return entries;
}

}  // namespace

// The width is measured on the longest of the legend's texts. A longer entry added to
// LegendEntries must be measured here too, or it would run out of the box.
QRectF PlanCanvas::legendRect(const PlanViewport& view) const {
  const double px = view.pixel;
  const QFontMetricsF fm(PageFont(px, 12));
  const double row = fm.height() + 4 * px;
  return QRectF(view.rect.left() + 8 * px, view.rect.top() + 8 * px,
                36 * px + fm.horizontalAdvance(QStringLiteral("缓和曲线")) + 8 * px,
                row * static_cast<double>(LegendEntries(data_).size()) + 8 * px);
}

void PlanCanvas::drawLegend(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  const QFont font = PageFont(px, 12);
  p.setFont(font);
  const QFontMetricsF fm(font);
  const std::vector<LegendEntry> entries = LegendEntries(data_);
  const double row = fm.height() + 4 * px;
  const QRectF box = legendRect(view);
  p.setPen(QPen(QColor(160, 160, 160), 1 * px));
  // Slightly transparent, so marks under the legend still show faintly.
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = box.top() + 4 * px + row * i + row * 0.5;
    const QColor colour = Colour(entries[i].colour);
    if (entries[i].line) {
      const double width = entries[i].colour == PLAN_EDGE ? 1.2 : 3;  // as drawn
      p.setPen(QPen(colour, width * px, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(box.left() + 6 * px, y), QPointF(box.left() + 30 * px, y));
    } else {
      QPen pen(colour, 5 * px);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawPoint(QPointF(box.left() + 18 * px, y));
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 36 * px, y - row * 0.5, box.width(), row),
               Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
  }
}

QRectF PlanCanvas::northArrowRect(QSizeF size, double pixel) {
  const double w = 24 * pixel;
  const double h = 48 * pixel;
  // Relative to the drawing's own corner, so callers shift it by the view's top left. In a drawing
  // 800 wide at a `pixel` of 1, the left side is at 760, which leaves 16 free at the right.
  return {size.width() - w - 16 * pixel, 12 * pixel, w, h};
}

void PlanCanvas::drawNorthArrow(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  const QRectF a = northArrowRect(view.rect.size(), px).translated(view.rect.topLeft());
  // The head points to +X, which is up on the plan; the letter stands below it.
  const double cx = a.center().x();
  // The head takes the upper 33.6 of the 48 pixels and the letter the rest; both halves meet in a
  // notch three quarters down the head.
  const double head = a.height() * 0.7;
  const QPolygonF left({QPointF(cx, a.top()), QPointF(a.left(), a.top() + head),
                        QPointF(cx, a.top() + head * 0.75)});
  const QPolygonF right({QPointF(cx, a.top()), QPointF(a.right(), a.top() + head),
                         QPointF(cx, a.top() + head * 0.75)});
  p.setPen(QPen(Colour(PLAN_NORTH), 1.2 * px));
  p.setBrush(Colour(PLAN_NORTH));
  p.drawPolygon(left);
  p.setBrush(Qt::white);
  p.drawPolygon(right);
  p.setBrush(Qt::NoBrush);
  const QFont font = PageFont(px, 13);
  p.setFont(font);
  p.setPen(Colour(PLAN_NORTH));
  p.drawText(QRectF(a.left() - 8 * px, a.top() + head, a.width() + 16 * px, a.height() - head),
             Qt::AlignCenter, QStringLiteral("N"));
}

QRectF PlanCanvas::scaleBarRect(const PlanViewport& view) {
  const double px = view.pixel;
  // At 0.7 metres per pixel, 120 pixels are 84 metres, rounded down to 50, a bar of about 71
  // pixels. At the closest zoom they are 0.6 metres, and the lower limit of 1 makes the bar 200
  // pixels long. drawScaleBar repeats this sum, so change both together or the reserved room no
  // longer fits the bar.
  const double metres = std::max(1.0, RoundDown125(120 * px * view.metresPerPixel));
  const double length = metres / view.metresPerPixel;
  const QPointF start(view.rect.left() + 16 * px, view.rect.bottom() - 16 * px);
  // Reaches 24 pixels above the line for the tick and the text, and 2 below it for the pen. The
  // minimum width leaves room for the text over a short bar.
  return QRectF(start.x() - 2 * px, start.y() - 6 * px - 18 * px,
                std::max(length, 60 * px) + 4 * px, 26 * px);
}

void PlanCanvas::drawScaleBar(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  // A round length in whole metres that spans about 120 pixels.
  const double metres = std::max(1.0, RoundDown125(120 * px * view.metresPerPixel));
  const double length = metres / view.metresPerPixel;
  const QPointF start(view.rect.left() + 16 * px, view.rect.bottom() - 16 * px);
  const double tick = 6 * px;
  p.setPen(QPen(Qt::black, 2 * px, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(start, start + QPointF(length, 0));
  p.drawLine(start, start - QPointF(0, tick));
  p.drawLine(start + QPointF(length, 0), start + QPointF(length, -tick));
  p.drawLine(start + QPointF(length / 2, 0), start + QPointF(length / 2, -tick / 2));
  const QFont font = PageFont(px, 12);
  p.setFont(font);
  const QString text = QString::fromLatin1(FormatGeneral(metres).c_str()) + QStringLiteral(" m");
  p.drawText(QRectF(start.x(), start.y() - tick - 18 * px, std::max(length, 60 * px), 16 * px),
             Qt::AlignLeft | Qt::AlignBottom, text);
}

QString PlanCanvas::pointerText(QPointF position) const {
  const PlanePoint at = viewport().toPlane(position);
  QString text = QStringLiteral("X = %1   Y = %2").arg(Metres(at.x), Metres(at.y));
  // Made on first use and kept for later pointer moves until setData brings other records.
  if (!reverse_) reverse_ = std::make_unique<ReverseAlignment>(data_.records);
  const ReverseResult foot = reverse_->locate(at);
  // Without a foot, or more than 50 metres from the line, only the coordinates are shown.
  if (foot.status == ReverseStatus::Ok && foot.distance <= POINTER_REACH)
    text +=
        QStringLiteral("   桩号 = %1   偏距 = %2").arg(FromGbk(PlanChainageText(data_, foot.chainage)), Metres(foot.offset));
  return text;
}

void PlanCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render(painter, viewport());
}

void PlanCanvas::resizeEvent(QResizeEvent*) {
  // A fitted view stays fitted to the new size until the user moves it.
  if (!moved_) fit();
}

void PlanCanvas::wheelEvent(QWheelEvent* event) {
  // Qt reports 120 for a usual wheel notch; finer devices send less, which gives a fractional
  // power and a smaller zoom step.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  const PlanViewport before = viewport();
  const PlanePoint fixed = before.toPlane(at);
  // Clamped before the centre is computed, not only in setView: at a zoom limit the view would
  // otherwise slide although the scale stayed the same.
  const double mpp = std::clamp(metresPerPixel_ * std::pow(WHEEL_STEP, -notches),
                                MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  // The plane point under the pointer stays under it.
  const QPointF c = before.rect.center();
  // This is toPlane solved for the centre. With the pointer 100 pixels right of the middle, one
  // notch from 1 to 0.8 metres per pixel puts the centre 80 instead of 100 metres left of the
  // fixed point.
  setView({fixed.x + (at.y() - c.y()) * mpp, fixed.y - (at.x() - c.x()) * mpp}, mpp);
  moved_ = true;
  event->accept();
}

void PlanCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = event->position();
  // The move handler works from this saved centre and the whole distance dragged, so rounding does
  // not build up from one move to the next.
  dragCentre_ = centre_;
  setCursor(Qt::ClosedHandCursor);
}

void PlanCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    const QPointF d = event->position() - dragStart_;
    // Dragging down 10 pixels at 2 metres per pixel raises the centre's X by 20 metres, so the
    // ground follows the pointer.
    setView({dragCentre_.x + d.y() * metresPerPixel_, dragCentre_.y - d.x() * metresPerPixel_},
            metresPerPixel_);
    moved_ = true;
  }
  // Comes after setView, because pointerText reads the current view.
  emit pointerMoved(pointerText(event->position()));
}

void PlanCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  unsetCursor();
}

void PlanCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // fit also clears moved_, so the view follows the widget's size again after a double click.
  if (event->button() == Qt::LeftButton) fit();
}

void PlanCanvas::leaveEvent(QEvent*) {
  // The pointer has no position here any more, so an empty text takes the place of the last one.
  emit pointerMoved(QString());
}

}  // namespace kelvane::ui::qt
