#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "exchange/SurveyPoints.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

/// A GSI reader by the format's fixed positions alone, apart from the program's reader:
/// a block is "*" (GSI-16) and words of 16 or 24 characters: word index (2), info (4), sign,
/// data (8 or 16), blank.
struct GsiPoint {
  std::string id;
  std::map<int, double> values;  ///< word index to metres
};

std::vector<GsiPoint> ReadGsiByPositions(const std::string& text) {
  std::vector<GsiPoint> points;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    std::string block = text.substr(pos, end - pos);
    pos = end + 2;
    const bool wide = !block.empty() && block[0] == '*';
    if (wide) block.erase(0, 1);
    const std::size_t word = wide ? 24 : 16;
    EXPECT_EQ(block.size() % word, 0u) << block;
    GsiPoint p;
    for (std::size_t w = 0; w + word <= block.size(); w += word) {
      const std::string item = block.substr(w, word);
      EXPECT_EQ(item.back(), ' ');
      const int wi = std::stoi(item.substr(0, 2));
      const std::string data = item.substr(7, word - 8);
      if (wi == 11) {
        p.id = data.substr(data.find_first_not_of('0'));
        continue;
      }
      const double unit = item[5] == '0' ? 1e-3 : item[5] == '6' ? 1e-4 : NAN;
      p.values[wi] = (item[6] == '-' ? -1.0 : 1.0) * std::stod(data) * unit;
    }
    points.push_back(p);
  }
  return points;
}

TEST(SurveyPoints, GsiBlocksReadBackByPositionsInBothUnitsAndSizes) {
  const std::vector<SurveyPoint> points = {
      {"K0A12", 3456120.123, 512340.456, true, 87.6543, ""},
      {"B7", -1234.5678, -0.0004, false, 0, ""},
  };
  for (GsiUnit unit : {GsiUnit::Millimetre, GsiUnit::TenthMillimetre}) {
    std::string text, error;
    ASSERT_TRUE(FormatGsi(points, GsiWordSize::Gsi16, unit, text, error)) << error;
    const auto read = ReadGsiByPositions(text);
    ASSERT_EQ(read.size(), 2u);
    const double tol = unit == GsiUnit::Millimetre ? 5e-4 : 5e-5;
    EXPECT_EQ(read[0].id, "K0A12");
    EXPECT_NEAR(read[0].values.at(81), 512340.456, tol);
    EXPECT_NEAR(read[0].values.at(82), 3456120.123, tol);
    EXPECT_NEAR(read[0].values.at(83), 87.6543, tol);
    EXPECT_NEAR(read[1].values.at(82), -1234.5678, tol);
    EXPECT_EQ(read[1].values.count(83), 0u);  // no height, no word 83
    // The program's own reader gives the same points back.
    const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Guess);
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
  EXPECT_EQ(text, "110001+0012.500 81..10+00567250 82..10+01234500 83..10+00010000 \r\n");
  const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Gsi);
  ASSERT_EQ(back.points.size(), 1u);
  EXPECT_EQ(back.points[0].name, "12.500");
}

TEST(SurveyPoints, GsiRefusesWhatDoesNotFitAndLeavesTheOutputAlone) {
  std::string text = "old", error;
  // Grid coordinates of 7 digits need 10 digits in millimetres: GSI-8 holds 8.
  EXPECT_FALSE(FormatGsi({{"P1", 3456120.123, 512340.0, false, 0, ""}}, GsiWordSize::Gsi8,
                         GsiUnit::Millimetre, text, error));
  EXPECT_NE(error.find("P1"), std::string::npos);
  EXPECT_EQ(text, "old");
  EXPECT_FALSE(FormatGsi({{"123456789", 1, 2, false, 0, ""}}, GsiWordSize::Gsi8,
                         GsiUnit::Millimetre, text, error));
  EXPECT_FALSE(FormatGsi({{"中桩", 1, 2, false, 0, ""}}, GsiWordSize::Gsi16,
                         GsiUnit::Millimetre, text, error));
  EXPECT_FALSE(FormatGsi({{"P", NAN, 2, false, 0, ""}}, GsiWordSize::Gsi16,
                         GsiUnit::Millimetre, text, error));
  EXPECT_EQ(text, "old");
}

TEST(SurveyPoints, PnezdAndPointListRoundTripsThroughTheReader) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1e6, 4e6);
  std::vector<SurveyPoint> points;
  for (int i = 0; i < 200; ++i) {
    points.push_back({"P" + FormatInt(i), u(rng), u(rng), i % 3 != 0, u(rng) / 1e4, "直线段"});
  }
  const MeasuredPoints back = ParseMeasuredPoints(FormatPnezd(points), PointsFormat::Guess);
  EXPECT_EQ(back.format, PointsFormat::Pnezd);
  ASSERT_EQ(back.points.size(), points.size());
  EXPECT_TRUE(back.badLines.empty());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, points[i].name);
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
  ASSERT_EQ(gsi.points.size(), 2u);
  EXPECT_EQ(gsi.points[1].name, "4");
  EXPECT_EQ(gsi.points[0].y, 1.0);
  EXPECT_EQ(gsi.badLines, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace kelvane
