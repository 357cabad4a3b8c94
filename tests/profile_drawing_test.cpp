// The profile view's drawing model: axis ticks and station labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "view/ProfileDrawing.hpp"

namespace kelvane {
namespace {

// Checks where the profile view puts its axis ticks and what text it gives them and the PVIs.
// AxisTicks yields plain multiples of a step; ChainageAxisTicks does the same in stations, stretch
// by stretch between station equations, and returns each tick with its length along the road and
// its label. Positions stay lengths throughout, and the equations change only the round values
// chosen and the text. The tests with equations share the two breaks built by Chains.
TEST(ProfileDrawing, AxisTicksAreMultiplesOfTheStepWithoutNegativeZero) {
  struct Case {
    double low, high, step;
    std::vector<double> ticks;
  };
  // Ticks are the multiples of the step within the range, ends included: -0.25 to 0.75 by 0.1 runs
  // from -0.2 to 0.7. A range without a multiple, a zero step or an excessive count gives an empty
  // list.
  const Case cases[] = {
      {-20, 260, 50, {0, 50, 100, 150, 200, 250}},  // ceil(-0.4) is -0
      {-0.25,
       0.75,
       0.1,
       {-0.2, -0.1, 0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001,
        0.7000000000000001}},
      {100, 100, 10, {100}},
      {101, 109, 10, {}},
      {0, 1, 0, {}},
      {0, 1e300, 1, {}},  // far too many to draw
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = AxisTicks(c.low, c.high, c.step);
    EXPECT_EQ(ticks, c.ticks) << c.low << " " << c.high << " " << c.step;
    // -0.0 == 0.0 holds, so the comparison above cannot tell a negative zero; the sign bit can.
    for (const double t : ticks) EXPECT_FALSE(t == 0 && std::signbit(t)) << c.low;
  }
  // A running sum from -1 at 0.2 would give 1.1e-16 and -5.5e-17 beside zero.
  for (const double t : AxisTicks(-1.0, 1.0, 0.2)) EXPECT_NE(FormatFixed(t, 1), "-0.0") << t;
}

// A long chain of 20 m at length 1000 (K1+000 = K0+980) and a short chain of 100 m at length
// 1520 (K1+500 = K1+600).
StationEquations Chains() {
  StationEquations equations;
  std::string why;
  // Each pair is the station before and after the break. Past the first, station = length - 20, so
  // 1500 is reached at length 1520; past the second, station = length + 80.
  EXPECT_TRUE(equations.assign({{1000, 980, "K", "K", 0}, {1500, 1600, "K", "K", 0}}, why)) << why;
  return equations;
}

TEST(ProfileDrawing, ChainageTicksStandAtRoundStationsOfEachStretch) {
  const StationEquations none;
  // Without equations: AxisTicks in station notation, as before.
  std::vector<ProfileAxisTick> plain = ChainageAxisTicks(-20, 260, 50, 0, none);
  ASSERT_EQ(plain.size(), 6u);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(plain[i].chainage, AxisTicks(-20, 260, 50)[i]);
    EXPECT_EQ(plain[i].label, FormatStation(plain[i].chainage, 0));
  }

  const StationEquations equations = Chains();
  struct Tick {
    double chainage;
    const char* label;
  };
  // Station K1+000 ends the first stretch at length 1000 and comes again at 1020, hence #2. From
  // there ticks stand at station + 20, up to K1+450 at 1470; length 1520 then takes the new
  // station K1+600, and the rest stand at station - 80.
  const std::vector<Tick> expected{
      {900, "K0+900"},    {950, "K0+950"},  // K0+975 and on are left to the next stretch
      {1020, "K1+000#2"}, {1070, "K1+050"}, {1120, "K1+100"}, {1170, "K1+150"},
      {1220, "K1+200"},   {1270, "K1+250"}, {1320, "K1+300"}, {1370, "K1+350"},
      {1420, "K1+400"},   {1470, "K1+450"}, {1520, "K1+600"}, {1570, "K1+650"},
      {1620, "K1+700"},   {1670, "K1+750"}};
  const std::vector<ProfileAxisTick> ticks = ChainageAxisTicks(900, 1700, 50, 0, equations);
  ASSERT_EQ(ticks.size(), expected.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].chainage, expected[i].chainage) << i;
    EXPECT_EQ(ticks[i].label, expected[i].label) << i;
    double length = 0;
    std::string why;
    // A label has to lead back to exactly its own tick, so a station that occurs twice cannot go
    // without its occurrence number.
    EXPECT_TRUE(equations.parseLength(ticks[i].label, length, why)) << ticks[i].label << why;
    EXPECT_EQ(length, ticks[i].chainage) << ticks[i].label;
  }
  // A view wholly inside one stretch, and one with nothing to show.
  const std::vector<ProfileAxisTick> inside = ChainageAxisTicks(1001, 1030, 10, 0, equations);
  // Lengths 1001 to 1030 are stations 981 to 1010 here, which leaves 990, 1000 and 1010. K0+990
  // already occurred at length 990, so this one is #2.
  ASSERT_EQ(inside.size(), 3u);
  EXPECT_EQ(inside[0].label, "K0+990#2");
  EXPECT_EQ(inside[2].label, "K1+010");
  EXPECT_TRUE(ChainageAxisTicks(1700, 900, 50, 0, equations).empty());
  // The list stays bounded even when the range holds far more multiples than could be drawn.
  EXPECT_TRUE(ChainageAxisTicks(0, 1e300, 1, 0, equations).size() <= 10001u);
}

TEST(ProfileDrawing, PviLabelsAndPointerTextGiveStationsThroughTheEquations) {
  ProfileViewData data;
  data.pvis = {{990, 100}, {1200, 102}, {1600, 101}};
  const ProfileDrawing plain = MakeProfileDrawing(data);
  ASSERT_EQ(plain.pvis.size(), 3u);
  EXPECT_EQ(plain.pvis[0].lines[0], "K0+990.000");
  EXPECT_EQ(plain.pvis[2].lines[0], "K1+600.000");
  data.equations = Chains();
  const ProfileDrawing drawing = MakeProfileDrawing(data);
  ASSERT_EQ(drawing.pvis.size(), 3u);
  // Station 990 occurs at lengths 990 and 1010, and this is the first. The other two PVIs are
  // unique: 1200 - 20 = 1180 and 1600 + 80 = 1680.
  EXPECT_EQ(drawing.pvis[0].lines[0], "K0+990.000#1");
  EXPECT_EQ(drawing.pvis[1].lines[0], "K1+180.000");
  EXPECT_EQ(drawing.pvis[2].lines[0], "K1+680.000");
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t k = 1; k < plain.pvis[i].lines.size(); ++k)
      EXPECT_EQ(drawing.pvis[i].lines[k], plain.pvis[i].lines[k]);
  EXPECT_EQ(ProfileStationText(StationEquations(), 1234.5678, 3), "K1+234.568");
  EXPECT_EQ(ProfileStationText(data.equations, 1010, 3), "K0+990.000#2");
  // The break itself counts to the stretch after it: length 1000 reads K0+980, second occurrence,
  // not K1+000.
  EXPECT_EQ(ProfileStationText(data.equations, 1000, 3), "K0+980.000#2");
}

}  // namespace
}  // namespace kelvane
