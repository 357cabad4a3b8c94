#pragma once
// Clothoid (transition curve) local coordinates by the Fresnel power series.

#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// x multiplied onto 1.0, n times (x * result each step); 1.0 for n < 1.
double Power(double x, int n);

/// 1.0 multiplied by 1, 2, ..., n in turn; 1.0 for n <= 0.
double Factorial(int n);

/// The point at arc length l (metres) from the clothoid's origin, in its local frame: x along
/// the tangent at the origin, y towards the side the curve turns. R (metres) is the radius at
/// arc length Ls (metres); only R * Ls enters.
PlanePoint TransitionLocalPoint(double l, double R, double Ls);

}  // namespace kelvane
