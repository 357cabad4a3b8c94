#include "view/PlanLabels.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "control/ControlRecord.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

double StakeLabelStep(double spacing) {
  constexpr double MIN_STEP = 0.001;
  if (!(spacing > MIN_STEP)) return MIN_STEP;
  if (!std::isfinite(spacing)) return spacing;
  const double decade = std::pow(10.0, std::floor(std::log10(spacing)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= spacing * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

bool OnLabelStep(double chainage, double step) {
  if (!std::isfinite(chainage) || !(step > 0) || !std::isfinite(step)) return false;
  // In whole millimetres, so that the test is exact for chainages written with "%.3lf".
  const double mm = std::round(chainage * 1000.0);
  const double stepMm = std::round(step * 1000.0);
  if (!(stepMm >= 1) || std::fabs(mm) > 9e15) return false;
  return std::fmod(mm, stepMm) == 0.0;
}

std::vector<FindingGroup> GroupFindings(const PlanData& data) {
  std::vector<FindingGroup> groups;
  std::map<std::pair<double, double>, std::size_t> index;  // point to its group
  for (const PlanFinding& f : data.findings) {
    if (f.row < 1 || static_cast<std::size_t>(f.row) > data.records.size()) continue;
    const ControlRecord::Fields fields = ControlRecord::split(data.records[f.row - 1]);
    const PlanePoint at(ScanDouble(fields.x), ScanDouble(fields.y));
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
    const auto [slot, added] = index.try_emplace({at.x, at.y}, groups.size());
    if (added) groups.push_back({at, {}});
    std::vector<std::string>& texts = groups[slot->second].texts;
    if (std::find(texts.begin(), texts.end(), f.kind) == texts.end()) texts.push_back(f.kind);
  }
  return groups;
}

}  // namespace kelvane
