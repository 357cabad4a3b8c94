#include <gtest/gtest.h>

#include <string>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "geometry/AngleText.hpp"

namespace kelvane {
namespace {

constexpr double RIGHT_ANGLE = 1.5707963267948966;  // the default deflection "90.0000"

struct RecordTexts {
  const char* chainage;
  const char* lineType;
  const char* radius;
  const char* x;
  const char* y;
};

std::string Record(const RecordTexts& r) {
  return ControlRecord::compose(r.chainage, r.lineType, r.radius, r.x, r.y);
}

class CountingAlarm : public AzimuthAlarm {
 public:
  void identicalPoints() override { ++count; }
  int count = 0;
};

// Straights, arcs turning either way, transitions entering and leaving (from and to a
// straight, and partial ones between two radii), each through both layouts. Reference lines:
// an independent double-precision evaluation of the same formulas in Python (same operation
// order, glibc libm), whose positions agree to 1e-6 with the hand-checked six-decimal values
// of these elements. Setting-out from station S1 (1000, 900) oriented on O1 (1100, 900).
TEST(StakeLine, WorkedElementsInBothLayouts) {
  struct Case {
    const char* name;
    RecordTexts first, second;
    double chainage, offset;
    const char* coordinateLine;
    const char* settingOutLine;
  } cases[] = {
      {"straight",
       {"0", "直线", "∞", "1000", "1000"},
       {"141.421", "终点", "∞", "1100", "1100"},
       50,
       0,
       "50.000      1035.355      1035.355    45.0000   直线段    ",
       "50.000      75.21403    139.897   S1        O1        "},
      {"straight offset",
       {"0", "直线", "∞", "1000", "1000"},
       {"141.421", "终点", "∞", "1100", "1100"},
       50,
       5,
       "50.000      1031.820      1038.891    45.0000   直线段    ",
       "50.000      77.05466    142.489   S1        O1        "},
      {"circular right",
       {"1000", "圆曲线", "500", "2000", "3000"},
       {"1200", "终点", "∞", "2194.709", "3039.470"},
       1100,
       0,
       "1100.000    2099.335      3009.967    11.2733   圆曲段    ",
       "1100.000    62.28466    2379.180  S1        O1        "},
      {"circular right offset",
       {"1000", "圆曲线", "500", "2000", "3000"},
       {"1200", "终点", "∞", "2194.709", "3039.470"},
       1100,
       5,
       "1100.000    2098.341      3014.867    11.2733   圆曲段    ",
       "1100.000    62.33186    2383.069  S1        O1        "},
      {"circular left",
       {"1000", "圆曲线", "-500", "2000", "3000"},
       {"1200", "终点", "-∞", "2194.709", "2960.530"},
       1100,
       0,
       "1100.000    2099.335      2990.033    -11.2734  圆曲段    ",
       "1100.000    62.15219    2361.520  S1        O1        "},
      {"circular left offset",
       {"1000", "圆曲线", "-500", "2000", "3000"},
       {"1200", "终点", "-∞", "2194.709", "2960.530"},
       1100,
       5,
       "1100.000    2100.328      2994.933    -11.2734  圆曲段    ",
       "1100.000    62.17242    2366.319  S1        O1        "},
      {"transition entering",
       {"0", "缓和曲线", "∞", "1000", "1000"},
       {"100", "终点", "500", "1099.900", "1003.331"},
       50,
       0,
       "50.000      1049.997      1000.417    1.2557    缓曲段    ",
       "50.000      63.31536    112.175   S1        O1        "},
      {"transition entering offset",
       {"0", "缓和曲线", "∞", "1000", "1000"},
       {"100", "终点", "500", "1099.900", "1003.331"},
       50,
       5,
       "50.000      1049.872      1005.415    1.2557    缓曲段    ",
       "50.000      64.40521    116.617   S1        O1        "},
      {"transition entering left",
       {"0", "缓和曲线", "-∞", "1000", "1000"},
       {"100", "终点", "-500", "1099.900", "996.669"},
       50,
       5,
       "50.000      1050.122      1004.582    358.3403  缓曲段    ",
       "50.000      64.23364    115.972   S1        O1        "},
      {"transition leaving",
       {"0", "缓和曲线", "500", "1000.100", "1003.331"},
       {"100", "终点", "∞", "1100", "1000"},
       50,
       5,
       "50.000      1050.128      1005.415    358.3403  缓曲段    ",
       "50.000      64.34029    116.727   S1        O1        "},
      {"transition leaving left",
       {"0", "缓和曲线", "-500", "1000.100", "996.669"},
       {"100", "终点", "∞", "1100", "1000"},
       50,
       0,
       "50.000      1050.003      999.583     1.2557    缓曲段    ",
       "50.000      63.20156    111.432   S1        O1        "},
      {"partial entering",
       {"0", "缓和曲线", "800", "1000", "1000"},
       {"100", "终点", "500", "1099.609", "1007.484"},
       30,
       0,
       "30.000      1029.992      1000.596    2.2030    缓曲段    ",
       "30.000      73.23542    104.972   S1        O1        "},
      {"partial leaving",
       {"0", "缓和曲线", "500", "1000.391", "1007.484"},
       {"100", "终点", "800", "1100", "1000"},
       30,
       0,
       "30.000      1030.120      1003.488    353.5603  缓曲段    ",
       "30.000      73.46212    107.782   S1        O1        "},
  };
  const PlanePoint station(1000, 900), orientation(1100, 900);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string first = Record(c.first), second = Record(c.second);
    CountingAlarm alarm;
    const std::string coordinate =
        ComputeStakeLine(c.chainage, first, second, c.offset, RIGHT_ANGLE, Coordinates, station,
                         orientation, "S1", "O1", &alarm);
    EXPECT_EQ(coordinate, c.coordinateLine);
    EXPECT_EQ(coordinate.size(), COORDINATE_LINE_SIZE);
    const std::string settingOut =
        ComputeStakeLine(c.chainage, first, second, c.offset, RIGHT_ANGLE, SettingOut, station,
                         orientation, "S1", "O1", &alarm);
    EXPECT_EQ(settingOut, c.settingOutLine);
    EXPECT_EQ(settingOut.size(), SETTING_OUT_LINE_SIZE);
    EXPECT_EQ(alarm.count, 0);
  }
}

TEST(StakeLine, RadiusReadings) {
  struct Case {
    const char* text;
    double radius;
    int turnSign;
    double magnitude;  // as the second record reads it
  } cases[] = {
      {"-300", 300, -1, 300},
      {"300", 300, +1, 300},
      {"∞", INFINITE_RADIUS, +1, INFINITE_RADIUS},
      {"-∞", INFINITE_RADIUS, -1, INFINITE_RADIUS},
      {"abc", 0, +1, 0},              // no number: 0, turning right
      {"-250.5x", 250.5, -1, 250.5},  // the leading number counts
      {"∞∞", 0, +1, 0},               // only the exact texts are infinite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RadiusReading r = ReadTurningRadius(c.text);
    EXPECT_EQ(r.radius, c.radius);
    EXPECT_EQ(r.turnSign, c.turnSign);
    EXPECT_EQ(ReadRadiusMagnitude(c.text), c.magnitude);
  }
}

TEST(StakeLine, LineTypeNeedsTheExactText) {
  struct Case {
    const char* text;
    int code;
    const char* description;
  } cases[] = {
      {"直线", Straight, "直线段"},
      {"圆曲线", Circular, "圆曲段"},
      {"缓和曲线", Transition, "缓曲段"},
      {"终点", Straight, ""},
      {" 直线", Straight, ""},
      {"直线x", Straight, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LineTypeReading r = ReadLineType(c.text);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.description, c.description);
  }
  // Through a record: the padding of the field is trimmed, a leading space is not, and the
  // description column is then all spaces.
  const std::string end = Record({"100", "终点", "∞", "1100", "1000"});
  EXPECT_EQ(ComputeStakeLine(50, Record({"0", "直线", "∞", "1000", "1000"}), end, 0, RIGHT_ANGLE,
                             Coordinates, {}, {}, "", ""),
            "50.000      1050.000      1000.000    0.0000    直线段    ");
  EXPECT_EQ(ComputeStakeLine(50, Record({"0", " 直线", "∞", "1000", "1000"}), end, 0, RIGHT_ANGLE,
                             Coordinates, {}, {}, "", ""),
            "50.000      1050.000      1000.000    0.0000              ");
}

// Reference: the angle-text conversion applied by hand to the six-decimal radians text,
// then "%.4lf" on the decimal form; where that shows 60 seconds, the minute carried.
TEST(StakeLine, AzimuthColumnReducesOnceAndCarriesSixtySeconds) {
  struct Case {
    double radians;
    const char* text;
  } cases[] = {
      {0.7853981633974483, "45.0000"},  // 44.59599: the tenths round into "60" seconds
      {0.183549, "10.3100"},            // 10.30596
      {0.907571, "52.0000"},            // 51.59599 carries into the degree
      {1.570796, "90.0000"},            // 89.59599: a road due east
      {0.183544, "10.3059"},            // 10.30594: rounds down, no carry
      {6.466445, "10.3000"},            // 370.30000 loses 360
      {6.283185, "0.0000"},             // 359.59599 rounds to the full circle
      {6.283186, "0.0000"},             // 360.00001 loses 360
      {-0.200003, "-11.2734"},          // negative, below 360: only its sign shows
      {-0.907570, "-52.0000"},          // the carry keeps the sign
      {-6.492625, "-12.0000"},          // -372.00000: 360 off the magnitude, sign kept
      {6.483188, "11.2733"},            // 371.27335: the subtraction lands just below .5
      {12.566370, "0.0000"},            // 719.59598 loses 360, then rounds to the full circle
      {17.453292, "640.0000"},          // 999.59598 loses 360 once, then carries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AzimuthColumnText(c.radians), c.text);
  }
}

// Every angle a six-decimal radians text can hand on within a turn, in both columns: the
// setting-out column (tenths of a second, the parts of its text) and the coordinate column
// (whole seconds; only tenths from 59.5 seconds up can round into a carry) never show 60
// minutes or 60 seconds.
TEST(StakeLine, NoAngleColumnShowsSixty) {
  int carried = 0;
  for (long k = 0; k <= 6283185; ++k) {
    const double radians = static_cast<double>(k) / 1e6;  // the value "%lf" text reads as
    const AngleTextParts parts = AngleTextPartsOf(radians);
    ASSERT_LT(parts.minutes, 60) << k;
    ASSERT_LT(parts.tenths, 600) << k;
    if (parts.tenths < 595) continue;
    const std::string column = AzimuthColumnText(radians);
    const std::size_t point = column.find('.');
    ASSERT_LT(std::stoi(column.substr(point + 1, 2)), 60) << column;
    ASSERT_LT(std::stoi(column.substr(point + 3, 2)), 60) << column;
    if (column.ends_with("0000")) ++carried;
  }
  EXPECT_GT(carried, 360);  // every whole degree at least once
}

TEST(StakeLine, ColumnsPadButNeverCut) {
  // A Y of exactly 12 bytes leaves no space before the azimuth column.
  const std::string full = ComputeStakeLine(0, Record({"0", "直线", "∞", "1000", "12345678.123"}),
                                            Record({"100", "终点", "∞", "1100", "12345678.123"}), 0,
                                            RIGHT_ANGLE, Coordinates, {}, {}, "", "");
  EXPECT_EQ(full, "0.000       1000.000      12345678.1230.0000    直线段    ");
  // A 16-byte X pushes every later column right; the line grows.
  const std::string wide = ComputeStakeLine(0, Record({"0", "直线", "∞", "123456789012", "0"}),
                                            Record({"100", "终点", "∞", "123456789112", "0"}), 0,
                                            RIGHT_ANGLE, Coordinates, {}, {}, "", "");
  EXPECT_EQ(wide, "0.000       123456789012.0000.000       0.0000    直线段    ");
  EXPECT_EQ(wide.size(), COORDINATE_LINE_SIZE + 2);
  // Names of 10 bytes (five Chinese characters) fill their columns exactly.
  const std::string named = ComputeStakeLine(
      0, Record({"0", "直线", "∞", "1000", "1000"}), Record({"100", "终点", "∞", "1100", "1000"}),
      0, RIGHT_ANGLE, SettingOut, {1000, 900}, {1100, 900}, "五个汉字名", "ABCDEFGHIJ");
  EXPECT_EQ(named, "0.000       89.59599    100.000   五个汉字名ABCDEFGHIJ");
}

TEST(StakeLine, ModeSelectsTheLayoutAndStationInputsOnlyMatterForSettingOut) {
  const std::string first = Record({"0", "直线", "∞", "1000", "1000"});
  const std::string second = Record({"100", "终点", "∞", "1100", "1000"});
  // Any mode but SettingOut is the coordinate line; a station on the stake is not read.
  const std::string coordinates =
      ComputeStakeLine(50, first, second, 0, RIGHT_ANGLE, Coordinates, {}, {}, "", "");
  CountingAlarm alarm;
  EXPECT_EQ(ComputeStakeLine(50, first, second, 0, RIGHT_ANGLE, 7, {1050, 1000}, {1100, 900}, "S",
                             "O", &alarm),
            coordinates);
  EXPECT_EQ(alarm.count, 0);
  // Due south of the station against an orientation due north: half a turn.
  EXPECT_EQ(ComputeStakeLine(50, first, second, 0, RIGHT_ANGLE, SettingOut, {1100, 1000},
                             {1200, 1000}, "S", "O", &alarm),
            "50.000      180.00000   50.000    S         O         ");
  // Orientation due west, stake due south: the difference is negative and gains a turn.
  EXPECT_EQ(ComputeStakeLine(50, first, second, 0, RIGHT_ANGLE, SettingOut, {1100, 1000},
                             {1100, 900}, "S", "O", &alarm),
            "50.000      270.00000   50.000    S         O         ");
  EXPECT_EQ(alarm.count, 0);
}

TEST(StakeLine, IdenticalPointsAlarmButStillGiveALine) {
  CountingAlarm alarm;
  const std::string point = Record({"0", "直线", "∞", "1000", "1000"});
  const std::string line = ComputeStakeLine(50, point, Record({"100", "终点", "∞", "1000", "1000"}),
                                            0, RIGHT_ANGLE, Coordinates, {}, {}, "", "", &alarm);
  EXPECT_EQ(alarm.count, 1);
  EXPECT_TRUE(line.starts_with("50.000      ")) << line;
  EXPECT_TRUE(line.ends_with("直线段    ")) << line;
  // A stake on the station point: its azimuth is the error value, the line is still built.
  alarm.count = 0;
  const std::string onStation =
      ComputeStakeLine(0, point, Record({"100", "终点", "∞", "1100", "1000"}), 0, RIGHT_ANGLE,
                       SettingOut, {1000, 1000}, {1100, 1000}, "S", "O", &alarm);
  EXPECT_EQ(alarm.count, 1);
  EXPECT_TRUE(onStation.starts_with("0.000       ")) << onStation;
  EXPECT_TRUE(onStation.ends_with("0.000     S         O         ")) << onStation;
}

}  // namespace
}  // namespace kelvane
