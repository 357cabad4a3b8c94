#pragma once
// Conversions between surveyors' angle text (D.MMSS...) and radians text ("%lf").

#include <string>
#include <string_view>

namespace kelvane {

/// Angle text as typed ("90.0000": degrees, point, two digits of minutes, then seconds with
/// any decimals) to its value in radians written with "%lf". A leading "-" negates the whole
/// angle.
std::string AngleTextToRadiansText(std::string_view angleText);

/// A text whose leading number is radians to angle text D.MMSSs (three digits of tenths of a
/// second), truncating at every step and never reducing below 360 degrees.
std::string RadiansTextToAngleText(std::string_view radiansText);

}  // namespace kelvane
