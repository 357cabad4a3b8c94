#pragma once
// Number scanning and formatting that never depend on the user's locale.
//
// The scan reads decimal numbers only: optional sign, digits with an optional point, and an
// optional exponent. "inf", "nan" and hexadecimal forms are not numbers here, unlike glibc's
// strtod.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

/// Reads the decimal number at the front of `text` after leading blanks, as a "%lf" scan does.
/// Returns false (and leaves `value` alone) when no number stands there.
bool ScanLeadingDouble(std::string_view text, double& value);

/// The number at the front of `text` after leading blanks; 0 when there is none.
double ScanDouble(std::string_view text);

/// True when `text` holds exactly one decimal number, with optional blanks around it.
bool ParseDouble(std::string_view text, double& value);

/// ParseDouble, and the value is finite: "1e309" (beyond the double range) is refused.
bool ParseFiniteDouble(std::string_view text, double& value);

/// True when `text` holds exactly one decimal integer that fits an int, blanks around allowed.
bool ParseInt(std::string_view text, int& value);

/// `value` written as "%.<decimals>f" in the C locale ("%.3lf", and "%lf" for 6 decimals).
std::string FormatFixed(double value, int decimals);

/// `value` rounded to `decimals` places as "%.<decimals>f" rounds it (to nearest, ties to
/// even, on the exact binary value), as a sign and two integers.
struct FixedDigits {
  bool negative;               ///< the sign bit: "-0.000" for a negative zero
  unsigned long long whole;    ///< the digits before the point
  unsigned long long fraction; ///< the `decimals` digits after the point
};

/// FixedDigits of a finite `value` below 2^53 in magnitude with 1 to 6 decimals, by exact
/// integer arithmetic; false (nothing set) for any other value or precision.
bool RoundFixed(double value, int decimals, FixedDigits& digits);

/// Longest text WriteFixed may write, in bytes.
inline constexpr std::size_t FIXED_TEXT_MAX = 330;

/// Writes the bytes of FormatFixed(value, decimals) at `out` (room for FIXED_TEXT_MAX bytes,
/// decimals at most 6) and returns the end.
char* WriteFixed(char* out, double value, int decimals);

/// `value` written as "%.15g" in the C locale: the form a double shows in a field.
std::string FormatGeneral(double value);

/// `value` written as "%g" in the C locale: six significant digits, for messages.
std::string FormatShort(double value);

/// `value` written as "%d".
std::string FormatInt(long long value);

}  // namespace kelvane
