/*
 * Turns the texts of two neighbouring control records into one fixed-column result line.
 * ComputeStakeLine splits both records, converts their fields with the small readers above it and
 * passes the numbers to EvaluateSegment, which places the stake. The mode then selects the
 * setting-out or the coordinate columns, each padded by AppendPadded. Nothing is kept between
 * calls, so a line depends on the arguments alone.
 */
#include "stakes/StakeLine.hpp"

#include <cmath>

#include "control/ControlRecord.hpp"
#include "geometry/AngleText.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double FULL_CIRCLE_DEGREES = 360.0;  ///< taken once off a large azimuth
constexpr int RADIANS_DECIMALS = 6;            ///< "%lf": the radians handed to angle text
constexpr int LENGTH_DECIMALS = 3;             ///< "%.3lf": chainages, coordinates, distances
constexpr int AZIMUTH_DECIMALS = 4;            ///< "%.4lf": the coordinate-mode azimuth

// PadRight onto the end of `line`, without a temporary.
void AppendPadded(std::string& line, std::string_view text, std::size_t width) {
  // Text wider than its column is kept whole and moves the later columns right. The size test also
  // keeps the unsigned subtraction from wrapping.
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
}

// The comparison is by bytes, here and in ReadLineType, so these literals must be compiled in the
// encoding of the record texts.
bool IsInfinity(std::string_view radius) {
  return radius == "∞" || radius == "-∞";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsLengthText(std::string_view text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // At least one digit must precede the point: "12.345" stops at i = 2 with size 6 and passes,
  // while "-.500" fails.
  return i > digits && text.size() == i + 4 && text[i] == '.' && IsDigit(text[i + 1]) &&
         IsDigit(text[i + 2]) && IsDigit(text[i + 3]);
}

LineTypeReading ReadLineType(std::string_view lineType) {
  if (lineType == "直线") return {Straight, "直线段"};
  if (lineType == "圆曲线") return {Circular, "圆曲段"};
  if (lineType == "缓和曲线") return {Transition, "缓曲段"};
  return {Straight, {}};
}

RadiusReading ReadTurningRadius(std::string_view radius) {
  if (radius == "∞") return {INFINITE_RADIUS, +1};
  if (radius == "-∞") return {INFINITE_RADIUS, -1};
  const double v = ScanDouble(radius);
  // The sign moves into turnSign: "-250" gives radius 250 and -1.
  if (v < 0) return {-v, -1};
  return {v, +1};
}

double ReadRadiusMagnitude(std::string_view radius) {
  if (IsInfinity(radius)) return INFINITE_RADIUS;
  return std::fabs(ScanDouble(radius));
}

// ComputeStakeLine does not call this test, so a caller that wants such records refused must ask
// first.
bool RecordNumbersReadable(std::string_view chainage, std::string_view radius,
                           std::string_view x, std::string_view y) {
  double value = 0.0;
  return ParseFiniteDouble(chainage, value) && ParseFiniteDouble(x, value) &&
         ParseFiniteDouble(y, value) && (IsInfinity(radius) || ParseFiniteDouble(radius, value));
}

std::string AzimuthColumnText(double azimuth) {
  double v = ScanDouble(RadiansTextToAngleText(FormatFixed(azimuth, RADIANS_DECIMALS)));
  const double magnitude = std::fabs(v);
  // The value is D.MMSS, so taking off whole degrees leaves minutes and seconds intact: 370.3015
  // becomes 10.3015. The factor v / magnitude restores the sign.
  if (magnitude >= FULL_CIRCLE_DEGREES) v = (magnitude - FULL_CIRCLE_DEGREES) * v / magnitude;
  char text[FIXED_TEXT_MAX + 1];
  // Four decimals can round the seconds up to 60: 12.29596 is written as 12.2960, which the carry
  // turns into 12.3000.
  return std::string(text, CarrySixtySeconds(text, WriteFixed(text, v, AZIMUTH_DECIMALS)));
}

std::string ComputeStakeLine(double chainage, std::string_view firstRecord,
                             std::string_view secondRecord, double offset, double deflection,
                             int mode, PlanePoint station, PlanePoint orientation,
                             std::string_view stationName, std::string_view orientationName,
                             AzimuthAlarm* alarm) {
  // Both records are read before anything is computed.
  const ControlRecord::Fields first = ControlRecord::split(firstRecord);
  const double k1 = ScanDouble(first.chainage);
  const LineTypeReading type = ReadLineType(first.lineType);
  const RadiusReading r1 = ReadTurningRadius(first.radius);
  const PlanePoint p1(ScanDouble(first.x), ScanDouble(first.y));

  const ControlRecord::Fields second = ControlRecord::split(secondRecord);
  const double k2 = ScanDouble(second.chainage);
  // The sign is dropped because the turn of the whole element comes from the first record.
  const double r2 = ReadRadiusMagnitude(second.radius);
  const PlanePoint p2(ScanDouble(second.x), ScanDouble(second.y));

  const StakePosition at = EvaluateSegment(type.code, r1.turnSign, k1, p1, r1.radius, k2, p2, r2,
                                           chainage, offset, deflection, alarm);

  std::string line;
  if (mode == SettingOut) {
    line.reserve(SETTING_OUT_LINE_SIZE);
    const PlanePoint stake(at.x, at.y);
    const double distance = station.distanceTo(stake);
    double angle = station.azimuthTo(stake, alarm) - station.azimuthTo(orientation, alarm);
    // The angle runs clockwise from the orientation to the stake; a stake at 0.5 with the
    // orientation at 6.0 gives -5.5, then about 0.783 radians.
    if (angle < 0) angle += PI + PI;
    AppendPadded(line, FormatFixed(chainage, LENGTH_DECIMALS), STAKE_CHAINAGE_WIDTH);
    AppendPadded(line, RadiansTextToAngleText(FormatFixed(angle, RADIANS_DECIMALS)), ANGLE_WIDTH);
    AppendPadded(line, FormatFixed(distance, LENGTH_DECIMALS), DISTANCE_WIDTH);
    AppendPadded(line, stationName, POINT_NAME_WIDTH);
    AppendPadded(line, orientationName, POINT_NAME_WIDTH);
    return line;
  }
  line.reserve(COORDINATE_LINE_SIZE);
  AppendPadded(line, FormatFixed(chainage, LENGTH_DECIMALS), STAKE_CHAINAGE_WIDTH);
  AppendPadded(line, FormatFixed(at.x, LENGTH_DECIMALS), STAKE_X_WIDTH);
  AppendPadded(line, FormatFixed(at.y, LENGTH_DECIMALS), STAKE_Y_WIDTH);
  AppendPadded(line, AzimuthColumnText(at.azimuth), AZIMUTH_WIDTH);
  AppendPadded(line, type.description, DESCRIPTION_WIDTH);
  return line;
}

}  // namespace kelvane
