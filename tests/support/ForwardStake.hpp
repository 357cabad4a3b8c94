#pragma once
// The forward stake point of the range run, computed from the records as the stake line reads
// them, for checking and feeding the reverse computation.

#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/PlanePoint.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/Reverse.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane::testing {

/// The range run's stake at chainage k with offset d (deflection 90°), unrounded, with the
/// element it lies on: its line type code, turn sign and the radii at its two ends.
struct StakeOnElement {
  StakePosition at;
  int kind;
  int turnSign;
  double r1, r2;
};

inline StakeOnElement StakeAt(const std::vector<std::string>& records, const ChainageTable& table,
                              double k, double d) {
  const BracketRows rows = FindBracketRows(table, k);
  const ControlRecord::Fields a = ControlRecord::split(records[rows.first - 1]);
  const ControlRecord::Fields b = ControlRecord::split(records[rows.second - 1]);
  const RadiusReading r = ReadTurningRadius(a.radius);
  const int kind = ReadLineType(a.lineType).code;
  const double r2 = ReadRadiusMagnitude(b.radius);
  const StakePosition at = EvaluateSegment(
      kind, r.turnSign, ScanDouble(a.chainage), PlanePoint(ScanDouble(a.x), ScanDouble(a.y)),
      r.radius, ScanDouble(b.chainage), PlanePoint(ScanDouble(b.x), ScanDouble(b.y)), r2, k, d,
      ReverseDeflection());
  return {at, kind, r.turnSign, r.radius, r2};
}

/// The range run's stake point at chainage k with offset d (deflection 90°), unrounded.
inline PlanePoint StakePoint(const std::vector<std::string>& records, const ChainageTable& table,
                             double k, double d) {
  const StakePosition at = StakeAt(records, table, k, d).at;
  return PlanePoint(at.x, at.y);
}

}  // namespace kelvane::testing
