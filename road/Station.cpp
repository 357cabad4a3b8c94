/*
 * Converts between chainages in metres and station text such as "K12+345.678", in both directions.
 * Reading goes through ParseStation, which tells a plain number from station notation and fills
 * the result only once the whole text has been accepted. FormatStation builds its text from digits
 * that are already rounded, so kilometres and metres cannot disagree about a carry. Nothing here
 * keeps state between calls.
 */
#include "road/Station.hpp"

#include <cmath>

#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool ParseStation(std::string_view text, StationValue& value) {
  text = TrimBlanks(text);
  const std::size_t plus = text.find('+');
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && rest.front() == '-') {
    negative = true;
    rest.remove_prefix(1);
  }
  std::size_t letters = 0;
  while (letters < rest.size() && IsLetter(rest[letters])) ++letters;
  // A plain number: no letters, no "+" after the first character (an exponent's sign is part
  // of the number).
  if (letters == 0 && (plus == std::string_view::npos || plus == 0 ||
                       (plus > 0 && (text[plus - 1] == 'e' || text[plus - 1] == 'E')))) {
    // "1e+5" gets here because its "+" follows an "e"; "12+345" does not and is read below as a
    // station with an empty prefix.
    double metres = 0;
    if (!ParseFiniteDouble(text, metres)) return false;
    value.metres = metres;
    value.prefix.clear();
    value.notation = false;
    return true;
  }

  const std::string_view prefix = rest.substr(0, letters);
  rest.remove_prefix(letters);
  std::size_t kmDigits = 0;
  while (kmDigits < rest.size() && IsDigit(rest[kmDigits])) ++kmDigits;
  // The test against rest.size() comes before rest[kmDigits], so a text that ends after the
  // kilometres is refused without reading past its end.
  if (kmDigits == 0 || kmDigits > 12 || kmDigits == rest.size() || rest[kmDigits] != '+') {
    return false;
  }
  const std::string_view km = rest.substr(0, kmDigits);
  std::string_view m = rest.substr(kmDigits + 1);
  std::size_t whole = 0;
  while (whole < m.size() && IsDigit(m[whole])) ++whole;
  if (whole == 0 || whole > 3) return false;
  std::size_t end = whole;
  if (end < m.size() && m[end] == '.') {
    ++end;
    while (end < m.size() && IsDigit(m[end])) ++end;
  }
  if (end != m.size()) return false;

  // One decimal text for the whole value, so that the chainage is the double nearest to it,
  // as the same number typed in metres.
  std::string digits;
  if (negative) digits += '-';
  digits.append(km);
  // Padding the metres to three digits puts the kilometres in the thousands: "K1+5.2" becomes "1"
  // + "00" + "5.2", which is 1005.2.
  digits.append(3 - whole, '0');
  digits.append(m);
  double metres = 0;
  if (!ParseFiniteDouble(digits, metres)) return false;
  value.metres = metres;
  value.prefix.assign(prefix);
  value.notation = true;
  return true;
}

bool ParseStationMetres(std::string_view text, double& metres) {
  StationValue value;
  if (!ParseStation(text, value)) return false;
  metres = value.metres;
  return true;
}

bool LooksLikeStation(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && IsLetter(text.front());
}

bool ParseChainageText(std::string_view text, double& metres) {
  return LooksLikeStation(text) ? ParseStationMetres(text, metres)
                                : ParseFiniteDouble(text, metres);
}

std::string FormatStation(double metres, int decimals, std::string_view prefix) {
  FixedDigits digits{};
  // "%.0f" rounds to nearest with ties to even, as nearbyint does in the default mode.
  const double rounded = decimals == 0 ? std::nearbyint(metres) : metres;
  // With 0 decimals the value is already whole, so one decimal is asked for and its zero is not
  // written.
  if (decimals < 0 || decimals > 6 || !RoundFixed(rounded, decimals == 0 ? 1 : decimals, digits)) {
    return FormatFixed(metres, decimals < 0 ? 0 : decimals);
  }
  std::string text;
  // A value that rounds to zero loses its minus: -0.0004 with 3 decimals is "K0+000.000".
  const bool zero = digits.whole == 0 && digits.fraction == 0;
  if (digits.negative && !zero) text += '-';
  text.append(prefix);
  text += FormatInt(static_cast<long long>(digits.whole / 1000));
  text += '+';
  const unsigned long long m = digits.whole % 1000;
  text += static_cast<char>('0' + m / 100);
  text += static_cast<char>('0' + m / 10 % 10);
  text += static_cast<char>('0' + m % 10);
  if (decimals > 0) {
    text += '.';
    std::string fraction = FormatInt(static_cast<long long>(digits.fraction));
    // The fraction is held as an integer without its leading zeros: 5 with 3 decimals needs two of
    // them to become "005".
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

}  // namespace kelvane
