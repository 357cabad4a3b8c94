/*
 * Checks the writers and readers of survey points against each other and against a second,
 * independent decoder. GSI text from FormatGsi or InstrumentFileFromResults goes through
 * ReadGsiByPositions, which knows only character positions, and in part through
 * ParseMeasuredPoints too; the comma separated forms are read by ParseMeasuredPoints alone. The
 * stake tests begin with the fixed-width rows of STAKE_ROWS, turn them into points with
 * StakeSurveyPoints and compare the exported files with those points. Throughout, x is the
 * northing (GSI word 82) and y the easting (word 81).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "exchange/PointList.hpp"
#include "exchange/StakeExport.hpp"
#include "exchange/SurveyPoints.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

/// A GSI reader by the format's fixed positions alone, apart from the program's reader:
/// a block is "*" (GSI-16) and words of 16 or 24 characters: word index (2), info (4), sign,
/// data (8 or 16), blank.
struct GsiPoint {
  // Data of word 11 without the padding zeros.
  std::string id;
  std::map<int, double> values;  ///< word index to metres
};

// Cuts the text at CR LF and each block into words of equal width, one point per block. Every
// block, the last included, has to end in CR LF, since pos steps over it by end + 2. Layout errors
// are reported with EXPECT, so the reading goes on and the caller's checks still run.
std::vector<GsiPoint> ReadGsiByPositions(const std::string& text) {
  std::vector<GsiPoint> points;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    std::string block = text.substr(pos, end - pos);
    pos = end + 2;
    const bool wide = !block.empty() && block[0] == '*';
    // With the star gone, the first word starts at position 0 in both sizes and the block length
    // is a multiple of the word.
    if (wide) block.erase(0, 1);
    const std::size_t word = wide ? 24 : 16;
    EXPECT_EQ(block.size() % word, 0u) << block;
    GsiPoint p;
    // The bound keeps substr to whole words; a rest shorter than a word has already failed the
    // check above.
    for (std::size_t w = 0; w + word <= block.size(); w += word) {
      const std::string item = block.substr(w, word);
      EXPECT_EQ(item.back(), ' ');
      const int wi = std::stoi(item.substr(0, 2));
      // Data begins at 7, after index, info and sign, and ends before the blank: 16 - 8 = 8
      // characters or 24 - 8 = 16.
      const std::string data = item.substr(7, word - 8);
      if (wi == 11) {
        // Names are filled with zeros on the left: "0012.500" gives "12.500". The name needs at
        // least one character other than 0, and zeros at its own start would be lost.
        p.id = data.substr(data.find_first_not_of('0'));
        continue;
      }
      // The last info character is the unit: 0 for millimetres, 6 for tenths of a millimetre. Any
      // other gives NAN, which fails every later comparison of the value.
      const double unit = item[5] == '0' ? 1e-3 : item[5] == '6' ? 1e-4 : NAN;
      // In millimetres, +00567250 becomes 567250 * 1e-3 = 567.25 m.
      p.values[wi] = (item[6] == '-' ? -1.0 : 1.0) * std::stod(data) * unit;
    }
    points.push_back(p);
  }
  return points;
}

// Sends two points through GSI-16 in both units and reads them back with both readers, then
// compares one GSI-8 line character by character.
TEST(SurveyPoints, GsiBlocksReadBackByPositionsInBothUnitsAndSizes) {
  // Name, x, y, whether there is a height, the height, description. The second point has negative
  // coordinates and no height.
  const std::vector<SurveyPoint> points = {
      {"K0A12", 3456120.123, 512340.456, true, 87.6543, ""},
      {"B7", -1234.5678, -0.0004, false, 0, ""},
  };
  for (GsiUnit unit : {GsiUnit::Millimetre, GsiUnit::TenthMillimetre}) {
    std::string text, error;
    ASSERT_TRUE(FormatGsi(points, GsiWordSize::Gsi16, unit, text, error)) << error;
    const auto read = ReadGsiByPositions(text);
    ASSERT_EQ(read.size(), 2u);
    // Half of the written unit, the most that rounding can move a value: 0.5 mm or 0.05 mm.
    const double tol = unit == GsiUnit::Millimetre ? 5e-4 : 5e-5;
    EXPECT_EQ(read[0].id, "K0A12");
    EXPECT_NEAR(read[0].values.at(81), 512340.456, tol);
    EXPECT_NEAR(read[0].values.at(82), 3456120.123, tol);
    EXPECT_NEAR(read[0].values.at(83), 87.6543, tol);
    EXPECT_NEAR(read[1].values.at(82), -1234.5678, tol);
    EXPECT_EQ(read[1].values.count(83), 0u);  // no height, no word 83
    // The program's own reader gives the same points back.
    const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Guess);
    // The reader was told to guess, so the format must be recognised from the content.
    ASSERT_EQ(back.format, PointsFormat::Gsi);
    ASSERT_EQ(back.points.size(), 2u);
    EXPECT_NEAR(back.points[0].x, 3456120.123, tol);
    EXPECT_TRUE(back.points[0].hasHeight);
    EXPECT_FALSE(back.points[1].hasHeight);
    EXPECT_EQ(back.points[1].name, "B7");
  }
  std::string text, error;
  ASSERT_TRUE(FormatGsi({{"12.500", 1234.5, 567.25, true, 10, ""}}, GsiWordSize::Gsi8,
                        GsiUnit::Millimetre, text, error));
  // Each value is filled with zeros to eight characters: 1234.5 m is 1234500 mm, hence 01234500 in
  // word 82. The easting, word 81, comes before it although y follows x in the point.
  EXPECT_EQ(text, "110001+0012.500 81..10+00567250 82..10+01234500 83..10+00010000 \r\n");
  const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Gsi);
  ASSERT_EQ(back.points.size(), 1u);
  EXPECT_EQ(back.points[0].name, "12.500");
}

// Four refusals with a different cause each: a coordinate too long, a name too long, a name
// outside ASCII and a value that is no number. The same text variable goes through all four, so
// its "old" at the end shows that no failure wrote to it.
TEST(SurveyPoints, GsiRefusesWhatDoesNotFitAndLeavesTheOutputAlone) {
  std::string text = "old", error;
  // Grid coordinates of 7 digits need 10 digits in millimetres: GSI-8 holds 8.
  EXPECT_FALSE(FormatGsi({{"P1", 3456120.123, 512340.0, false, 0, ""}}, GsiWordSize::Gsi8,
                         GsiUnit::Millimetre, text, error));
  EXPECT_NE(error.find("P1"), std::string::npos);
  EXPECT_EQ(text, "old");
  // Nine characters for a field of eight; the coordinates 1 and 2 would fit, so the name alone is
  // the cause.
  EXPECT_FALSE(FormatGsi({{"123456789", 1, 2, false, 0, ""}}, GsiWordSize::Gsi8,
                         GsiUnit::Millimetre, text, error));
  // The name is short enough for 16 characters, so its length is not what is refused.
  EXPECT_FALSE(FormatGsi({{"中桩", 1, 2, false, 0, ""}}, GsiWordSize::Gsi16,
                         GsiUnit::Millimetre, text, error));
  EXPECT_FALSE(FormatGsi({{"P", NAN, 2, false, 0, ""}}, GsiWordSize::Gsi16,
                         GsiUnit::Millimetre, text, error));
  EXPECT_EQ(text, "old");
}

TEST(SurveyPoints, PnezdAndPointListRoundTripsThroughTheReader) {
  // The fixed seed gives the same points in every run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1e6, 4e6);
  std::vector<SurveyPoint> points;
  for (int i = 0; i < 200; ++i) {
    // P0, P3, P6 and so on have no height. They still carry a random number in the height field,
    // so the writer has to go by the flag.
    points.push_back({"P" + FormatInt(i), u(rng), u(rng), i % 3 != 0, u(rng) / 1e4, "直线段"});
  }
  const MeasuredPoints back = ParseMeasuredPoints(FormatPnezd(points), PointsFormat::Guess);
  EXPECT_EQ(back.format, PointsFormat::Pnezd);
  ASSERT_EQ(back.points.size(), points.size());
  EXPECT_TRUE(back.badLines.empty());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, points[i].name);
    // PNEZD is written with three decimals, so a value may move by half a millimetre.
    EXPECT_NEAR(back.points[i].x, points[i].x, 5e-4);
    EXPECT_NEAR(back.points[i].y, points[i].y, 5e-4);
    EXPECT_EQ(back.points[i].hasHeight, points[i].hasHeight);
    if (points[i].hasHeight) {
      EXPECT_NEAR(back.points[i].height, points[i].height, 5e-4);
    }
  }
  // The point list has the easting first.
  const MeasuredPoints list =
      ParseMeasuredPoints("100.000,,512340.100,3456120.200,87.500\r\n"
                          "110.000,,512341.000,3456121.000,\r\n",
                          PointsFormat::Guess);
  EXPECT_EQ(list.format, PointsFormat::PointList);
  ASSERT_EQ(list.points.size(), 2u);
  // The fourth column becomes x and the third y. Exact comparison is right here, as the text and
  // the literal are the same decimal number.
  EXPECT_EQ(list.points[0].x, 3456120.2);
  EXPECT_EQ(list.points[0].y, 512340.1);
  EXPECT_EQ(list.points[0].height, 87.5);
  EXPECT_FALSE(list.points[1].hasHeight);
}

TEST(SurveyPoints, DamagedLinesAreNamedAndTheRestReads) {
  const MeasuredPoints nxy =
      ParseMeasuredPoints("# measured\nA, 10, 20, 3.5\nB 11 21\nC, x, 1\nD,1,2,3,4,5\n",
                          PointsFormat::Guess);
  EXPECT_EQ(nxy.format, PointsFormat::NameXY);
  ASSERT_EQ(nxy.points.size(), 2u);
  EXPECT_EQ(nxy.points[0].height, 3.5);
  EXPECT_FALSE(nxy.points[1].hasHeight);
  EXPECT_EQ(nxy.badLines, (std::vector<int>{4, 5}));
  const MeasuredPoints gsi = ParseMeasuredPoints(
      "*110001+0000000000000001 81..10+0000000000001000 82..10+0000000000002000 \n"
      "*110002+0000000000000002 81..1X+0000000000001000 82..10+0000000000002000 \n"
      "*110003+0000000000000003 82..10+0000000000002000 \n"
      "*110004+0000000000000004 81..10+0000000000001000 82..10+0000000000002000 \n",
      PointsFormat::Guess);
  // The second block has an X in place of the unit digit and the third has no word 81, so blocks 1
  // and 4 remain.
  ASSERT_EQ(gsi.points.size(), 2u);
  EXPECT_EQ(gsi.points[1].name, "4");
  EXPECT_EQ(gsi.points[0].y, 1.0);
  EXPECT_EQ(gsi.badLines, (std::vector<int>{2, 3}));
}

// Coordinate result rows: with the design elevation column, outside the profile (the column
// blank), negative coordinates, and one whose X overflowed its column.
const std::vector<std::string> STAKE_ROWS = {
    "100.000     -3456.789     -12.500     52.0000   直线段    87.654    ",
    "200.000     1234.500      567.250     52.0000   圆曲段              ",
    "12345.678   123456789012.345512340.000  52.0000   缓曲段    ",
};

// Names and coordinates must agree between StakeSurveyPoints and ResultPoints, so that a stake has
// one name in every export. After that the values of the rows are checked one by one.
TEST(StakeExport, StakesReadAsThePointListNamesThemWithHeightsWhereTheRowsHaveThem) {
  const std::vector<SurveyPoint> points = StakeSurveyPoints(STAKE_ROWS);
  ASSERT_EQ(points.size(), 3u);
  const std::vector<ResultPoint> list = ResultPoints(STAKE_ROWS);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].name, ResultPointName(list[i]));
    EXPECT_EQ(points[i].x, list[i].x);
    EXPECT_EQ(points[i].y, list[i].y);
  }
  EXPECT_EQ(points[0].name, "100.000");
  EXPECT_EQ(points[0].x, -3456.789);
  EXPECT_TRUE(points[0].hasHeight);
  EXPECT_EQ(points[0].height, 87.654);
  // A blank elevation column means no height, not a height of 0.
  EXPECT_FALSE(points[1].hasHeight);
  // This X has 16 characters and leaves no blank before Y. The reader has to split
  // "123456789012.345512340.000" after the third decimal.
  EXPECT_EQ(points[2].x, 123456789012.345);
  EXPECT_EQ(points[2].y, 512340.0);
  EXPECT_EQ(points[0].description, "直线段");
  EXPECT_EQ(points[2].description, "缓曲段");
  EXPECT_EQ(RowDescription("0.000       1.000         2.000       0.0000              "), "");
}

// Runs both word sizes with both units, then checks that a single stake that does not fit refuses
// the whole file.
TEST(StakeExport, GsiFilesOfStakesReadBackByPositions) {
  struct Case {
    InstrumentForm form;
    GsiUnit unit;
    std::size_t rows;  // GSI-8 cannot hold the overflowed X
  } cases[] = {
      {InstrumentForm::Gsi16, GsiUnit::Millimetre, 3},
      {InstrumentForm::Gsi16, GsiUnit::TenthMillimetre, 3},
      {InstrumentForm::Gsi8, GsiUnit::Millimetre, 2},
      {InstrumentForm::Gsi8, GsiUnit::TenthMillimetre, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.form) * 10 + static_cast<int>(c.unit));
    // The row with the overflowed X is the last one, so a smaller count leaves it out.
    const std::vector<std::string> rows(STAKE_ROWS.begin(), STAKE_ROWS.begin() + c.rows);
    std::string text, error;
    ASSERT_TRUE(InstrumentFileFromResults(rows, c.form, c.unit, text, error)) << error;
    const std::vector<GsiPoint> read = ReadGsiByPositions(text);
    const std::vector<SurveyPoint> points = StakeSurveyPoints(rows);
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(read[i].id, points[i].name);
      // The decoder multiplies by the unit, which can change the last bits of a double; this
      // comparison allows for that, while an exact one might fail. The rows have three decimals,
      // so neither unit loses a digit.
      EXPECT_DOUBLE_EQ(read[i].values.at(81), points[i].y);
      EXPECT_DOUBLE_EQ(read[i].values.at(82), points[i].x);
      EXPECT_EQ(read[i].values.count(83), points[i].hasHeight ? 1u : 0u);
      if (points[i].hasHeight) {
        EXPECT_DOUBLE_EQ(read[i].values.at(83), points[i].height);
      }
    }
    EXPECT_EQ(text.front() == '*', c.form == InstrumentForm::Gsi16);
  }
  std::string text = "old", error;
  EXPECT_FALSE(
      InstrumentFileFromResults(STAKE_ROWS, InstrumentForm::Gsi8, GsiUnit::Millimetre, text, error));
  // The message names the stake by its chainage.
  EXPECT_NE(error.find("12345.678"), std::string::npos);
  EXPECT_EQ(text, "old");
}

TEST(StakeExport, PnezdAndPointListOfStakesRoundTripThroughTheReader) {
  const std::vector<SurveyPoint> points = StakeSurveyPoints(STAKE_ROWS);
  std::string pnezd, error;
  ASSERT_TRUE(
      InstrumentFileFromResults(STAKE_ROWS, InstrumentForm::Pnezd, GsiUnit::Millimetre, pnezd, error));
  // The rows are GBK, but the description in a PNEZD file is UTF-8. The northing comes before the
  // easting.
  EXPECT_EQ(pnezd.substr(0, pnezd.find("\r\n")), "100.000,-3456.789,-12.500,87.654," + GbkToUtf8("直线段"));
  const struct {
    std::string bytes;
    PointsFormat format;
  } files[] = {{pnezd, PointsFormat::Pnezd}, {PointListFromResults(STAKE_ROWS), PointsFormat::PointList}};
  for (const auto& file : files) {
    const MeasuredPoints back = ParseMeasuredPoints(file.bytes, PointsFormat::Guess);
    EXPECT_EQ(back.format, file.format);
    EXPECT_TRUE(back.badLines.empty());
    ASSERT_EQ(back.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(back.points[i].name, points[i].name);
      // Rows and files both have three decimals, so nothing is rounded and the values must be
      // equal to the last bit.
      EXPECT_EQ(back.points[i].x, points[i].x);
      EXPECT_EQ(back.points[i].y, points[i].y);
      EXPECT_EQ(back.points[i].hasHeight, points[i].hasHeight);
      // Compared without a look at hasHeight: a point without a height must hold the same filler
      // value on both sides.
      EXPECT_EQ(back.points[i].height, points[i].height);
    }
  }
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// A first column such as K0+100.000 or K1+020#2 is kept as the stake's name; one with other
// characters is not.
TEST(StakeExport, OnlyStationTextsNameAStakeByItsLabel) {
  const std::vector<ResultPoint> points =
      ResultPoints({"K0+100.000  3456120.000   512340.000  ", "H],x 1 2", "K1+020#2 1 2"});
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(ResultPointName(points[0]), "K0+100.000");
  EXPECT_EQ(points[1].label, "");  // a comma is no station character: named by its chainage
  EXPECT_EQ(ResultPointName(points[2]), "K1+020#2");
  // Every PNEZD line of such rows reads back.
  std::string pnezd, error;
  // The comma of "H],x" would add a field to the PNEZD line if it were written as the name.
  ASSERT_TRUE(InstrumentFileFromResults({"H],x 1 2"}, InstrumentForm::Pnezd,
                                        GsiUnit::Millimetre, pnezd, error));
  EXPECT_TRUE(ParseMeasuredPoints(pnezd, PointsFormat::Pnezd).badLines.empty()) << pnezd;
}

}  // namespace
}  // namespace kelvane
