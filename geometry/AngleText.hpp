#pragma once
// Conversions between surveyors' angle text (D.MMSS...) and radians text ("%lf").

#include <cstddef>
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

/// True when `angleText` is one whole finite decimal number (blanks around allowed) whose
/// minutes and whole seconds, the first two and the next two bytes after the point, are
/// digits below 60. An angle without a point is whole degrees.
bool IsAngleText(std::string_view angleText);

/// The numbers of an angle text: "-" when negative, degrees, ".", minutes with two digits,
/// tenths of a second with three (each zero-padded in front of its sign, as "%d" then padded).
struct AngleTextParts {
  bool negative;
  int degrees;
  int minutes;
  int tenths;  ///< tenths of a second
};

/// The parts of the angle text of `radians` (the value a radians text reads as).
AngleTextParts AngleTextPartsOf(double radians);

/// Bytes that WriteAngleText may write at most.
inline constexpr std::size_t ANGLE_TEXT_MAX = 48;

/// The angle text of `radians` (the value a radians text reads as), as RadiansTextToAngleText
/// makes it, written at `out` (room for ANGLE_TEXT_MAX bytes); returns the end.
char* WriteAngleText(char* out, double radians);
char* WriteAngleText(char* out, const AngleTextParts& parts);

/// Rewrites the text of a D.MMSS angle with four decimals ("[-]D.MMSS", as "%.4lf" writes
/// it) that shows 60 seconds, which rounding the tenths of a second away can give: the minute
/// is carried (51.5960 becomes 52.0000, 89.5960 becomes 90.0000) and a full circle shows as 0
/// degrees. Any other text stays. `begin` has room for one more byte; returns the end.
char* CarrySixtySeconds(char* begin, char* end);

}  // namespace kelvane
