// one stake on a straight, circular or transition element placed by its chord.

#include "geometry/Segment.hpp"

#include <cmath>
#include <utility>

#include "geometry/Constants.hpp"
#include "geometry/Transition.hpp"

namespace kelvane {
namespace {

StakePosition EvaluateStraight(double K1, PlanePoint P1, PlanePoint P2, double K, double d,
                               double theta, AzimuthAlarm* alarm) {
  const double az = P1.azimuthTo(P2, alarm);
  const double l = K - K1;
  double x = P1.x + l * std::cos(az);
  double y = P1.y + l * std::sin(az);
  x = x + d * std::cos(az + theta);
  y = y + d * std::sin(az + theta);
  return StakePosition{x, y, az};
}

StakePosition EvaluateCircular(double s, double K1, PlanePoint P1, double R1, double K2,
                               PlanePoint P2, double K, double d, double theta,
                               AzimuthAlarm* alarm) {
  const double c = P1.azimuthTo(P2, alarm);
  const double alpha = (K2 - K1) / R1;
  const double beta = ((PI - alpha) * s) * 0.5 + c;
  const double cx = P1.x + R1 * std::cos(beta);
  const double cy = P1.y + R1 * std::sin(beta);
  const PlanePoint centre(cx, cy);
  const double a0 = centre.azimuthTo(P1, alarm);
  const double phi = ((K - K1) * s) / R1;
  double x = cx + R1 * std::cos(a0 + phi);
  double y = cy + R1 * std::sin(a0 + phi);
  const double azimuth = ((s * PI) * 0.5 + a0) + phi;
  x = x + d * std::cos(azimuth + theta);
  y = y + d * std::sin(azimuth + theta);
  return StakePosition{x, y, azimuth};
}

StakePosition EvaluateTransition(int turnSign, double K1, PlanePoint P1, double R1, double K2,
                                 PlanePoint P2, double R2, double K, double d, double theta,
                                 AzimuthAlarm* alarm) {
  const double L = K2 - K1;

  // 1. Direction: the clothoid's origin lies on the side of the larger radius.
  const bool entering = R1 > R2;
  const PlanePoint G = entering ? P1 : P2;
  const PlanePoint H = entering ? P2 : P1;
  const double RG = entering ? R1 : R2;
  const double RH = entering ? R2 : R1;

  // 2. Arc lengths from the origin.
  const bool originAtG = RG == INFINITE_RADIUS;
  double lG = 0.0;
  double lH = L;
  if (!originAtG) {
    lG = (L * RH) / (RG - RH);
    lH = (L * RG) / (RG - RH);
  }

  // 3. Local points and the tangent angle at the stake.
  PlanePoint g = originAtG ? PlanePoint(0.0, 0.0) : TransitionLocalPoint(lG, RG, lG);
  PlanePoint h = TransitionLocalPoint(lH, RH, lH);
  const double l = entering ? (K - K1) + lG : (K2 - K) + lG;
  PlanePoint q = TransitionLocalPoint(l, RH, lH);
  const double tau = (l * l) / (lH * RH + lH * RH);

  // 4. Followed from its origin the curve turns right when entering with s = +1 or leaving
  // with s = -1; the local frame then fits as it is. Otherwise the axes are exchanged.
  const bool turnsRightFromOrigin = entering ? turnSign > 0 : turnSign < 0;
  const bool exchanged = !turnsRightFromOrigin;
  if (exchanged) {
    std::swap(g.x, g.y);
    std::swap(h.x, h.y);
    std::swap(q.x, q.y);
  }

  // 5. Local forward direction at the stake.
  double psi;
  if (entering) {
    psi = exchanged ? PI * 0.5 - tau : tau;
  } else {
    psi = exchanged ? PI * 1.5 - tau : tau + PI;
  }

  // 6. Offset in the local frame.
  const double qx = q.x + d * std::cos(psi + theta);
  const double qy = q.y + d * std::sin(psi + theta);

  // 7. Rotation that lays the local chord on the global chord.
  const double omega = G.azimuthTo(H, alarm) - g.azimuthTo(h, alarm);
  const double co = std::cos(omega);
  const double si = std::sin(omega);

  // 8. Turn about g by omega and move g onto G.
  const double x = (co * qx + ((G.x - co * g.x) + si * g.y)) - si * qy;
  const double y = (co * qy + si * qx) + ((G.y - si * g.x) - co * g.y);

  // 9. Forward azimuth.
  const double azimuth = omega + psi;
  return StakePosition{x, y, azimuth};
}

}  // namespace

StakePosition EvaluateSegment(int kind, int turnSign, double K1, PlanePoint P1, double R1,
                              double K2, PlanePoint P2, double R2, double K, double d,
                              double theta, AzimuthAlarm* alarm) {
  const double s = static_cast<double>(turnSign);
  switch (kind) {
    case Circular:
      return EvaluateCircular(s, K1, P1, R1, K2, P2, K, d, theta, alarm);
    case Transition:
      return EvaluateTransition(turnSign, K1, P1, R1, K2, P2, R2, K, d, theta, alarm);
    case Straight:
    default:
      // A kind other than the three (an end point before the last chainage) is computed as a
      // straight along its chord.
      return EvaluateStraight(K1, P1, P2, K, d, theta, alarm);
  }
}

}  // namespace kelvane
