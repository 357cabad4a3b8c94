#pragma once
// 填挖 of measured points: the design elevation at the foot of a reverse result, the measured
// height, their difference, and whether the point lies beyond a tolerance of its target.

#include <string>

#include "road/DesignSurface.hpp"
#include "stakes/Reverse.hpp"

namespace kelvane {

/// What measured points are checked against. Without a tolerance nothing is checked.
struct CutFillTarget {
  bool hasOffset = false;
  double offset = 0.0;  ///< the stake's offset, metres, negative left
  bool hasTolerance = false;
  double toleranceMm = 0.0;  ///< millimetres, >= 0

  bool operator==(const CutFillTarget&) const = default;
};

/// The design of one measured point.
struct PointDesign {
  bool hasDesign = false;   ///< the foot lies on the road and inside the profile
  double design = 0.0;      ///< design elevation at the foot, metres
  bool atOffset = false;    ///< at the point's offset (a cross-section); else the centre line's
  bool hasCutFill = false;  ///< a design and a measured height
  double cutFill = 0.0;     ///< design − measured, metres: positive fill, negative cut
  bool checked = false;     ///< a tolerance and something to hold against it
  bool exceeds = false;     ///< 超限: the offset or the height is beyond the tolerance
};

/// Differences up to this many millimetres beyond a tolerance still count as within it: the
/// rounding of numbers written to 0.1 mm.
inline constexpr double TOLERANCE_SLACK_MM = 1e-6;

/// The design at the foot of `result` (chainage and offset, status Ok only) on `surface`, the
/// 填挖 of the measured `height` when the point has one, and the check against `target`: the
/// offset against the target's offset, 填挖 against zero, each by more than the tolerance.
PointDesign DesignAtFoot(const DesignSurface& surface, const ReverseResult& result, bool hasHeight,
                         double height, const CutFillTarget& target);

/// Bytes of the columns the reverse rows gain with a profile.
inline constexpr std::size_t HEIGHT_WIDTH = 12;
inline constexpr std::size_t DESIGN_WIDTH = 12;
inline constexpr std::size_t CUT_FILL_WIDTH = 12;
inline constexpr std::size_t EXCEEDS_WIDTH = 4;
inline constexpr std::size_t DESIGN_COLUMNS_SIZE =
    HEIGHT_WIDTH + DESIGN_WIDTH + CUT_FILL_WIDTH + EXCEEDS_WIDTH;
/// Decimals of H, the design elevation and 填挖.
inline constexpr int CUT_FILL_DECIMALS = 4;

/// H, a design elevation or 填挖 as the rows and kelvane-cli write it: "%.4lf", without the
/// sign of a value that rounds to zero.
std::string LevelText(double metres);

/// The titles of the columns (GBK): "实测高程", "设计高程" at the offset with a cross-section or
/// "中桩高程" without one, "填挖", "超限"; each padded to its column.
std::string DesignColumnsHeader(bool atOffset);

/// The columns of a point (GBK): H, design elevation and 填挖 with "%.4lf" (empty where there
/// is none) and "超限" where it exceeds; each padded to its column, never cut.
std::string DesignColumns(bool hasHeight, double height, const PointDesign& design);

}  // namespace kelvane
