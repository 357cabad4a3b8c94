/*
 * Indexes the boxes of the centre line's elements and change points once, then draws from that
 * index at whatever scale is asked. The stored elements stay unsampled: fitBounds and trace sample
 * copies, so one object serves views of different scales. trace hands the sink one polyline at a
 * time, in element order, and ends each before the next begins.
 */
#include "view/PlanLine.hpp"

#include <cmath>
#include <limits>

#include "geometry/Segment.hpp"

namespace kelvane {

PlanLine::PlanLine(const std::vector<std::string>& records) : line_(CentreElements(records)) {
  elements_.build(line_.elements.size(), [this](std::size_t i) { return elementBox(i); });
  points_.build(line_.points.size(), [this](std::size_t i) { return pointBox(i); });
}

PlanBox PlanLine::pointBox(std::size_t i) const {
  return PlanBox::Around(line_.points[i].x, line_.points[i].y, 0.0);
}

PlanePoint PlanLine::anchor(std::size_t i) const {
  const CentreElement& e = line_.elements[i];
  // A transition is computed from the end of the larger radius (see EvaluateSegment).
  return e.kind == Transition && !(e.r1 > e.r2) ? e.p2 : e.p1;
}

PlanBox PlanLine::elementBox(std::size_t i) const {
  const CentreElement& e = line_.elements[i];
  const PlanePoint a = anchor(i);
  // The samples run at unit speed from the anchor; the slack covers their rounding.
  const double length = e.k2 - e.k1;
  // For an anchor at 3000000, 500000 and a length of 100 the slack is about 3.5 mm. A NaN or
  // negative reach gives an empty box, which the index skips.
  const double slack = 1e-9 * (std::fabs(a.x) + std::fabs(a.y) + length) + 1e-9;
  return PlanBox::Around(a.x, a.y, length + slack);
}

bool PlanLine::meets(const PlanBox& view) const {
  bool found = false;
  const double all = std::numeric_limits<double>::infinity();
  auto box = [this](std::size_t i) { return elementBox(i); };
  elements_.visit(view, all, box, [&](std::size_t, std::size_t, bool) { found = true; });
  if (found) return true;
  auto point = [this](std::size_t i) { return pointBox(i); };
  points_.visit(view, all, point, [&](std::size_t, std::size_t, bool) { found = true; });
  return found;
}

PlanBox PlanLine::fitBounds() const {
  PlanBox b;
  for (const ChangePoint& p : line_.points) b.add(p.x, p.y);
  // Change points 5000 m across give a tolerance of 5 m: a 4 m element is skipped, a 200 m one is
  // sampled. When the points coincide the tolerance is 0, and sampling uses 1.0 instead.
  const double tolerance = b.empty() ? 0.0 : b.extent() / 1000;
  for (std::size_t i = 0; i < line_.elements.size(); ++i) {
    if (!(line_.elements[i].k2 - line_.elements[i].k1 > tolerance)) continue;
    CentreElement e = line_.elements[i];
    SampleElement(e, tolerance > 0 ? tolerance : 1.0);
    for (const CentreSample& s : e.samples) b.add(s.x, s.y);
  }
  return b;
}

void PlanLine::trace(const PlanBox& view, double pixel, double chordError,
                     PlanLineSink& sink) const {
  constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
  bool open = false;       // a polyline of runs is open
  std::size_t end = NONE;  // the element after the last one drawn
  double lastX = 0.0, lastY = 0.0;
  auto close = [&] {
    if (open) sink.end();
    open = false;
  };
  // `end` shows whether this item directly follows the last one drawn; after a gap nothing is
  // joined. With elements 3 and 9 drawn in full and 4 to 8 as one run, the run's polyline is the
  // last sample of 3, the anchor of 4 and the first sample of 9.
  auto visit = [&](std::size_t first, std::size_t last, bool coarse) {
    const bool follows = first == end;
    const CentreElement& e = line_.elements[first];
    if (coarse) {
      const PlanePoint a = anchor(first);
      // Runs within a pixel join the polyline before them whatever their kind: a colour
      // change of less than a pixel does not show.
      if (!(open && follows)) {
        close();
        sink.begin(e.kind);
        if (follows) sink.add(lastX, lastY);
        open = true;
      }
      sink.add(a.x, a.y);
      lastX = a.x;
      lastY = a.y;
      end = last;
      return;
    }
    CentreElement sampled = e;
    SampleElement(sampled, chordError);
    // An element with fewer than two samples draws nothing, and clearing `end` keeps the next item
    // from being joined across it.
    if (sampled.samples.size() < 2) {
      close();
      end = NONE;
      return;
    }
    if (open && follows) sink.add(sampled.samples.front().x, sampled.samples.front().y);
    close();
    sink.begin(e.kind);
    for (const CentreSample& s : sampled.samples) sink.add(s.x, s.y);
    sink.end();
    lastX = sampled.samples.back().x;
    lastY = sampled.samples.back().y;
    end = last;
  };
  elements_.visit(view, pixel, [this](std::size_t i) { return elementBox(i); }, visit);
  // A run visited last leaves its polyline open.
  close();
}

}  // namespace kelvane
