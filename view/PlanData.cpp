#include "view/PlanData.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "geometry/AngleText.hpp"
#include "road/Station.hpp"
#include "stakes/ChainageLabels.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

/// The column at [offset, offset + width) of a line; shorter or empty where the line ends.
std::string_view Column(std::string_view line, std::size_t offset, std::size_t width) {
  if (offset >= line.size()) return {};
  return line.substr(offset, width);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The leading number of a column as ScanLeadingDouble reads it. A column that starts with
/// a decimal number (as "%.3lf" writes one) is read by from_chars, which rounds the same way
/// and is several times faster; anything else goes to ScanLeadingDouble.
bool ColumnNumber(std::string_view text, double& value) {
  const std::size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
  if (digit < text.size() && IsDigit(text[digit])) {
    double v = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (error == std::errc() && (end == text.data() + text.size() || *end == ' ')) {
      value = v;
      return true;
    }
  }
  return ScanLeadingDouble(text, value);
}

/// The column's number, 0 when none stands there (as ScanDouble).
double ColumnNumber(std::string_view text) {
  double value = 0.0;
  return ColumnNumber(text, value) ? value : 0.0;
}

}  // namespace

bool ReadPlanStake(std::string_view line, int resultMode, const PlanStation& station,
                   PlanStake& stake) {
  double chainage = 0.0;
  std::size_t shift = 0;  // bytes a wide station label moved the columns after it
  if (LooksLikeStation(line)) {
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t end = std::min(line.find(' ', start), line.size());
    const std::string_view label = line.substr(start, end - start);
    if (!ParseStationMetres(label.substr(0, label.find_first_of("=#")), chainage)) return false;
    if (end >= STAKE_CHAINAGE_WIDTH) shift = end + 1 - STAKE_CHAINAGE_WIDTH;
  } else if (!ColumnNumber(Column(line, 0, STAKE_CHAINAGE_WIDTH), chainage)) {
    return false;
  }
  stake.chainage = chainage;
  if (resultMode != SettingOut) {
    stake.x = ColumnNumber(Column(line, STAKE_X_OFFSET + shift, STAKE_X_WIDTH));
    stake.y = ColumnNumber(Column(line, STAKE_Y_OFFSET + shift, STAKE_Y_WIDTH));
    return true;
  }
  const std::string_view angleText = Column(line, STAKE_CHAINAGE_WIDTH + shift, ANGLE_WIDTH);
  const double angle = ScanDouble(AngleTextToRadiansText(angleText));
  const double distance =
      ScanDouble(Column(line, STAKE_CHAINAGE_WIDTH + shift + ANGLE_WIDTH, DISTANCE_WIDTH));
  const double direction = station.station.azimuthTo(station.orientation) + angle;
  stake.x = station.station.x + distance * std::cos(direction);
  stake.y = station.station.y + distance * std::sin(direction);
  return true;
}

std::string PlanChainageText(const PlanData& data, double chainage) {
  if (!data.stationNotation) return FormatFixed(chainage, 3);
  return StationLabels(&data.equations).text(chainage);
}

std::string PlanStakeLabel(const PlanData& data, std::size_t i) {
  if (i < data.stakeLabels.size()) return data.stakeLabels[i];
  return FormatFixed(data.stakes[i].chainage, 3);
}

}  // namespace kelvane
