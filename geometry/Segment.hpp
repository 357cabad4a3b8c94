#pragma once
// Evaluation of one stake on a straight, circular or transition element placed by its chord.

#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// The kind of element that begins at a change point.
enum LineType : int { Straight = 0, Circular = 1, Transition = 2 };

/// A stake's plane position and the road's forward azimuth at its chainage.
struct StakePosition {
  double x = 0.0;        ///< northing of the stake (the offset point), metres
  double y = 0.0;        ///< easting of the stake, metres
  double azimuth = 0.0;  ///< forward azimuth on the centre line, radians, not reduced
};

/// Places the stake at chainage K with lateral offset d (metres) in the direction of the
/// forward azimuth plus theta (radians). kind: Straight, Circular or Transition (any other
/// value is computed as a straight along the chord); turnSign +1 right, -1 left; K1/K2 the
/// end chainages (metres), P1/P2 the end points, R1/R2 the end radii as magnitudes
/// (INFINITE_RADIUS for infinite). `alarm` hears of azimuths between identical points.
StakePosition EvaluateSegment(int kind, int turnSign, double K1, PlanePoint P1, double R1,
                              double K2, PlanePoint P2, double R2, double K, double d,
                              double theta, AzimuthAlarm* alarm = nullptr);

}  // namespace kelvane
