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

/// The range run's stake point at chainage k with offset d (deflection 90°), unrounded.
inline PlanePoint StakePoint(const std::vector<std::string>& records, const ChainageTable& table,
                             double k, double d) {
  const BracketRows rows = FindBracketRows(table, k);
  const ControlRecord::Fields a = ControlRecord::split(records[rows.first - 1]);
  const ControlRecord::Fields b = ControlRecord::split(records[rows.second - 1]);
  const RadiusReading r = ReadTurningRadius(a.radius);
  const StakePosition at =
      EvaluateSegment(ReadLineType(a.lineType).code, r.turnSign, ScanDouble(a.chainage),
                      PlanePoint(ScanDouble(a.x), ScanDouble(a.y)), r.radius,
                      ScanDouble(b.chainage), PlanePoint(ScanDouble(b.x), ScanDouble(b.y)),
                      ReadRadiusMagnitude(b.radius), k, d, ReverseDeflection());
  return PlanePoint(at.x, at.y);
}

}  // namespace kelvane::testing
