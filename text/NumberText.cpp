#include "text/NumberText.hpp"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace kelvane {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the front of `s` (no blanks), 0 when none.
std::size_t DecimalNumberLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Converts a validated decimal number text. from_chars gives the same correctly rounded value
// as the C library without a copy of the text; strtod_l in the C locale takes the texts it
// does not read whole (a leading '+', a point without digits on one side) and the values out
// of its range (infinity on overflow, zero or a subnormal on underflow).
double ConvertDecimal(std::string_view number) {
  if (!number.empty() && number.front() != '+') {
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, value);
    if (result.ec == std::errc{} && result.ptr == end) return value;
  }
  const std::string copy(number);
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

std::size_t SkipBlanks(std::string_view s, std::size_t i = 0) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

}  // namespace

bool ScanLeadingDouble(std::string_view text, double& value) {
  const std::size_t start = SkipBlanks(text);
  const std::size_t len = DecimalNumberLength(text.substr(start));
  if (len == 0) return false;
  value = ConvertDecimal(text.substr(start, len));
  return true;
}

double ScanDouble(std::string_view text) {
  double value = 0.0;
  ScanLeadingDouble(text, value);
  return value;
}

bool ParseDouble(std::string_view text, double& value) {
  const std::size_t start = SkipBlanks(text);
  const std::size_t len = DecimalNumberLength(text.substr(start));
  if (len == 0 || SkipBlanks(text, start + len) != text.size()) return false;
  value = ConvertDecimal(text.substr(start, len));
  return true;
}

bool ParseFiniteDouble(std::string_view text, double& value) {
  double parsed = 0.0;
  if (!ParseDouble(text, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInt(std::string_view text, int& value) {
  std::size_t i = SkipBlanks(text);
  std::size_t end = i;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const std::size_t firstDigit = end;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end == firstDigit || SkipBlanks(text, end) != text.size()) return false;
  if (text[i] == '+') ++i;
  int parsed = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + end, parsed);
  if (result.ec != std::errc{} || result.ptr != text.data() + end) return false;
  value = parsed;
  return true;
}

std::string FormatFixed(double value, int decimals) {
  // to_chars with a precision matches printf in the C locale, exactly rounded.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

bool RoundFixed(double value, int decimals, FixedDigits& digits) {
  static constexpr unsigned long long POWERS[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals < 1 || decimals > 6) return false;
  using Wide = unsigned __int128;
  // |value| = m / 2^shift exactly, with m below 2^53, from the fields of the double.
  const auto bits = std::bit_cast<unsigned long long>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const unsigned long long field = bits & ((1ULL << 52) - 1);
  const unsigned long long m = biased == 0 ? field : field | (1ULL << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;
  if (biased == 0x7FF || shift < 0) return false;  // not finite, or 2^53 and above
  const unsigned long long scale = POWERS[decimals];
  unsigned long long whole = 0;
  unsigned long long fraction = 0;
  if (shift == 0) {
    whole = m;
  } else if (shift < 128 && m != 0) {
    whole = shift < 64 ? m >> shift : 0;
    const Wide rest = static_cast<Wide>(m) - (static_cast<Wide>(whole) << shift);
    const Wide scaled = rest * scale;  // below 2^73
    const Wide mask = (static_cast<Wide>(1) << shift) - 1;
    fraction = static_cast<unsigned long long>(scaled >> shift);
    const Wide remainder = scaled & mask;
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    // The last digit written is the fraction's, whose parity decides a tie.
    if (remainder > half || (remainder == half && (fraction & 1))) {
      if (++fraction == scale) {
        fraction = 0;
        ++whole;
      }
    }
  }
  digits = {std::signbit(value), whole, fraction};
  return true;
}

char* WriteFixed(char* out, double value, int decimals) {
  FixedDigits d;
  if (!RoundFixed(value, decimals, d))
    return std::to_chars(out, out + FIXED_TEXT_MAX, value, std::chars_format::fixed, decimals).ptr;
  if (d.negative) *out++ = '-';
  out = std::to_chars(out, out + FIXED_TEXT_MAX, d.whole).ptr;
  *out++ = '.';
  for (int i = decimals - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + d.fraction % 10);
    d.fraction /= 10;
  }
  return out + decimals;
}

std::string FormatGeneral(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::string FormatShort(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace kelvane
