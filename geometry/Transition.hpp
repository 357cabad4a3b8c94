#pragma once
// Clothoid (transition curve) local coordinates: the seven-term Fresnel power series where
// its truncation error is below a nanometre, the Fresnel integrals themselves beyond.

#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// x multiplied onto 1.0, n times (x * result each step); 1.0 for n < 1.
double Power(double x, int n);

/// 1.0 multiplied by 1, 2, ..., n in turn; 1.0 for n <= 0.
double Factorial(int n);

/// The point at arc length l (metres) from the clothoid's origin, in its local frame: x along
/// the tangent at the origin, y towards the side the curve turns. R (metres) is the radius at
/// arc length Ls (metres); only R * Ls enters. Where the seven-term series truncates by less
/// than TRANSITION_SERIES_ERROR the series is the result (with R * Ls = 0 it is not a
/// number); otherwise the result is ClothoidPoint.
PlanePoint TransitionLocalPoint(double l, double R, double Ls);

/// Metres: the largest truncation error of the seven-term series that is kept.
inline constexpr double TRANSITION_SERIES_ERROR = 1e-9;

/// The seven-term series of the local point, as TransitionLocalPoint has always computed it.
PlanePoint TransitionSeriesPoint(double l, double R, double Ls);

/// Bound of the seven-term series' truncation error at arc length l for A2 = R * Ls, metres:
/// the larger first omitted term of x and of y (the series alternate with falling terms
/// wherever the bound is small); infinite when the powers overflow.
double TransitionSeriesError(double l, double A2);

/// The local point at arc length l (metres) on the clothoid of parameter A2 = A^2 (square
/// metres, finite and not 0), x = integral of cos(s^2 / (2 A2)) and y = integral of
/// sin(s^2 / (2 A2)) over s from 0 to l, to about 1e-15 of its distance from the origin.
PlanePoint ClothoidPoint(double l, double A2);

}  // namespace kelvane
