/*
 * Formats a chainage as station text with three decimals, through the equations when a non-empty
 * set is present and FormatStation otherwise; write() copies the result of text() into the
 * caller's buffer.
 */
#include "stakes/ChainageLabels.hpp"

#include <cstring>

#include "road/Station.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {
namespace {

constexpr int LABEL_DECIMALS = 3;

}  // namespace

std::string StationLabels::text(double chainage) const {
  if (equations_ && !equations_->empty()) return equations_->format(chainage, LABEL_DECIMALS);
  return FormatStation(chainage, LABEL_DECIMALS);
}

std::string StationLabels::stationText(double chainage) const {
  if (equations_ && !equations_->empty())
    return equations_->formatStation(chainage, LABEL_DECIMALS);
  return FormatStation(chainage, LABEL_DECIMALS);
}

char* StationLabels::write(char* out, double chainage) const {
  const std::string label = text(chainage);
  // A longer label is cut at the limit; no terminating zero is written.
  const std::size_t size = label.size() < CHAINAGE_LABEL_MAX ? label.size() : CHAINAGE_LABEL_MAX;
  std::memcpy(out, label.data(), size);
  return out + size;
}

}  // namespace kelvane
