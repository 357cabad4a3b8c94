#include "view/PlanLine.hpp"

#include <algorithm>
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
  const double tolerance = b.empty() ? 0.0 : b.extent() / 1000;
  for (std::size_t i = 0; i < line_.elements.size(); ++i) {
    if (!(line_.elements[i].k2 - line_.elements[i].k1 > tolerance)) continue;
    CentreElement e = line_.elements[i];
    SampleElement(e, tolerance > 0 ? tolerance : 1.0);
    for (const CentreSample& s : e.samples) b.add(s.x, s.y);
  }
  return b;
}

template <class CoarsePoint, class FineSamples>
void PlanLine::walk(const PlanBox& view, double pixel, PlanLineSink& sink, int edgeKind,
                    CoarsePoint&& coarsePoint, FineSamples&& fineSamples) const {
  constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();
  bool open = false;       // a polyline of runs is open
  std::size_t end = NONE;  // the element after the last one drawn
  double lastX = 0.0, lastY = 0.0;
  std::vector<CentreSample> samples;
  auto kind = [&](const CentreElement& e) { return edgeKind != 0 ? edgeKind : e.kind; };
  auto close = [&] {
    if (open) sink.end();
    open = false;
  };
  auto visit = [&](std::size_t first, std::size_t last, bool coarse) {
    const bool follows = first == end;
    const CentreElement& e = line_.elements[first];
    if (coarse) {
      const PlanePoint a = coarsePoint(first);
      // Runs within a pixel join the polyline before them whatever their kind: a colour
      // change of less than a pixel does not show.
      if (!(open && follows)) {
        close();
        sink.begin(kind(e));
        if (follows) sink.add(lastX, lastY);
        open = true;
      }
      sink.add(a.x, a.y);
      lastX = a.x;
      lastY = a.y;
      end = last;
      return;
    }
    fineSamples(first, samples);
    if (samples.size() < 2) {
      close();
      end = NONE;
      return;
    }
    if (open && follows) sink.add(samples.front().x, samples.front().y);
    close();
    sink.begin(kind(e));
    for (const CentreSample& s : samples) sink.add(s.x, s.y);
    sink.end();
    lastX = samples.back().x;
    lastY = samples.back().y;
    end = last;
  };
  elements_.visit(view, pixel, [this](std::size_t i) { return elementBox(i); }, visit);
  close();
}

void PlanLine::trace(const PlanBox& view, double pixel, double chordError,
                     PlanLineSink& sink) const {
  CentreElement sampled;
  walk(
      view, pixel, sink, 0, [this](std::size_t i) { return anchor(i); },
      [&](std::size_t i, std::vector<CentreSample>& samples) {
        sampled = line_.elements[i];
        SampleElement(sampled, chordError);
        samples.swap(sampled.samples);
      });
}

namespace {

/// Most samples added over one cubic change of width.
constexpr double MAX_CUBIC_SAMPLES = 256;

}  // namespace

void PlanLine::edgeChainages(std::size_t i, double chordError, const CrossSection& section,
                             std::vector<double>& chainages) const {
  const CentreElement& e = line_.elements[i];
  chainages.clear();
  const double length = e.k2 - e.k1;
  if (!(length > 0) || !std::isfinite(length)) return;
  const std::size_t chords = ElementChords(e, chordError);
  for (std::size_t j = 0; j <= chords; ++j)
    chainages.push_back(j == chords ? e.k2 : e.k1 + length * (static_cast<double>(j) / chords));
  // The edge bends at the section's stations, and along a cubic change of width.
  const std::vector<CrossSectionStation>& st = section.stations();
  auto inside = [&](double k) { return k > e.k1 && k < e.k2; };
  const std::size_t before = chainages.size();
  auto from = std::lower_bound(st.begin(), st.end(), e.k1,
                               [](const CrossSectionStation& s, double k) { return s.chainage < k; });
  if (from != st.begin()) --from;
  // The width's curve w0 + Δ(3t² − 2t³) bends by at most 6Δ/span²: chords of span/n keep
  // its sagitta within the error for n ≥ sqrt(3Δ / (4 × error)).
  auto cubic = [&](const CrossSectionStation& p, const CrossSectionStation& q) {
    const double span = q.chainage - p.chainage;
    const double change =
        std::max(std::fabs(q.leftWidth - p.leftWidth), std::fabs(q.rightWidth - p.rightWidth));
    const double n =
        std::min(MAX_CUBIC_SAMPLES, std::ceil(std::sqrt(3 * change / (4 * chordError))));
    for (double j = 1; j < n; ++j) {
      const double k = p.chainage + span * (j / n);
      if (inside(k)) chainages.push_back(k);
    }
  };
  for (auto s = from; s != st.end(); ++s) {
    if (inside(s->chainage)) chainages.push_back(s->chainage);
    if (s != st.begin() && s->transition == CrossFallTransition::Cubic && s->chainage > e.k1)
      cubic(*(s - 1), *s);
    if (!(s->chainage < e.k2)) break;  // the stations beyond lie past the element
  }
  if (chainages.size() > before) {
    std::sort(chainages.begin(), chainages.end());
    chainages.erase(std::unique(chainages.begin(), chainages.end()), chainages.end());
  }
}

void PlanLine::traceEdge(const PlanBox& view, double pixel, double chordError,
                         const CrossSection& section, PlanEdgeSide side,
                         PlanLineSink& sink) const {
  if (section.empty()) return;
  double widest = 0;
  for (const CrossSectionStation& s : section.stations())
    widest = std::max(widest, side == LeftEdge ? s.leftWidth : s.rightWidth);
  if (!(widest >= pixel) || view.empty()) return;
  // An element off the view may have its edge in it.
  const PlanBox reach{view.minX - widest, view.minY - widest, view.maxX + widest,
                      view.maxY + widest};
  std::size_t hint = 0;
  auto offset = [&](double k) {
    const CrossSectionValues v = section.at(k, &hint);
    return side == LeftEdge ? -v.leftWidth : v.rightWidth;
  };
  std::vector<double> chainages;
  walk(
      reach, pixel, sink, side,
      [&](std::size_t i) {
        const CentreElement& e = line_.elements[i];
        const CentreSample s = e.offsetAt(e.k1, offset(e.k1));
        return PlanePoint(s.x, s.y);
      },
      [&](std::size_t i, std::vector<CentreSample>& samples) {
        samples.clear();
        edgeChainages(i, chordError, section, chainages);
        const CentreElement& e = line_.elements[i];
        for (const double k : chainages) {
          const CentreSample s = e.offsetAt(k, offset(k));
          if (!std::isfinite(s.x) || !std::isfinite(s.y)) {
            samples.clear();
            return;
          }
          samples.push_back(s);
        }
      });
}

}  // namespace kelvane
