#pragma once
// --equations FILE.kvb and --station-format k|metres of the stake and reverse commands, as the
// window has them: with equations the chainages typed are stations and those written are too;
// without them k (the setting 桩号以K格式显示) writes the chainages in station notation, and
// metres (the default) as today.

#include <string>
#include <string_view>

#include "road/StationEquations.hpp"
#include "stakes/ChainageLabels.hpp"

namespace kelvane::cli {

class StationOutput {
 public:
  StationOutput() = default;
  StationOutput(const StationOutput&) = delete;
  StationOutput& operator=(const StationOutput&) = delete;

  /// Loads `equationsPath` (none when empty) and takes `format` ("k", "metres", or empty for
  /// metres). Returns EXIT_OK, EXIT_USAGE for an unknown format (`why` in English) or
  /// EXIT_REFUSED with the program's message (GBK).
  int setUp(const std::string& equationsPath, const std::string& format, std::string& why);

  const StationEquations& equations() const { return equations_; }
  /// The chainage column's labels; null for "%.3lf" metres.
  const StationLabels* labels() const { return stations_ ? &labels_ : nullptr; }
  /// A typed chainage (UTF-8): a station with equations, otherwise metres (a number, or in
  /// station notation).
  /// False with the program's message (GBK).
  bool read(std::string_view text, double& length, std::string& why) const;

 private:
  StationEquations equations_;
  StationLabels labels_{&equations_};
  bool stations_ = false;
};

}  // namespace kelvane::cli
