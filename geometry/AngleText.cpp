// conversions between angle text (D.MMSS...) and radians text.

#include "geometry/AngleText.hpp"

#include <charconv>
#include <climits>
#include <cmath>

#include "geometry/Constants.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int INT_TEXT_MAX = 12;  ///< "-2147483648" and room to spare

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Truncation toward zero to a 32-bit signed integer. A value outside the int range, or not a
// number, gives INT_MIN, as the home platform's truncating conversion does; the range is
// checked before the cast so that no undefined conversion happens.
int TruncateToInt(double value) {
  // Every double strictly between these two bounds truncates into [INT_MIN, INT_MAX]; both
  // bounds are exact doubles. NaN fails both comparisons.
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int>(value);
  return INT_MIN;
}

// n + 1 with the wrap-around of 32-bit two's complement, without signed overflow.
int IncrementWrapping(int n) {
  return static_cast<int>(static_cast<unsigned int>(n) + 1u);
}

char* WriteInt(char* out, int value) {
  return std::to_chars(out, out + INT_TEXT_MAX, value).ptr;
}

// "%d" with zeros put in front of the whole text (a minus sign included) up to `width`.
char* WriteZeroPadded(char* out, int value, int width) {
  char digits[INT_TEXT_MAX];
  const char* end = WriteInt(digits, value);
  for (long n = end - digits; n < width; ++n) *out++ = '0';
  for (const char* p = digits; p != end; ++p) *out++ = *p;
  return out;
}

}  // namespace

std::string AngleTextToRadiansText(std::string_view angleText) {
  double degrees = 0.0;
  double minutes = 0.0;
  double seconds = 0.0;
  std::string_view degreesText = angleText;

  const std::size_t point = angleText.find('.');
  if (point == std::string_view::npos) {
    degrees = ScanDouble(angleText);
  } else {
    degreesText = angleText.substr(0, point);
    degrees = ScanDouble(degreesText);
    // The (at most) two bytes after the point.
    minutes = ScanDouble(angleText.substr(point + 1, 2));
    // The rest: two bytes of whole seconds, then decimals of a second.
    std::string secondsText;
    if (point + 3 < angleText.size()) secondsText = std::string(angleText.substr(point + 3));
    if (secondsText.size() >= 2) {
      secondsText.insert(2, 1, '.');
    } else {
      secondsText.push_back('.');
    }
    seconds = ScanDouble(secondsText);
  }

  // A leading "-" of the degrees (after blanks) makes the whole angle negative.
  std::size_t i = 0;
  while (i < degreesText.size() && IsBlank(degreesText[i])) ++i;
  if (i < degreesText.size() && degreesText[i] == '-') {
    minutes = -minutes;
    seconds = -seconds;
  }

  double value = (minutes * MINUTES_TO_HALF_TURNS + degrees * DEGREES_TO_HALF_TURNS) +
                 seconds * SECONDS_TO_HALF_TURNS;
  value = value * PI;
  return FormatFixed(value, 6);
}

bool IsAngleText(std::string_view angleText) {
  double value = 0.0;
  if (!ParseDouble(angleText, value) || !std::isfinite(value)) return false;
  const std::size_t point = angleText.find('.');
  if (point == std::string_view::npos) return true;
  // Minutes and whole seconds as AngleTextToRadiansText takes them; blanks end the number.
  const std::string_view digits = angleText.substr(point + 1);
  for (std::size_t start = 0; start < 4 && start < digits.size(); start += 2) {
    const std::string_view pair = digits.substr(start, 2);
    int n = 0;
    for (const char c : pair) {
      if (IsBlank(c)) return true;
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n >= 60) return false;
  }
  return true;
}

std::string RadiansTextToAngleText(std::string_view radiansText) {
  char text[ANGLE_TEXT_MAX];
  return std::string(text, WriteAngleText(text, ScanDouble(radiansText)));
}

AngleTextParts AngleTextPartsOf(double v) {
  const bool negative = v < 0.0;  // a negative zero is not negative
  if (negative) v = std::fabs(v);

  const double deg = (v * 180.0) / PI;
  int D = TruncateToInt(deg);
  const double s = (deg - D) * 3600.0;
  int M = TruncateToInt(s) / 60;
  // |M| <= 35791394, so M * 60 cannot overflow.
  int T = TruncateToInt((s - M * 60) * 10.0);
  if (T == 600) {
    T = 0;
    M = M + 1;
  }
  if (M >= 60) {
    M = M - 60;
    D = IncrementWrapping(D);
  }
  return {negative, D, M, T};
}

char* WriteAngleText(char* out, double radians) {
  return WriteAngleText(out, AngleTextPartsOf(radians));
}

char* WriteAngleText(char* out, const AngleTextParts& parts) {
  if (parts.negative) *out++ = '-';
  out = WriteInt(out, parts.degrees);
  *out++ = '.';
  out = WriteZeroPadded(out, parts.minutes, 2);
  return WriteZeroPadded(out, parts.tenths, 3);
}

char* CarrySixtySeconds(char* begin, char* end) {
  const std::size_t size = static_cast<std::size_t>(end - begin);
  // "MMSS" are the last four bytes, after the point.
  if (size < 6 || end[-5] != '.' || end[-2] != '6' || end[-1] != '0') return end;
  const bool negative = begin[0] == '-';
  const char* digits = begin + (negative ? 1 : 0);
  const std::string_view degreesText(digits, static_cast<std::size_t>(end - 5 - digits));
  long long degrees = 0;
  const auto read = std::from_chars(degreesText.data(), degreesText.data() + degreesText.size(),
                                    degrees);
  // Only the texts of the azimuth column: whole degrees within the int range, two digits of
  // minutes below 60.
  if (read.ec != std::errc{} || read.ptr != degreesText.data() + degreesText.size() ||
      degreesText.empty() || end[-4] < '0' || end[-4] > '5' || end[-3] < '0' || end[-3] > '9' ||
      degrees > INT_MAX)
    return end;
  int minutes = (end[-4] - '0') * 10 + (end[-3] - '0') + 1;
  if (minutes == 60) {
    minutes = 0;
    ++degrees;
  }
  if (degrees == 360) degrees = 0;
  char* out = begin;
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + INT_TEXT_MAX, degrees).ptr;
  *out++ = '.';
  *out++ = static_cast<char>('0' + minutes / 10);
  *out++ = static_cast<char>('0' + minutes % 10);
  *out++ = '0';
  *out++ = '0';
  return out;
}

}  // namespace kelvane
