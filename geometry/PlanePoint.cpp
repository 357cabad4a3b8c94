// distance and azimuth between plane points.

#include "geometry/PlanePoint.hpp"

#include <cmath>

#include "geometry/Constants.hpp"

namespace kelvane {

double PlanePoint::distanceTo(PlanePoint other) const { return distanceTo(other.x, other.y); }

double PlanePoint::distanceTo(double otherX, double otherY) const {
  const double dx = otherX - x;
  const double dy = otherY - y;
  return std::sqrt(dy * dy + dx * dx);
}

double PlanePoint::azimuthTo(PlanePoint other, AzimuthAlarm* alarm) const {
  return azimuthTo(other.x, other.y, alarm);
}

double PlanePoint::azimuthTo(double otherX, double otherY, AzimuthAlarm* alarm) const {
  // Step 1: equal northings (exact comparison).
  if (otherX == x) {
    if (otherY == y) {
      if (alarm != nullptr) alarm->identicalPoints();
      return AZIMUTH_ERROR;
    }
    if (otherY > y) return PI * 0.5;
    return PI * 1.5;
  }
  // Step 2: the base angle from the absolute ratio of easting to northing difference.
  const double a = std::atan(std::fabs((otherY - y) / (otherX - x)));
  // Step 3: the quadrant by exact comparisons of the coordinates; equal eastings fall in the
  // first two rows.
  if (otherY >= y) {
    if (otherX > x) return a;
    return PI - a;
  }
  if (otherX < x) return PI + a;
  return (PI + PI) - a;
}

}  // namespace kelvane
