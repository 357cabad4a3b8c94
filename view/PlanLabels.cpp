/*
 * Picks which chainages a drawing labels and merges findings that would be written on top of each
 * other. A wanted spacing is rounded up to a step, and each chainage is then tested against that
 * step. An infinite spacing passes through StakeLabelStep unchanged, and OnLabelStep then refuses
 * every chainage. GroupFindings works apart from these and takes its points from the control
 * records.
 */
#include "view/PlanLabels.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "control/ControlRecord.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

double StakeLabelStep(double spacing) {
  constexpr double MIN_STEP = 0.001;
  if (!(spacing > MIN_STEP)) return MIN_STEP;
  if (!std::isfinite(spacing)) return spacing;
  const double decade = std::pow(10.0, std::floor(std::log10(spacing)));
  // The first candidate large enough wins: a spacing of 30 has decade 10, passes over 10 and 20,
  // and gives 50. The relative tolerance keeps a spacing that rounding left a hair above 20 from
  // jumping to 50.
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= spacing * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

bool OnLabelStep(double chainage, double step) {
  if (!std::isfinite(chainage) || !(step > 0) || !std::isfinite(step)) return false;
  // In whole millimetres, so that the test is exact for chainages written with "%.3lf".
  const double mm = std::round(chainage * 1000.0);
  const double stepMm = std::round(step * 1000.0);
  // Up to 9e15 whole numbers are exact in a double; a step that rounds to 0 mm would make fmod
  // return NaN.
  if (!(stepMm >= 1) || std::fabs(mm) > 9e15) return false;
  return std::fmod(mm, stepMm) == 0.0;
}

std::vector<FindingGroup> GroupFindings(const PlanData& data) {
  // The findings with a point, by point and then in list order; each point's run becomes a
  // group, and the groups keep the order of their first findings.
  struct Marked {
    PlanePoint at;
    std::size_t finding;
  };
  std::vector<Marked> marked;
  marked.reserve(data.findings.size());
  for (std::size_t i = 0; i < data.findings.size(); ++i) {
    const int row = data.findings[i].row;
    if (row < 1 || static_cast<std::size_t>(row) > data.records.size()) continue;
    const ControlRecord::Fields fields = ControlRecord::split(data.records[row - 1]);
    const PlanePoint at(ScanDouble(fields.x), ScanDouble(fields.y));
    if (std::isfinite(at.x) && std::isfinite(at.y)) marked.push_back({at, i});
  }
  // List position breaks ties because std::sort is not stable, so each run of equal points begins
  // with its earliest finding. Coordinates must be finite here, as a NaN would break the ordering.
  std::sort(marked.begin(), marked.end(), [](const Marked& a, const Marked& b) {
    if (a.at.x != b.at.x) return a.at.x < b.at.x;
    if (a.at.y != b.at.y) return a.at.y < b.at.y;
    return a.finding < b.finding;
  });
  std::vector<std::pair<std::size_t, FindingGroup>> groups;  // first finding, group
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (i == 0 || marked[i].at.x != marked[i - 1].at.x || marked[i].at.y != marked[i - 1].at.y)
      groups.push_back({marked[i].finding, {marked[i].at, {}}});
    std::vector<std::string>& texts = groups.back().second.texts;
    const std::string& kind = data.findings[marked[i].finding].kind;
    if (std::find(texts.begin(), texts.end(), kind) == texts.end()) texts.push_back(kind);
  }
  std::sort(groups.begin(), groups.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FindingGroup> result;
  result.reserve(groups.size());
  for (auto& g : groups) result.push_back(std::move(g.second));
  return result;
}

}  // namespace kelvane
