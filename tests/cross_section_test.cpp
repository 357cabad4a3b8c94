/*
 * Checks how a cross-section text becomes a table of stations, how widths and slopes are
 * interpolated between them, and how an edge elevation follows from the centre's. Most tests parse
 * a short text through one helper and query the result by chainage. Others cover refused texts, a
 * write and read round trip, and the surface that joins the profile's centre elevation to the
 * cross fall. Slopes are percentages counted outward from the centre, and a negative offset means
 * the left side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "road/CrossSection.hpp"
#include "road/DesignSurface.hpp"

namespace kelvane {
namespace {

CrossSection Table(const char* text) {
  CrossSectionParse parse = ParseCrossSectionFile(text);
  // EXPECT is used because ASSERT only works in functions returning void. A refused text is
  // reported, and the test goes on with the table it got.
  EXPECT_EQ(parse.error, "");
  return parse.table;
}

TEST(CrossSection, WorkedExampleLinearAndCubic) {
  // -2 % to +6 % over 60 m; 15 m into it, half width 3.75 m, centre at 100.000.
  const CrossSection linear = Table("桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\n"
                                    "K0+100,3.75,3.75,-2,-2\n"
                                    "K0+160,3.75,3.75,6,-2,L\n");
  EXPECT_NEAR(linear.at(115).leftSlope, 0.0, 1e-12);
  EXPECT_NEAR(linear.elevationAt(115, -3.75, 100.0), 100.000, 5e-4);
  // The same change with tabs, no heading and plain chainages. At k = 0.25 the cubic weight is
  // 0.15625, so the slope is -0.75 % and the edge lies 3.75 × 0.0075 = 0.028 below 100.
  const CrossSection cubic = Table("100\t3.75\t3.75\t-2\t-2\n160\t3.75\t3.75\t6\t-2\tC\n");
  EXPECT_NEAR(cubic.at(115).leftSlope, -0.75, 1e-12);
  EXPECT_NEAR(cubic.elevationAt(115, -3.75, 100.0), 99.972, 5e-4);
  // The right side keeps its crown; the offset's side chooses the slope.
  EXPECT_NEAR(cubic.elevationAt(115, 3.75, 100.0), 100.0 - 0.075, 1e-12);
}

TEST(CrossSection, ExactAtStationsNearestOutsideAndWidening) {
  const CrossSection t = Table("0,3.5,3.5,-2,-2\n"
                               "40.1,3.5,4.3,4,-4\n"
                               "80.3,3.5,3.5,-2,-2,C\n");
  // Compared without a tolerance: at a station the stored values must come back unchanged. 40.1
  // has no exact binary form, so rounding in the interpolation would show here.
  const CrossSectionValues at = t.at(40.1);
  EXPECT_EQ(at.rightWidth, 4.3);
  EXPECT_EQ(at.leftSlope, 4.0);
  EXPECT_EQ(at.rightSlope, -4.0);
  EXPECT_EQ(t.at(-10).leftSlope, -2.0);
  EXPECT_EQ(t.at(1e6).rightWidth, 3.5);
  EXPECT_NEAR(t.at(20.05).rightWidth, 3.9, 1e-12);  // halfway on the linear widening
  // A curve turning right: the left side rises, the right side falls.
  EXPECT_GT(t.elevationAt(40.1, -3.5, 50), 50);
  EXPECT_LT(t.elevationAt(40.1, 4.3, 50), 50);
}

TEST(CrossSection, AHintGivesTheSameValuesInAnyOrder) {
  const CrossSection t = Table("0,3.5,3.5,-2,-2\n10,3.5,4,4,-4,C\n20,3.5,4,4,-4\n"
                               "30,3.5,3.5,-2,-2,C\n40,3.75,3.75,-3,-3\n");
  // The hint carries over from call to call. The chainages jump backwards, land on stations and
  // leave the table at both ends, so a hint left by an earlier query must not alter the result.
  std::size_t hint = 0;
  for (double c : {-5.0, 5.0, 12.5, 15.0, 20.0, 25.0, 3.0, 39.9, 40.0, 45.0, 10.0, 0.0, 31.0}) {
    const CrossSectionValues a = t.at(c, &hint);
    const CrossSectionValues b = t.at(c);
    EXPECT_EQ(a.leftWidth, b.leftWidth) << c;
    EXPECT_EQ(a.rightWidth, b.rightWidth) << c;
    EXPECT_EQ(a.leftSlope, b.leftSlope) << c;
    EXPECT_EQ(a.rightSlope, b.rightSlope) << c;
  }
  EXPECT_EQ(t.at(15.0, &hint).rightSlope, -4.0);  // the plateau between two stations
  EXPECT_EQ(t.at(5.0, &hint).leftSlope, 1.0);     // halfway through a cubic change: w = 0.5
}

TEST(CrossSection, RefusesBadFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"0,3,3,-2,-2\n10,3,3,-2\n", "横断面文件第2行无法识别!"},
      {"0,3,3,-2,-2\n# c\n0,3,3,-2,-2\n", "横断面文件第3行的桩号未大于第1行的桩号!"},
      {"0,3,-3,-2,-2\n", "横断面文件第1行的幅宽为负!"},
      {"0,3,3,-2,-2\n5,3,3,-21,-2\n", "横断面文件第2行的横坡超出±20%!"},
      {"0,3,3,-2,-2,X\n", "横断面文件第1行无法识别!"},
      {"0,3,3,nan,-2\n", "横断面文件第1行无法识别!"},
      {"header only\n", "横断面文件中没有断面!"},
      {"", "横断面文件中没有断面!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCrossSectionFile(c.text).error, c.error) << c.text;
  }
}

TEST(CrossSection, WritesWhatItReads) {
  const CrossSection t = Table("K0+000,3.5,3.5,-2,-2\nK0+040.5,3.5,4.25,4,-4,C\n");
  const std::string text = FormatCrossSectionFile(t);
  // The chainage keeps its spelling and the omitted transition of the first station is written out
  // as L.
  EXPECT_EQ(text,
            "桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\r\n"
            "K0+000,3.500000,3.500000,-2.000000,-2.000000,L\r\n"
            "K0+040.5,3.500000,4.250000,4.000000,-4.000000,C\r\n");
  const CrossSection back = Table(text.c_str());
  ASSERT_EQ(back.stations().size(), 2u);
  EXPECT_EQ(back.stations()[1].chainage, 40.5);
  EXPECT_EQ(back.stations()[1].transition, CrossFallTransition::Cubic);
}

TEST(DesignSurface, CentreElevationCarriedByTheCrossFallOfTheOffsetSide) {
  Profile profile;
  ASSERT_EQ(profile.assign({{0, 100, 0}, {200, 104, 0}}).message, "");
  // Halfway along, the left slope is (-2 + 4) / 2 = 1 % and the right one (-2 - 4) / 2 = -3 %, on
  // a centre elevation of 102.
  const CrossSection cross = Table("0,3.75,3.75,-2,-2\n200,3.75,3.75,4,-4\n");
  DesignElevation d;
  const DesignSurface centreOnly(&profile, nullptr);
  // Without a cross-section the offset is ignored: the centre elevation is returned, and atOffset
  // says so.
  ASSERT_TRUE(centreOnly.at(100, -3.75, d));
  EXPECT_NEAR(d.elevation, 102.0, 1e-12);
  EXPECT_FALSE(d.atOffset);
  const DesignSurface surface(&profile, &cross);
  ASSERT_TRUE(surface.at(100, -3.75, d));  // left: 1 % there
  EXPECT_NEAR(d.elevation, 102.0 + 3.75 * 0.01, 1e-12);
  EXPECT_TRUE(d.atOffset);
  ASSERT_TRUE(surface.at(100, 3.75, d));  // right: -3 %
  EXPECT_NEAR(d.elevation, 102.0 - 3.75 * 0.03, 1e-12);
  EXPECT_FALSE(surface.at(250, 0, d));  // beyond the profile: none, never extrapolated
  // The profile is indispensable: a cross-section alone has no elevation to start from.
  EXPECT_FALSE(DesignSurface(nullptr, &cross).at(100, 0, d));
}

}  // namespace
}  // namespace kelvane
