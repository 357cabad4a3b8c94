#pragma once
// Station notation: "K12+345.678" for 12,345.678 m along the road.
//
// Read: an optional prefix of ASCII letters (K, DK, ZK, YK, CK...), whole kilometres, "+",
// metres below 1000 with optional decimals; an optional "-" before it all. A text that is one
// plain decimal number is metres. Blanks around the text are allowed.

#include <string>
#include <string_view>

namespace kelvane {

struct StationValue {
  double metres = 0;    ///< the chainage the text names
  std::string prefix;   ///< the letters before the kilometres; empty for plain metres
  bool notation = false;  ///< written as a station, not as plain metres
};

/// Reads a chainage in metres or station notation. False (nothing set) for any other text,
/// and for a value that is not finite.
bool ParseStation(std::string_view text, StationValue& value);

/// ParseStation's metres only.
bool ParseStationMetres(std::string_view text, double& metres);

/// True when `text` (after leading blanks) begins with an ASCII letter or "-" and a letter:
/// a text the main window's fields read as a station rather than with the "%lf" scan.
bool LooksLikeStation(std::string_view text);

/// A chainage field's text: station notation when LooksLikeStation, otherwise the number as
/// ParseFiniteDouble reads it. False for any other text.
bool ParseChainageText(std::string_view text, double& metres);

/// `metres` as prefix + whole kilometres + "+" + three digits of metres and `decimals` places
/// (0 to 6), rounded as "%.<decimals>f" rounds with the carry into the kilometres: 999.9996
/// with 3 decimals is "K1+000.000". A negative chainage is "-K0+012.000". A value that is not
/// finite or beyond 2^53 is written with FormatFixed.
std::string FormatStation(double metres, int decimals, std::string_view prefix = "K");

}  // namespace kelvane
