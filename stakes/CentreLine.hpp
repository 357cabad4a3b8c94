#pragma once
// The centre line of the control data as polylines for drawing: every element sampled by the
// stake computation itself, densely enough that no chord strays further than a given error
// from the curve, and the foot point of a plane point on it.

#include <cstddef>
#include <string>
#include <vector>

#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// A point of the centre line at a chainage.
struct CentreSample {
  double chainage;
  double x;  ///< northing, metres
  double y;  ///< easting, metres
};

/// One element between two control rows adjacent in chainage order, with what the stake
/// computation reads from them.
struct CentreElement {
  int firstRow;   ///< control list row (1 to n) of the element's first record
  int secondRow;  ///< control list row of its second record
  int kind;       ///< LineType the computation uses
  bool typed;     ///< the first record's line type is 直线, 圆曲线 or 缓和曲线
  int turnSign;
  double k1, r1, k2, r2;
  PlanePoint p1, p2;
  /// From k1 to k2 in ascending chainage; empty when the computation gives no finite point.
  std::vector<CentreSample> samples;

  /// The computation's centre-line point and forward azimuth at chainage `k`.
  CentreSample at(double k, double* azimuth = nullptr) const;
};

/// A change point: one control row as typed.
struct ChangePoint {
  int row;               ///< control list row
  double chainage;       ///< metres
  double x, y;           ///< metres
  std::string lineType;  ///< the trimmed line type field, GBK
};

struct CentreLine {
  std::vector<CentreElement> elements;  ///< in chainage order
  std::vector<ChangePoint> points;      ///< in chainage order
};

/// Most samples of one element, so that a degenerate radius cannot exhaust memory.
inline constexpr std::size_t MAX_ELEMENT_SAMPLES = 1u << 16;

/// Chords over an element of `length` metres whose smallest radius is `minRadius` metres,
/// so that no chord's sagitta exceeds `chordError` metres: a straight needs one; otherwise
/// the chord length s keeps s * s / (8 * R) within the error. Between 1 and
/// MAX_ELEMENT_SAMPLES - 1.
std::size_t ChordCount(double length, double minRadius, double chordError);

/// The elements and change points of control records (`records[0]` is row 1), in the order
/// the stake computation uses, with no samples yet. Elements of zero length are left out.
CentreLine CentreElements(const std::vector<std::string>& records);

/// Samples one element as SampleCentreLine does; none when a point is not finite.
void SampleElement(CentreElement& element, double chordError);

/// The elements and change points of control records (`records[0]` is row 1), in the order
/// the stake computation uses. Elements of zero length are left out.
CentreLine SampleCentreLine(const std::vector<std::string>& records, double chordError);

}  // namespace kelvane
