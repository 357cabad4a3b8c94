/*
 * Turns a vertical profile and an optional cross-section into polylines, labels and limits, and
 * places the axis ticks. MakeProfileDrawing makes several passes over one Profile: PVI labels,
 * design line and curves, stakes, limits, then the edges, which reuse the design line's chainages
 * and the limits and so must come last. ChainageAxisTicks runs AxisTicks on each stretch in
 * stations and turns the results back into lengths. Input that cannot be drawn gives an empty
 * result, not an error.
 */
#include "view/ProfileDrawing.hpp"

#include <algorithm>
#include <cmath>

#include "road/DesignSurface.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int STATION_DECIMALS = 3;
constexpr int ELEVATION_DECIMALS = 3;
constexpr int GRADE_DECIMALS = 3;
constexpr double PERCENT = 100.0;

// Only the plus is added here, as a negative number brings its own minus: 0.025 becomes "+2.500%".
std::string Grade(double grade) {
  const std::string text = FormatFixed(grade * PERCENT, GRADE_DECIMALS);
  return (grade >= 0 ? "+" : "") + text + "%";
}

/// Ticks beyond this count are not drawn: a view that asks for more is degenerate.
constexpr double MAX_TICKS = 10000;

}  // namespace

std::vector<double> AxisTicks(double low, double high, double step) {
  std::vector<double> ticks;
  // The negated comparisons also turn away a NaN step or limit.
  if (!(step > 0) || !(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  // From 12 to 47 at step 10, k runs from 2 to 4 and gives 20, 30 and 40.
  const double first = std::ceil(low / step);
  const double last = std::floor(high / step);
  if (!(last - first < MAX_TICKS)) return ticks;
  for (double k = first; k <= last; k += 1) ticks.push_back(k * step + 0.0);
  return ticks;
}

std::vector<ProfileAxisTick> ChainageAxisTicks(double low, double high, double step,
                                               int decimals, const StationEquations& equations) {
  std::vector<ProfileAxisTick> ticks;
  if (equations.empty()) {
    for (const double c : AxisTicks(low, high, step))
      ticks.push_back({c, FormatStation(c, decimals)});
    return ticks;
  }
  if (!(step > 0) || !(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
  const std::size_t n = equations.size();
  // Stretch s runs from the length of equation s - 1 (or from the start) up to that of
  // equation s (or on to the end), its stations from the ahead station of equation s - 1.
  std::size_t s = 0, past = n;  // the first stretch reaching beyond `low`
  // Bisects until `s` is the number of equations at or before `low`, which needs their lengths in
  // ascending order. With equations at 100, 200 and 300 and `low` at 250, s ends as 2, the stretch
  // from 200 to 300.
  while (s < past) {
    const std::size_t mid = s + (past - s) / 2;
    if (equations.equationLength(mid) <= low) s = mid + 1; else past = mid;
  }
  // n equations bound n + 1 stretches, so s runs up to n itself. The tick limit is tested only
  // between stretches.
  for (; s <= n && ticks.size() < MAX_TICKS; ++s) {
    if (s > 0 && equations.equationLength(s - 1) > high) break;
    const double from = s == 0 ? low : std::max(low, equations.equationLength(s - 1));
    const double to = s == n ? high : std::min(high, equations.equationLength(s) - step / 2);
    if (!(from <= to)) continue;
    const double at = s == 0 ? 0 : equations.equationLength(s - 1);
    const double ahead = s == 0 ? 0 : equations.equations()[s - 1].ahead;
    const auto station = [&](double length) { return s == 0 ? length : ahead + (length - at); };
    // Ticks are round in stations, not in lengths. After an equation at length 1000 with ahead
    // station 1230, a step of 100 gives station 1300 first, at length 1000 + (1300 - 1230) = 1070.
    for (const double t : AxisTicks(station(from), station(to), step)) {
      const double length = s == 0 ? t : at + (t - ahead);
      ticks.push_back({length, equations.formatStation(length, decimals)});
    }
  }
  return ticks;
}

std::string ProfileStationText(const StationEquations& equations, double chainage,
                               int decimals) {
  if (equations.empty()) return FormatStation(chainage, decimals);
  return equations.formatStation(chainage, decimals);
}

ProfileDrawing MakeProfileDrawing(const ProfileViewData& data) {
  ProfileDrawing d;
  Profile profile;
  if (data.pvis.size() < 2 || !profile.assign(data.pvis).message.empty()) return d;
  const std::vector<ProfileElement>& elements = profile.elements();

  std::size_t hint = 0;
  // The result of elevationAt is ignored here, so callers must pass chainages that lie on the
  // profile. The hint is shared by the queries of a pass and reset before the next pass.
  const auto point = [&](double c) {
    double z = 0;
    profile.elevationAt(c, z, &hint);
    return ProfilePointXZ{c, z};
  };
  for (const ProfileElement& e : elements) {
    const Pvi& p = e.pvi;
    d.gradeLine.push_back({p.chainage, p.elevation});
    ProfilePviLabel label;
    label.at = {p.chainage, p.elevation};
    label.curved = e.curved;
    if (e.curved) label.onCurve = point(p.chainage);
    label.lines.push_back(ProfileStationText(data.equations, p.chainage, STATION_DECIMALS));
    label.lines.push_back("H=" + FormatFixed(p.elevation, ELEVATION_DECIMALS));
    if (e.curved && p.type == CurveType::Unsymmetric)
      label.lines.push_back("L1=" + FormatGeneral(p.lengthIn) +
                            " L2=" + FormatGeneral(p.lengthOut));
    else if (e.curved)
      label.lines.push_back("R=" + FormatGeneral(p.radius) +
                            (p.type == CurveType::Circle ? " (圆)" : ""));
    if (e.hasGradeIn && e.hasGradeOut)
      label.lines.push_back("i1=" + Grade(e.gradeIn) + " i2=" + Grade(e.gradeOut));
    else if (e.hasGradeOut)
      label.lines.push_back("i=" + Grade(e.gradeOut));
    else if (e.hasGradeIn)
      label.lines.push_back("i=" + Grade(e.gradeIn));
    d.pvis.push_back(std::move(label));
  }

  // The design line: the PVIs' chainages off the curves, and every curve sampled.
  hint = 0;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const ProfileElement& e = elements[k];
    if (!e.curved) {
      d.designLine.push_back(point(e.pvi.chainage));
      continue;
    }
    std::vector<ProfilePointXZ> curve;
    // Clamping keeps the samples on the profile where a curve's own limits pass its ends.
    const double start = std::max(e.start, profile.startChainage());
    const double end = std::min(e.end, profile.endChainage());
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
      // The last sample takes `end` itself, since the interpolated value could round past it. A
      // curve from 100 to 228 is sampled every 2 m, 65 points in all.
      const double c = i == CURVE_SEGMENTS ? end : start + (end - start) * i / CURVE_SEGMENTS;
      curve.push_back(point(c));
    }
    d.designLine.insert(d.designLine.end(), curve.begin(), curve.end());
    d.curves.push_back(std::move(curve));
  }

  hint = 0;
  // Stakes without an elevation are dropped, so positions in d.stakes need not match those in
  // stakeChainages.
  for (const double c : data.stakeChainages) {
    double z = 0;
    if (profile.elevationAt(c, z, &hint)) d.stakes.push_back({c, z});
  }

  d.minChainage = profile.startChainage();
  d.maxChainage = profile.endChainage();
  // Starts from a real elevation: starting from 0 would stretch the range of a road at 500 m down
  // to zero.
  d.minElevation = d.maxElevation = d.gradeLine.front().elevation;
  for (const auto* line : {&d.gradeLine, &d.designLine})
    for (const ProfilePointXZ& p : *line) {
      d.minElevation = std::min(d.minElevation, p.elevation);
      d.maxElevation = std::max(d.maxElevation, p.elevation);
    }
  d.minEdgeElevation = d.minElevation;
  d.maxEdgeElevation = d.maxElevation;

  if (data.crossSection.empty()) return d;
  std::vector<double> at;
  for (const ProfilePointXZ& p : d.designLine) at.push_back(p.chainage);
  const std::vector<CrossSectionStation>& st = data.crossSection.stations();
  for (std::size_t i = 0; i < st.size(); ++i) {
    at.push_back(st[i].chainage);
    // A cubic change is not straight between its stations, so 31 inner points are added; the first
    // station has no predecessor to interpolate from. Stations at 0 and 64 add 2, 4 and so on up
    // to 62.
    if (i == 0 || st[i].transition != CrossFallTransition::Cubic) continue;
    for (int j = 1; j < CUBIC_SEGMENTS; ++j)
      at.push_back(st[i - 1].chainage + (st[i].chainage - st[i - 1].chainage) * j / CUBIC_SEGMENTS);
  }
  std::sort(at.begin(), at.end());
  // Merges only exactly equal chainages, and needs the sort before it to bring them together.
  at.erase(std::unique(at.begin(), at.end()), at.end());
  const DesignSurface surface(&profile, &data.crossSection);
  std::size_t sectionHint = 0;
  for (const double c : at) {
    if (c < d.minChainage || c > d.maxChainage) continue;
    const CrossSectionValues v = data.crossSection.at(c, &sectionHint);
    DesignElevation left, right;
    // Both edges must succeed before either is stored, so leftEdge and rightEdge stay equal in
    // length with matching chainages.
    if (!surface.at(c, -v.leftWidth, left) || !surface.at(c, v.rightWidth, right)) continue;
    d.leftEdge.push_back({c, left.elevation});
    d.rightEdge.push_back({c, right.elevation});
    d.minEdgeElevation = std::min({d.minEdgeElevation, left.elevation, right.elevation});
    d.maxEdgeElevation = std::max({d.maxEdgeElevation, left.elevation, right.elevation});
  }
  return d;
}

}  // namespace kelvane
