/*
 * Chooses where the text labels of one plan drawing go, so that none overlaps another. Each
 * labelling method turns its items into device boxes in order of preference and hands them to
 * place, which keeps the first that lies inside the drawing and finds its cells free in the shared
 * grid. Earlier calls therefore win the room, and reserve has to come before them. A second,
 * coarser Occupancy thins crowded findings and change points before their text is built.
 */
#include "ui/qt/PlanLabels.hpp"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/PlanCanvas.hpp"
#include "view/PlanLabels.hpp"
#include "view/PlanLine.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double LABEL_CELL = 3.0;         ///< pixels: cells of the label occupancy
constexpr double CHANGE_POINT_CELL = 24.0;  ///< pixels: one label candidate a cell
constexpr int MAX_STAKE_LABELS = 4000;     ///< stake labels per drawing

}  // namespace

// Rounds the cell counts up so that a partial cell still covers the right and bottom edges: a
// width of 100 with cells of 3 gives 34 columns. An empty rect still gets one cell.
Occupancy::Occupancy(const QRectF& rect, double cell)
    : left_(rect.left()),
      top_(rect.top()),
      cell_(cell),
      cols_(std::max(1, static_cast<int>(std::ceil(rect.width() / cell)))),
      rows_(std::max(1, static_cast<int>(std::ceil(rect.height() / cell)))),
      bits_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0) {}

// Tests the range on doubles, before the cast to an index, and in a negated form that also refuses
// NaN.
bool Occupancy::takePoint(double x, double y) {
  const double c = std::floor((x - left_) / cell_);
  const double r = std::floor((y - top_) / cell_);
  if (!(c >= 0 && r >= 0 && c < cols_ && r < rows_)) return false;
  unsigned char& bit = bits_[static_cast<std::size_t>(r) * cols_ + static_cast<std::size_t>(c)];
  if (bit) return false;
  bit = 1;
  return true;
}

// Turns a rect into inclusive cell ranges cut to the grid; false for a non-finite edge. A rect
// wholly outside gives a last index below the first, so loops over it do nothing. An edge exactly
// on a cell border takes in the next cell: with cells of 3, a box from 0 to 6 covers cells 0 to 2.
bool Occupancy::cells(const QRectF& r, int& c0, int& c1, int& r0, int& r1) const {
  c0 = r0 = 0;
  c1 = r1 = -1;
  if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) ||
      !std::isfinite(r.bottom()))
    return false;
  // Clamps to one cell beyond either end before the cast to int, which would be undefined for a
  // coordinate far outside the int range.
  auto cell = [this](double v, double origin, int count) {
    return std::clamp(std::floor((v - origin) / cell_), -1.0, static_cast<double>(count));
  };
  c0 = std::max(0, static_cast<int>(cell(r.left(), left_, cols_)));
  c1 = std::min(cols_ - 1, static_cast<int>(cell(r.right(), left_, cols_)));
  r0 = std::max(0, static_cast<int>(cell(r.top(), top_, rows_)));
  r1 = std::min(rows_ - 1, static_cast<int>(cell(r.bottom(), top_, rows_)));
  return true;
}

bool Occupancy::free(const QRectF& r) const {
  int c0, c1, r0, r1;
  if (!cells(r, c0, c1, r0, r1)) return false;
  for (int y = r0; y <= r1; ++y)
    for (int x = c0; x <= c1; ++x)
      if (bits_[static_cast<std::size_t>(y) * cols_ + x]) return false;
  return true;
}

// Checks the whole rect before marking, so that a refused box leaves no cells taken.
bool Occupancy::takeRect(const QRectF& r) {
  if (!free(r)) return false;
  int c0, c1, r0, r1;
  cells(r, c0, c1, r0, r1);
  for (int y = r0; y <= r1; ++y)
    for (int x = c0; x <= c1; ++x) bits_[static_cast<std::size_t>(y) * cols_ + x] = 1;
  return true;
}

// Steps gap along the unit direction to an anchor and sets the box beyond it. On an axis where the
// direction's share is under 0.3 the box is centred on the anchor; otherwise its near edge lies
// there. For q (100, 100), direction (0, -1), gap 8 and a 40 by 12 label, the anchor is (100, 92)
// and the box spans 80 to 120 across and 80 to 92 down.
QRectF LabelBox(QPointF q, double nx, double ny, double width, double height, double gap) {
  const double length = std::hypot(nx, ny);
  if (length > 0 && std::isfinite(length)) {
    nx /= length;
    ny /= length;
  } else {
    nx = 0;
    ny = -1;
  }
  const QPointF anchor = q + QPointF(nx, ny) * gap;
  const double left = std::abs(nx) < 0.3 ? anchor.x() - width / 2
                      : nx > 0           ? anchor.x()
                                         : anchor.x() - width;
  const double top = std::abs(ny) < 0.3 ? anchor.y() - height / 2
                     : ny > 0           ? anchor.y()
                                        : anchor.y() - height;
  return {left, top, width, height};
}

// Keeps a reference to the viewport, which must outlive the labeller.
PlanLabeller::PlanLabeller(const PlanViewport& view)
    : view_(view), grid_(view.rect, LABEL_CELL * view.pixel) {}

// takeRect takes all cells or none, so reserve before labels are placed, and with boxes that share
// no cell.
void PlanLabeller::reserve(const QRectF& box) {
  grid_.takeRect(box);
}

bool PlanLabeller::place(std::initializer_list<QRectF> boxes, const QString& text,
                         LabelKind kind, QRgb colour) {
  for (const QRectF& box : boxes) {
    // The inside test is needed besides the grid, because takeRect counts cells outside the
    // drawing as free and would accept a box cut by the edge.
    if (!view_.rect.contains(box) || !grid_.takeRect(box)) continue;
    placed_.push_back({box, text, kind, colour});
    return true;
  }
  return false;
}

void PlanLabeller::findings(const std::vector<FindingGroup>& groups,
                            const SequenceIndex& index) {
  const double px = view_.pixel;
  const QFontMetricsF fm(PageFont(px, 12));
  // A point up to 12 pixels outside the drawing can still have a label box inside it, so
  // candidates come from beyond the edges too.
  const QRectF reach = view_.rect.adjusted(-40 * px, -40 * px, 40 * px, 40 * px);
  // One candidate a cell where findings crowd, as for the change points.
  Occupancy candidates(reach, CHANGE_POINT_CELL * px);
  const double detail = CHANGE_POINT_CELL * px * view_.metresPerPixel * 0.5;
  auto box = [&](std::size_t i) { return PlanBox::Around(groups[i].at.x, groups[i].at.y, 0.0); };
  index.visit(view_.planBox(40), detail, box, [&](std::size_t i, std::size_t, bool) {
    const FindingGroup& g = groups[i];
    const QPointF q = view_.toDevice(g.at.x, g.at.y);
    // The cell stays taken even if no box below finds room, so its other findings get no label
    // either.
    if (!reach.contains(q) || !candidates.takePoint(q.x(), q.y())) return;
    QStringList lines;
    double width = 0;
    for (const std::string& t : g.texts) {
      lines << FromGbk(t);
      width = std::max(width, fm.horizontalAdvance(lines.back()));
    }
    const double height = fm.height() * lines.size();
    const double d = 12 * px;  // beside the mark's circle of 10 pixels
    const QString text = lines.join(QLatin1Char('\n'));
    place({QRectF(q.x() + d, q.y() - d - height, width, height),
           QRectF(q.x() + d, q.y() + d, width, height),
           QRectF(q.x() - d - width, q.y() - d - height, width, height),
           QRectF(q.x() - d - width, q.y() + d, width, height)},
          text, LabelKind::Finding, PLAN_FINDING);
  });
}

void PlanLabeller::points(const PlanData& data) {
  const double px = view_.pixel;
  const QFontMetricsF fm(PageFont(px, 12));
  auto name = [&](PlanePoint at, const std::string& gbk, QRgb colour) {
    const QPointF q = view_.toDevice(at.x, at.y);
    if (!view_.rect.contains(q) || gbk.empty()) return;
    const QString text = FromGbk(gbk);
    const double w = fm.horizontalAdvance(text), h = fm.height();
    const double d = 9 * px;
    place({QRectF(q.x() + d, q.y() - d - h * 0.5, w, h), QRectF(q.x() + d, q.y() + d * 0.5, w, h),
           QRectF(q.x() - d - w, q.y() - d - h * 0.5, w, h),
           QRectF(q.x() - d - w, q.y() + d * 0.5, w, h)},
          text, LabelKind::Point, colour);
  };
  for (const PlanStation& s : data.stations) {
    name(s.station, s.stationName, PLAN_STATION);
    name(s.orientation, s.orientationName, PLAN_STATION);
  }
  for (const PlanReversePoint& r : data.reversePoints) name({r.x, r.y}, r.name, PLAN_REVERSE);
  // Leaves out the first and last entries. Written as i + 1 < size because size() - 1 would wrap
  // round for an empty list.
  for (std::size_t i = 1; i + 1 < data.intersections.size(); ++i)
    name(data.intersections[i].point, data.intersections[i].name, PLAN_INTERSECTION);
}

void PlanLabeller::changePoints(const PlanData& data, const PlanLine& line) {
  const double px = view_.pixel;
  const QFontMetricsF fm(PageFont(px, 12));
  const std::vector<ChangePoint>& points = line.points();
  // One candidate a cell: of a run of change points closer than that, its first.
  Occupancy candidates(view_.rect, CHANGE_POINT_CELL * px);
  const double detail = CHANGE_POINT_CELL * px * view_.metresPerPixel * 0.5;
  line.pointIndex().visit(view_.planBox(), detail, [&](std::size_t i) { return line.pointBox(i); },
                          [&](std::size_t i, std::size_t, bool) {
                            const ChangePoint& cp = points[i];
                            const QPointF q = view_.toDevice(cp.x, cp.y);
                            if (!candidates.takePoint(q.x(), q.y())) return;
                            const QString text =
                                FromGbk(PlanChainageText(data, cp.chainage)) + QLatin1Char(' ') +
                                FromGbk(cp.lineType);
                            // On the right of the road, opposite the stake labels.
                            const ChangePoint& before = points[i > 0 ? i - 1 : i];
                            const ChangePoint& after = points[i + 1 < points.size() ? i + 1 : i];
                            const double w = fm.horizontalAdvance(text), h = fm.height();
                            // The plane step serves unrotated as a device direction. With plane x
                            // up the drawing and plane y to the right, a road step (dx, dy) runs
                            // (dy, -dx) on the device, and (dx, dy) points to its right.
                            const double nx = after.x - before.x, ny = after.y - before.y;
                            place({LabelBox(q, nx, ny, w, h, 9 * px),
                                   LabelBox(q, -nx, -ny, w, h, 9 * px)},
                                  text, LabelKind::ChangePoint, 0xff000000);
                          });
}

void PlanLabeller::stakes(const PlanData& data, const SequenceIndex& index) {
  const std::vector<PlanStake>& stakes = data.stakes;
  if (stakes.empty()) return;
  const double px = view_.pixel;
  const QFontMetricsF fm(PageFont(px, 11));
  const double digit = fm.horizontalAdvance(QLatin1Char('0'));
  const double height = fm.height();
  const double gap = 8 * px;
  // Labels as wide as the longest chainage's, one step apart along the road.
  double widest = 0;
  // Measures just the two ends of the list, so the step relies on no stake between them having a
  // longer label.
  for (const std::size_t i : {std::size_t{0}, stakes.size() - 1})
    widest = std::max(widest, digit * static_cast<double>(PlanStakeLabel(data, i).size()));
  // The room one label needs along the road, in metres: 7 digits of 6 pixels and the gap of 8 make
  // 50 pixels, or 25 metres at 0.5 metres a pixel.
  const double step = StakeLabelStep((widest + gap) * view_.metresPerPixel);
  int count = 0;
  const QRectF& r = view_.rect;
  index.visit(
      view_.planBox(), -1.0,
      [&](std::size_t i) { return PlanBox::Around(stakes[i].x, stakes[i].y, 0.0); },
      [&](std::size_t i, std::size_t, bool) {
        if (count >= MAX_STAKE_LABELS || !OnLabelStep(stakes[i].chainage, step)) return;
        const QPointF q = view_.toDevice(stakes[i].x, stakes[i].y);
        if (!r.contains(q)) return;
        const QString text = FromGbk(PlanStakeLabel(data, i));
        // On the left of the road as it runs between the stake's neighbours in the list.
        const PlanStake& before = stakes[i > 0 ? i - 1 : i];
        const PlanStake& after = stakes[i + 1 < stakes.size() ? i + 1 : i];
        const double nx = -(after.x - before.x), ny = -(after.y - before.y);
        // One box, with no fallback to the right, where the change points have their first choice;
        // a stake without room goes unlabelled and uncounted.
        if (place({LabelBox(q, nx, ny, digit * text.size(), height, gap)}, text,
                  LabelKind::Stake, PLAN_STAKE))
          ++count;
      });
}

}  // namespace kelvane::ui::qt
