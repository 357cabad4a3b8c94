/*
 * Checks the text side of stations: reading them to metres, writing them with a fixed number of
 * decimals, and splitting text files into numbered data lines and fields. Most cases are tables of
 * literal inputs with exact expected results, so a changed rounding or a looser parser shows at
 * once.
 */
#include <gtest/gtest.h>

#include "road/Station.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

TEST(StationText, ReadsStationsAndPlainMetres) {
  struct Case {
    const char* text;
    double metres;
    const char* prefix;
    // True where the text had the kilometre "+" form, even without a prefix; plain metres such as
    // "+7" leave it false.
    bool notation;
  };
  const Case cases[] = {
      {"K5+030", 5030.0, "K", true},
      {"K5+030.250", 5030.25, "K", true},
      {" ZK12+005.5 ", 12005.5, "ZK", true},
      {"DK0+000", 0.0, "DK", true},
      {"K11+765.43", 11765.43, "K", true},
      {"-K0+012.000", -12.0, "K", true},
      {"5030.25", 5030.25, "", false},
      {"-1.5e2", -150.0, "", false},
      {"+7", 7.0, "", false},
      {"5+030", 5030.0, "", true},
  };
  for (const Case& c : cases) {
    StationValue v;
    ASSERT_TRUE(ParseStation(c.text, v)) << c.text;
    EXPECT_EQ(v.metres, c.metres) << c.text;
    EXPECT_EQ(v.prefix, c.prefix) << c.text;
    EXPECT_EQ(v.notation, c.notation) << c.text;
  }
  // The station is the double nearest to the same number typed in metres.
  double a = 0;
  ASSERT_TRUE(ParseStationMetres("K11+765.43", a));
  EXPECT_EQ(a, 11765.43);
}

TEST(StationText, RefusesMalformedStations) {
  for (const char* text : {"", "K", "K5", "K+030", "K5+", "K5+1000", "K5+03a", "K5+030.1.2",
                           "K5++030", "K5+.5", "1e999", "abc", "K-5+030"}) {
    StationValue v;
    EXPECT_FALSE(ParseStation(text, v)) << text;
  }
}

// Rounding comes before the split into kilometres, or 999.9996 would print as K0+1000.000. Exact
// halves go to the even digit: 5030.5 gives 030, but 999.5 gives 1000 and carries. A negative
// value that rounds to zero loses its sign.
TEST(StationText, WritesWithTheCarryIntoKilometres) {
  EXPECT_EQ(FormatStation(999.9996, 3), "K1+000.000");
  EXPECT_EQ(FormatStation(11765.43, 3), "K11+765.430");
  EXPECT_EQ(FormatStation(5030, 0), "K5+030");
  EXPECT_EQ(FormatStation(5030.5, 0), "K5+030");
  EXPECT_EQ(FormatStation(999.5, 0), "K1+000");
  EXPECT_EQ(FormatStation(-12, 3), "-K0+012.000");
  EXPECT_EQ(FormatStation(-0.0001, 3), "K0+000.000");
  EXPECT_EQ(FormatStation(12005.5, 1, "ZK"), "ZK12+005.5");
  EXPECT_EQ(FormatStation(7.25, 4), "K0+007.2500");
}

TEST(TextLines, SkipsCommentsAndBlanksAndSplitsFields) {
  const std::string text = "# head\r\n\r\n a, b ,c \n\tx\t y  z\nlast";
  const auto lines = DataLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[2].number, 5);
  const auto comma = SplitFields(lines[0].text);
  ASSERT_EQ(comma.size(), 3u);
  // Blanks around a comma-separated field are trimmed; without commas, a run of blanks or tabs is
  // one separator.
  EXPECT_EQ(comma[1], "b");
  const auto blanks = SplitFields(lines[1].text);
  ASSERT_EQ(blanks.size(), 3u);
  EXPECT_EQ(blanks[2], "z");
  // The literal is split because "a", "b" and "c" are hex digits and would be read as part of the
  // last escape.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" "abc"), "abc");
}

}  // namespace
}  // namespace kelvane
