#include "stakes/Reverse.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "control/ControlRecord.hpp"
#include "geometry/AngleText.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double MAX_SAMPLE_STEP = 20.0;  ///< metres of chainage between two samples
constexpr double MAX_SAMPLE_TURN = 0.05;  ///< radians the road may turn between two samples
constexpr int MAX_SAMPLES = 4096;         ///< intervals of one element at most
/// Arc length per metre of chainage allowed for in the distance bounds; the geometry gives 1,
/// the transition series a hair more or less.
constexpr double LENGTH_SLACK = 1.05;
/// Metres by which a bound may miss the best distance and its interval is still searched.
constexpr double BOUND_SLACK = 1e-6;
/// Metres by which an end of the alignment must be nearer than every foot to be taken instead.
constexpr double END_PREFERENCE = 1e-7;
/// The same for an inner change point, which is taken only for a point outside a kink: typed
/// points leave gaps of millimetres between neighbouring elements, and a point near a change
/// point must still find its foot on the element beyond a gap.
constexpr double JOIN_PREFERENCE = 0.01;
constexpr double ROOT_TOLERANCE = 1e-10;  ///< metres of chainage that end a root search
constexpr int MAX_ROOT_STEPS = 100;

/// Counts the azimuths asked between identical points while an element is sampled.
class CountingAlarm : public AzimuthAlarm {
 public:
  void identicalPoints() override { ++count; }
  int count = 0;
};

bool WholeNumber(std::string_view text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value);
}

bool ValidRadius(std::string_view text) {
  double v;
  return text == "∞" || text == "-∞" || WholeNumber(text, v);
}

/// The centre-line point and forward azimuth at chainage k of an element.
StakePosition CentreAt(const ReverseAlignment::Element& e, double k, AzimuthAlarm* alarm) {
  return EvaluateSegment(e.kind, e.turnSign, e.k1, e.p1, e.r1, e.k2, e.p2, e.r2, k, 0.0, 0.0,
                         alarm);
}

ReverseAlignment::Sample SampleAt(const ReverseAlignment::Element& e, double k, double deflection,
                                  AzimuthAlarm* alarm) {
  const StakePosition c = CentreAt(e, k, alarm);
  return {k, c.x, c.y, std::cos(c.azimuth + deflection), std::sin(c.azimuth + deflection)};
}

bool Finite(const ReverseAlignment::Sample& s) {
  return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.ux) && std::isfinite(s.uy);
}

enum class Preparation { Ready, CannotCompute, Empty };

/// Reads and samples the element from `a` to `b`.
Preparation PrepareElement(const ControlRecord::Fields& a, const ControlRecord::Fields& b,
                           double deflection, ReverseAlignment::Element& e) {
  double k1, x1, y1, k2, x2, y2;
  if (!WholeNumber(a.chainage, k1) || !WholeNumber(a.x, x1) || !WholeNumber(a.y, y1) ||
      !ValidRadius(a.radius) || !WholeNumber(b.chainage, k2) || !WholeNumber(b.x, x2) ||
      !WholeNumber(b.y, y2) || !ValidRadius(b.radius))
    return Preparation::CannotCompute;
  const RadiusReading r = ReadTurningRadius(a.radius);
  e.kind = ReadLineType(a.lineType).code;
  e.turnSign = r.turnSign;
  e.k1 = k1;
  e.r1 = r.radius;
  e.k2 = k2;
  e.r2 = ReadRadiusMagnitude(b.radius);
  e.p1 = PlanePoint(x1, y1);
  e.p2 = PlanePoint(x2, y2);
  // Two change points at one chainage: no stake is ever computed on the element between them.
  if (k2 == k1) return Preparation::Empty;
  if (e.kind == Circular && (e.r1 == 0.0 || e.r1 == INFINITE_RADIUS))
    return Preparation::CannotCompute;
  if (e.kind == Transition && e.r1 == e.r2) return Preparation::CannotCompute;

  CountingAlarm alarm;
  const double length = k2 - k1;
  const ReverseAlignment::Sample first = SampleAt(e, k1, deflection, &alarm);
  const ReverseAlignment::Sample last = SampleAt(e, k2, deflection, &alarm);
  if (!Finite(first) || !Finite(last) || alarm.count > 0) return Preparation::CannotCompute;
  const double turn =
      std::fabs(CentreAt(e, k2, nullptr).azimuth - CentreAt(e, k1, nullptr).azimuth);
  const double wanted = std::max(length / MAX_SAMPLE_STEP, turn / MAX_SAMPLE_TURN);
  const int intervals =
      !(wanted < MAX_SAMPLES) ? MAX_SAMPLES : std::max(1, static_cast<int>(std::ceil(wanted)));

  e.samples.clear();
  e.samples.reserve(static_cast<std::size_t>(intervals) + 1);
  e.samples.push_back(first);
  for (int i = 1; i < intervals; ++i) {
    const ReverseAlignment::Sample s = SampleAt(e, k1 + length * i / intervals, deflection, &alarm);
    if (!Finite(s)) return Preparation::CannotCompute;
    e.samples.push_back(s);
  }
  e.samples.push_back(last);
  if (alarm.count > 0) return Preparation::CannotCompute;

  double minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (const ReverseAlignment::Sample& s : e.samples) {
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  e.centre = PlanePoint(minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5);
  double reach = 0.0;
  for (const ReverseAlignment::Sample& s : e.samples)
    reach = std::max(reach, e.centre.distanceTo(s.x, s.y));
  // Every point of the element lies within half a step of a sample.
  e.reach = reach + (length / intervals) * 0.5 * LENGTH_SLACK;
  return std::isfinite(e.reach) ? Preparation::Ready : Preparation::CannotCompute;
}

/// Signed distance of `p` from the stake line through the sample: zero where the forward stake
/// at that chainage, at some offset, is `p`.
double Across(const ReverseAlignment::Sample& s, PlanePoint p) {
  return s.ux * (p.y - s.y) - s.uy * (p.x - s.x);
}

bool Negative(double v) {
  return v < 0.0;
}

/// The best foot and the best element end found so far for one point.
struct Search {
  PlanePoint point;
  double deflection = 0.0;
  double bound = std::numeric_limits<double>::infinity();  ///< distance of some centre point

  bool haveRoot = false;
  double rootDistance = std::numeric_limits<double>::infinity();
  ReverseAlignment::Sample root{};

  // The nearest end of an element, counted with its preference (metres added).
  bool haveEnd = false;
  double endScore = std::numeric_limits<double>::infinity();
  double endDistance = 0.0;
  ReverseAlignment::Sample end{};
  bool endIsStart = false;  ///< the first point of the alignment
  bool endIsEnd = false;    ///< the last point of the alignment

  std::vector<double> distances;  ///< per sample of the element being searched
  std::vector<double> across;
  std::vector<int> candidates;  ///< elements that may hold the nearest point

  void offerRoot(const ReverseAlignment::Sample& s) {
    const double d = point.distanceTo(s.x, s.y);
    bound = std::min(bound, d);
    if (!haveRoot || d < rootDistance) {
      haveRoot = true;
      rootDistance = d;
      root = s;
    }
  }

  void offerEnd(const ReverseAlignment::Sample& s, double d, bool alignmentStart,
                bool alignmentEnd) {
    const double score = d + (alignmentStart || alignmentEnd ? END_PREFERENCE : JOIN_PREFERENCE);
    if (!haveEnd || score < endScore) {
      haveEnd = true;
      endScore = score;
      endDistance = d;
      end = s;
      endIsStart = alignmentStart;
      endIsEnd = alignmentEnd;
    }
  }

  /// The root of Across between samples a and b of opposite signs: a safeguarded secant
  /// (Illinois) search on the element's own evaluation.
  ReverseAlignment::Sample refine(const ReverseAlignment::Element& e, ReverseAlignment::Sample a,
                                  double ga, ReverseAlignment::Sample b, double gb) const {
    int kept = 0;  // +1 while a stays, -1 while b stays
    ReverseAlignment::Sample best = std::fabs(ga) <= std::fabs(gb) ? a : b;
    double bestAcross = std::min(std::fabs(ga), std::fabs(gb));
    for (int step = 0; step < MAX_ROOT_STEPS; ++step) {
      const double width = b.chainage - a.chainage;
      if (!(width > ROOT_TOLERANCE)) break;
      double k = a.chainage - ga * (width / (gb - ga));
      if (!(k > a.chainage && k < b.chainage)) k = a.chainage + width * 0.5;
      if (k == a.chainage || k == b.chainage) break;
      const ReverseAlignment::Sample m = SampleAt(e, k, deflection, nullptr);
      const double gm = Across(m, point);
      if (!std::isfinite(gm)) break;
      if (std::fabs(gm) < bestAcross) {
        bestAcross = std::fabs(gm);
        best = m;
      }
      if (gm == 0.0) break;
      if (Negative(gm) == Negative(ga)) {
        a = m;
        ga = gm;
        if (kept == -1) gb *= 0.5;
        kept = -1;
      } else {
        b = m;
        gb = gm;
        if (kept == +1) ga *= 0.5;
        kept = +1;
      }
    }
    return best;
  }

  void searchElement(const std::vector<ReverseAlignment::Element>& elements, int index) {
    const ReverseAlignment::Element& e = elements[static_cast<std::size_t>(index)];
    const std::size_t n = e.samples.size();
    distances.resize(n);
    across.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const ReverseAlignment::Sample& s = e.samples[i];
      distances[i] = point.distanceTo(s.x, s.y);
      across[i] = Across(s, point);
      bound = std::min(bound, distances[i]);
    }
    offerEnd(e.samples.front(), distances.front(), index == 0, false);
    offerEnd(e.samples.back(), distances.back(), false,
             index + 1 == static_cast<int>(elements.size()));
    for (std::size_t i = 0; i < n; ++i) {
      if (across[i] == 0.0) {
        offerRoot(e.samples[i]);
        continue;
      }
      if (i + 1 == n || across[i + 1] == 0.0 || Negative(across[i]) == Negative(across[i + 1]))
        continue;
      const double step = (e.samples[i + 1].chainage - e.samples[i].chainage) * LENGTH_SLACK;
      if ((distances[i] + distances[i + 1] - step) * 0.5 > bound + BOUND_SLACK) continue;
      offerRoot(refine(e, e.samples[i], across[i], e.samples[i + 1], across[i + 1]));
    }
  }
};

}  // namespace

double ReverseDeflection() {
  static const double deflection = ScanDouble(AngleTextToRadiansText("90.0000"));
  return deflection;
}

std::string UncomputableElementMessage(int row) {
  return "第" + FormatInt(row) + "行开始的线元无法计算，请检查控制数据!";
}

ReverseAlignment::ReverseAlignment(const std::vector<std::string>& records) {
  if (records.size() < 2) return;
  const ChainageTable table = BuildChainageTable(records);
  const double deflection = ReverseDeflection();
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    const ControlRecord::Fields a =
        ControlRecord::split(records[static_cast<std::size_t>(table[i].row - 1)]);
    const ControlRecord::Fields b =
        ControlRecord::split(records[static_cast<std::size_t>(table[i + 1].row - 1)]);
    Element e{};
    e.firstRow = table[i].row;
    switch (PrepareElement(a, b, deflection, e)) {
      case Preparation::Ready: elements_.push_back(std::move(e)); break;
      case Preparation::CannotCompute: skipped_.push_back(e.firstRow); break;
      case Preparation::Empty: break;
    }
  }
  std::vector<CircleTree::Circle> circles;
  circles.reserve(elements_.size());
  for (const Element& e : elements_) circles.push_back({e.centre, e.reach});
  index_ = CircleTree(circles);
}

ReverseResult ReverseAlignment::locate(PlanePoint point) const {
  if (elements_.empty()) {
    ReverseResult none;
    none.distance = std::numeric_limits<double>::infinity();
    return none;
  }
  thread_local Search search;
  search.point = point;
  search.deflection = ReverseDeflection();
  search.bound = std::numeric_limits<double>::infinity();
  search.haveRoot = false;
  search.haveEnd = false;
  search.rootDistance = search.endScore = std::numeric_limits<double>::infinity();

  // The element whose circle comes nearest first, then, in their order, every other that may
  // hold a point nearer than the best found so far. The bound only shrinks, so every element
  // searched is among those within the bound after the first.
  double firstGap = 0.0;
  const int first = index_.nearest(point, firstGap);
  search.searchElement(elements_, first);
  std::vector<int>& candidates = search.candidates;
  candidates.clear();
  index_.within(point, search.bound + BOUND_SLACK, candidates);
  for (int i : candidates) {
    if (i == first) continue;
    const Element& e = elements_[static_cast<std::size_t>(i)];
    if (!(point.distanceTo(e.centre) - e.reach > search.bound + BOUND_SLACK))
      search.searchElement(elements_, i);
  }

  ReverseResult result;
  const bool endWins =
      search.haveEnd && (!search.haveRoot || search.endScore < search.rootDistance);
  const Sample& at = endWins ? search.end : search.root;
  const double wx = point.x - at.x;
  const double wy = point.y - at.y;
  result.foot = PlanePoint(at.x, at.y);
  result.distance = endWins ? search.endDistance : search.rootDistance;
  if (endWins) {
    // Along the road: the stake direction turned back by a quarter turn.
    const double along = at.uy * wx - at.ux * wy;
    if (search.endIsStart && along < -REVERSE_END_TOLERANCE) {
      result.status = ReverseStatus::BeyondStart;
      return result;
    }
    if (search.endIsEnd && along > REVERSE_END_TOLERANCE) {
      result.status = ReverseStatus::BeyondEnd;
      return result;
    }
  }
  const double offset = at.ux * wx + at.uy * wy;
  // A foot's stake line passes through the point; one that misses it by more than the
  // search resolves, or an offset beyond any road, gives no chainage.
  const bool missed = !endWins && !(std::fabs(Across(at, point)) <= REVERSE_MAX_MISS);
  if (missed || !(std::fabs(offset) <= REVERSE_MAX_OFFSET)) {
    result.status = ReverseStatus::Far;
    return result;
  }
  result.status = ReverseStatus::Ok;
  result.chainage = at.chainage;
  result.offset = offset;
  return result;
}

}  // namespace kelvane
