#include "view/ProfileDrawing.hpp"

#include <algorithm>

#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int STATION_DECIMALS = 3;
constexpr int ELEVATION_DECIMALS = 3;
constexpr int GRADE_DECIMALS = 3;
constexpr double PERCENT = 100.0;

std::string Grade(double grade) {
  const std::string text = FormatFixed(grade * PERCENT, GRADE_DECIMALS);
  return (grade >= 0 ? "+" : "") + text + "%";
}

}  // namespace

ProfileDrawing MakeProfileDrawing(const ProfileViewData& data) {
  ProfileDrawing d;
  Profile profile;
  if (data.pvis.size() < 2 || !profile.assign(data.pvis).message.empty()) return d;
  const std::vector<ProfileElement>& elements = profile.elements();

  std::size_t hint = 0;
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
    label.lines.push_back(FormatStation(p.chainage, STATION_DECIMALS));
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
    const double start = std::max(e.start, profile.startChainage());
    const double end = std::min(e.end, profile.endChainage());
    for (int i = 0; i <= CURVE_SEGMENTS; ++i) {
      const double c = i == CURVE_SEGMENTS ? end : start + (end - start) * i / CURVE_SEGMENTS;
      curve.push_back(point(c));
    }
    d.designLine.insert(d.designLine.end(), curve.begin(), curve.end());
    d.curves.push_back(std::move(curve));
  }

  hint = 0;
  for (const double c : data.stakeChainages) {
    double z = 0;
    if (profile.elevationAt(c, z, &hint)) d.stakes.push_back({c, z});
  }

  d.minChainage = profile.startChainage();
  d.maxChainage = profile.endChainage();
  d.minElevation = d.maxElevation = d.gradeLine.front().elevation;
  for (const auto* line : {&d.gradeLine, &d.designLine})
    for (const ProfilePointXZ& p : *line) {
      d.minElevation = std::min(d.minElevation, p.elevation);
      d.maxElevation = std::max(d.maxElevation, p.elevation);
    }
  return d;
}

}  // namespace kelvane
