#pragma once
// A point of the plane survey system: x is the northing, y the easting, both in metres.
// Azimuths are radians clockwise from north (+x) towards east (+y).

namespace kelvane {

/// Told when an azimuth is asked between two identical points. The caller decides how the
/// user hears of it (a message box, once per command, or nothing in a computation test).
class AzimuthAlarm {
 public:
  virtual ~AzimuthAlarm() = default;
  virtual void identicalPoints() = 0;
};

class PlanePoint {
 public:
  double x = 0.0;  ///< northing, metres
  double y = 0.0;  ///< easting, metres

  PlanePoint() = default;
  PlanePoint(double x, double y) : x(x), y(y) {}
  PlanePoint(const PlanePoint&) = default;
  PlanePoint& operator=(const PlanePoint&) = default;
  virtual ~PlanePoint() = default;

  /// Distance to the other point, metres.
  double distanceTo(PlanePoint other) const;
  double distanceTo(double otherX, double otherY) const;

  /// Azimuth to the other point in [0, 2pi) radians. For two identical points `alarm` (when
  /// given) is told and the result is AZIMUTH_ERROR.
  double azimuthTo(PlanePoint other, AzimuthAlarm* alarm = nullptr) const;
  double azimuthTo(double otherX, double otherY, AzimuthAlarm* alarm = nullptr) const;
};

}  // namespace kelvane
