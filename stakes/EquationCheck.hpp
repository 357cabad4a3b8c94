#pragma once
// The alignment check's findings about the station equations of a road.

#include <string>
#include <vector>

#include "road/StationEquations.hpp"
#include "stakes/AlignmentCheck.hpp"

namespace kelvane {

/// Findings of kind Equation (row 0, the back station as the chainage text) for the
/// equations that do not fit the road of the control records (rows 1 to n): equations out of
/// order, and back stations outside the road. None with fewer than two records.
std::vector<Finding> EquationFindings(const std::vector<std::string>& records,
                                      const std::vector<StationEquation>& equations);

}  // namespace kelvane
