#pragma once
// The alignment check: the control records in chainage order, each element placed by the
// stake computation's own geometry, and what does not fit together.

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

/// What a finding is about, in the order findings of one row are listed.
enum class FindingKind {
  Number,      ///< 里程, X or Y is not one finite number; 半径 neither that nor "∞" / "-∞"
  LineType,    ///< the line type is none of 直线, 圆曲线, 缓和曲线, 终点
  Radius,      ///< 直线 with a finite radius; 圆曲线 with an infinite or zero radius
  EqualRadii,  ///< 缓和曲线 whose radius equals the next record's (as magnitudes)
  EndPoint,    ///< 终点 before the last chainage, or a last record that is not 终点
  Duplicate,   ///< the chainage equals the one before it in chainage order (but see below)
  Gap,         ///< the element misses its start or end point by more than the gap tolerance
  Kink,        ///< the azimuths of two elements at their shared point differ too much
  Equation,    ///< a station equation that does not fit the road (row 0: no control row)
};

/// Tolerances of the check.
struct CheckTolerances {
  double gap = 0.005;  ///< metres an element may miss its end points by
  /// Arc seconds two elements' azimuths may differ by at a shared point; to it is added, for
  /// each of the two elements, the turn that rounding its end points to the millimetre may
  /// cause (0.0007 m / its length, in radians).
  double kink = 20.0;
};

struct Finding {
  int row;               ///< control list row of the record (1 to n)
  std::string chainage;  ///< the record's chainage field text, GBK
  FindingKind kind;
  std::optional<double> value;      ///< gap: metres; kink: arc seconds, next minus previous
  std::optional<double> tolerance;  ///< the tolerance the value exceeded, same unit
  std::string message;              ///< GBK
};

/// Checks the control records of rows 1 to n (`records[0]` is row 1). Rows are taken in the
/// chainage order of the stake computation; an element is measured only when both of its
/// records passed the record checks and its first record is 直线, 圆曲线 or 缓和曲线, and a
/// kink only between two measured elements. An element that cannot be computed at all (a
/// transition ending in radius 0) is a gap finding without a value. A zero-length element
/// (two records of one chainage, 直线, 圆曲线 or 缓和曲线, at one point within the gap
/// tolerance) between two elements of length is no duplicate: it carries the end radius of
/// the element before, and the kink is measured between the elements on either side.
/// Findings come by row, then by kind.
std::vector<Finding> CheckAlignment(const std::vector<std::string>& records,
                                    const CheckTolerances& tolerances);

/// The kind's name in the command-line output: "number", "line-type", "radius",
/// "equal-radii", "end-point", "duplicate", "gap", "kink".
const char* FindingKindName(FindingKind kind);

/// The kind as the window shows it, GBK.
const char* FindingKindText(FindingKind kind);

/// The value with its unit as the window shows it ("0.0123m", "35.2″"); empty when none.
std::string FindingValueText(FindingKind kind, std::optional<double> value);

/// One line of the window's finding list: row, chainage, kind, value and tolerance in
/// columns of 6, 12, 10 and 12 bytes, then the tolerance; no trailing spaces. GBK.
std::string FindingLine(const Finding& finding);

/// Column heads over the finding lines, GBK.
extern const char* const FINDING_HEADS;

/// The list's only line when the check found nothing, GBK.
extern const char* const NO_FINDING_TEXT;

}  // namespace kelvane
