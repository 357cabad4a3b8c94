#pragma once
// Reverse computation: the chainage and offset of a plane point on the alignment. The centre
// line is the forward stake computation's own: each element between two change points in
// chainage order is evaluated by EvaluateSegment from its records as the stake line reads them.

#include <string>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "stakes/CircleTree.hpp"

namespace kelvane {

/// Where a point lies along the alignment.
enum class ReverseStatus {
  Ok,           ///< its foot lies on the centre line: chainage and offset are valid
  BeyondStart,  ///< nearest to the first change point, and its foot would fall before it
  BeyondEnd,    ///< nearest to the last change point, and its foot would fall after it
  Far,          ///< beyond what the computation resolves: no chainage or offset
};

/// Metres along the road by which a foot may fall beyond the first or last change point and
/// the point still counts as on the road (points written to the millimetre).
inline constexpr double REVERSE_END_TOLERANCE = 0.001;
/// Largest offset, in metres, that a point on the road may have; beyond it the point is Far.
inline constexpr double REVERSE_MAX_OFFSET = 1e7;
/// Metres by which the stake at the found chainage and offset may miss the point; beyond it
/// the point is Far.
inline constexpr double REVERSE_MAX_MISS = 1e-4;

struct ReverseResult {
  ReverseStatus status = ReverseStatus::BeyondStart;
  double chainage = 0.0;  ///< metres (Ok only)
  double offset = 0.0;    ///< metres, positive to the right of increasing chainage (Ok only)
  PlanePoint foot;        ///< centre-line point at `chainage`; the end point when beyond
  double distance = 0.0;  ///< metres from the point to `foot`
};

/// The deflection angle (radians) of the forward stake that a reverse result reproduces: the
/// program's "90.0000" read as the range run reads it.
double ReverseDeflection();

/// The message for an element that cannot be computed, with the control list row of its first
/// record: "第N行开始的线元无法计算，请检查控制数据!".
std::string UncomputableElementMessage(int row);

/// The centre line prepared for many reverse computations. Build once per set of records.
class ReverseAlignment {
 public:
  /// Prepares the elements of the record texts of control rows 1 to n (`records[0]` is row 1)
  /// in chainage order. An element is left out, and its first row listed in skippedRows(), when
  /// a chainage, X or Y of its records is not one whole finite number, a radius is neither "∞",
  /// "-∞" nor such a number, a circular curve's radius is 0 or infinite, a transition's two
  /// radii are equal, or its evaluation is not finite or needs the azimuth of identical points.
  /// An element of zero length holds no point of its own and is left out silently.
  explicit ReverseAlignment(const std::vector<std::string>& records);

  /// Control rows (1-based) of the first records of the elements left out, in chainage order.
  const std::vector<int>& skippedRows() const { return skipped_; }
  /// True when at least one element can be searched.
  bool usable() const { return !elements_.empty(); }

  /// The foot of `point` on the nearest point of the whole centre line. Without usable()
  /// the result is BeyondStart at an infinite distance. A foot beyond the first or last change
  /// point by at most REVERSE_END_TOLERANCE is Ok there. Far: an offset beyond
  /// REVERSE_MAX_OFFSET, or a foot whose stake misses the point by more than REVERSE_MAX_MISS.
  /// With status Ok the forward stake at `chainage` with `offset` and ReverseDeflection() is
  /// `point`, to the precision of the geometry.
  ReverseResult locate(PlanePoint point) const;

  /// A centre-line point of an element sampled in advance.
  struct Sample {
    double chainage;  ///< metres
    double x, y;      ///< centre-line point, metres
    double ux, uy;    ///< unit vector of the stake direction (forward azimuth + deflection)
  };

  /// One element with its samples, in chainage order.
  struct Element {
    int firstRow;  ///< control row of its first record
    int kind;
    int turnSign;
    double k1, r1, k2, r2;
    PlanePoint p1, p2;
    std::vector<Sample> samples;  ///< from k1 to k2, both included
    PlanePoint centre;            ///< centre of a circle holding the whole element
    double reach;                 ///< radius of that circle, metres
  };

 private:
  std::vector<Element> elements_;
  std::vector<int> skipped_;
  CircleTree index_;  ///< the elements' circles
};

}  // namespace kelvane
