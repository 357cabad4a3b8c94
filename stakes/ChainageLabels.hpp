#pragma once
// The text of a stake's chainage column: "%.3lf" metres by default, or the stake's station.

#include <cstddef>
#include <string>

namespace kelvane {

class StationEquations;

/// Most bytes a chainage label writes.
inline constexpr std::size_t CHAINAGE_LABEL_MAX = 96;

/// Writes the chainage column of the result lines in place of "%.3lf" metres.
class ChainageLabels {
 public:
  virtual ~ChainageLabels() = default;
  /// Writes the text for the stake at `chainage` (metres along the road) at `out`, at most
  /// CHAINAGE_LABEL_MAX bytes, and returns the end.
  virtual char* write(char* out, double chainage) const = 0;
};

/// Station notation with three decimals: through the station equations when there are some
/// (a stake on an equation "K3+100.000=K3+080.000", a repeated station with its "#N"),
/// otherwise the chainage as a station, K12+345.678.
class StationLabels : public ChainageLabels {
 public:
  /// `equations` (may be null or empty) must outlive the labels.
  explicit StationLabels(const StationEquations* equations) : equations_(equations) {}
  char* write(char* out, double chainage) const override;
  /// The same text as a string.
  std::string text(double chainage) const;
  /// text() without the "B=A" form: on an equation its ahead station, "#N" where it repeats.
  std::string stationText(double chainage) const;

 private:
  const StationEquations* equations_;
};

}  // namespace kelvane
