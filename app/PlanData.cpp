/*
 * Turns one line of a stake result list back into a plan point: coordinates are taken as they
 * stand, while a setting-out line's angle and distance are worked out from the instrument station.
 */
#include "app/PlanData.hpp"

#include <cmath>

#include "geometry/AngleText.hpp"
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

}  // namespace

bool ReadPlanStake(std::string_view line, int resultMode, const PlanStation& station,
                   PlanStake& stake) {
  double chainage = 0.0;
  // Refused before stake is written, so a failed line leaves the caller's value as it was.
  if (!ScanLeadingDouble(Column(line, 0, STAKE_CHAINAGE_WIDTH), chainage)) return false;
  stake.chainage = chainage;
  if (resultMode != SettingOut) {
    stake.x = ScanDouble(Column(line, STAKE_X_OFFSET, STAKE_X_WIDTH));
    stake.y = ScanDouble(Column(line, STAKE_Y_OFFSET, STAKE_Y_WIDTH));
    return true;
  }
  const std::string_view angleText = Column(line, STAKE_CHAINAGE_WIDTH, ANGLE_WIDTH);
  const double angle = ScanDouble(AngleTextToRadiansText(angleText));
  const double distance =
      ScanDouble(Column(line, STAKE_CHAINAGE_WIDTH + ANGLE_WIDTH, DISTANCE_WIDTH));
  // The angle counts from the line station to orientation. With that azimuth 0, an angle of 90°
  // and distance 10, the point lies at x + 0, y + 10.
  const double direction = station.station.azimuthTo(station.orientation) + angle;
  stake.x = station.station.x + distance * std::cos(direction);
  stake.y = station.station.y + distance * std::sin(direction);
  return true;
}

}  // namespace kelvane
