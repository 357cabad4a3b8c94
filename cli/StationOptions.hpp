#pragma once
// --equations FILE.kvb and --station-format k|metres of the stake and reverse commands, as the
// window has them: with equations the chainages typed are stations and those written are too;
// without them k (the setting 桩号以K格式显示) writes the chainages in station notation, and
// metres (the default) as today.

#include <string>
#include <string_view>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "road/StationEquations.hpp"
#include "stakes/ChainageLabels.hpp"

namespace kelvane::cli {

/// The options read here.
inline constexpr OptionSpec STATION_OPTIONS[] = {{"--equations"}, {"--station-format"}};

class StationOutput {
 public:
  StationOutput() = default;
  StationOutput(const StationOutput&) = delete;
  StationOutput& operator=(const StationOutput&) = delete;

  /// Loads the file of --equations (none without) and takes --station-format ("k", "metres";
  /// metres without). False, with the exit status in `status` (a usage error printed, or a
  /// refusal with its message naming the file), when they cannot be used.
  bool setUp(const ParsedArgs& parsed, Io& io, const Command& command, int& status);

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
