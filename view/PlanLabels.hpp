#pragma once
// Rules for the labels of a drawing of the road: which stakes carry their chainage at a scale,
// and one label for all findings at one point.

#include <string>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "view/PlanData.hpp"

namespace kelvane {

/// The chainage step of stake labels for labels `spacing` metres apart along the road: the
/// smallest of 1, 2 and 5 times a power of ten, at least 1 mm, that is not below it.
double StakeLabelStep(double spacing);

/// True when `chainage` is a whole multiple of `step` to the nearest millimetre.
bool OnLabelStep(double chainage, double step);

/// The findings that mark one point, in the order of the list.
struct FindingGroup {
  PlanePoint at{0.0, 0.0};         ///< the control row's point
  std::vector<std::string> texts;  ///< GBK, each finding once
};

/// The findings of `data` gathered by the point of their control row, in the order of each
/// point's first finding; findings of rows that do not exist or have no finite point are left
/// out.
std::vector<FindingGroup> GroupFindings(const PlanData& data);

}  // namespace kelvane
