// The plan of a LandXML alignment as control records: micro elements, lengths that contradict
// the points, curvature jumps at joints, and what the messages name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/LandXmlReading.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

using testing::AlignmentXml;
using testing::Contains;
using testing::Edited;
using testing::Import;
using testing::Joined;
using testing::LandXmlFile;
using testing::ROAD_ELEMENTS;
using testing::RoadFile;
using testing::RoadRecords;

constexpr const char* FIRST_LINE =
    "<Line length=\"100\"><Start>3401000.000000 501000.000000</Start><End>3401100.000000 "
    "501000.000000</End></Line>";

// A road whose file begins with a 0.82 mm line: after rounding, its two records would give it
// a direction of its own. It becomes part of the first straight, from its start point and
// chainage.
TEST(LandXmlPlan, AMicroElementIsJoinedToItsNeighbour) {
  const std::string micro =
      "<Line length=\"0.00082\"><Start>3400999.999180 501000.000000</Start><End>3401000.000000 "
      "501000.000000</End></Line>";
  const LandXmlImport imported = Import(LandXmlFile(
      AlignmentXml("G1", Edited(ROAD_ELEMENTS, FIRST_LINE, micro + FIRST_LINE), "-0.00082")));
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  std::vector<std::string> expected = RoadRecords();
  expected[0] = ControlRecord::compose("-0.001", "直线", "∞", "3400999.999", "501000.000");
  EXPECT_EQ(imported.records, expected);
  EXPECT_TRUE(Contains(imported.warnings,
                       "第1个几何元素(Line)长0.00082米，不足0.1米，已并入下一元素(里程-0.001)"))
      << Joined(imported.warnings);
  EXPECT_TRUE(CheckAlignment(imported.records, {}).empty());

  // 9 cm of arc inside the road, and 2 cm of line at its end.
  const std::string arc =
      "<Curve rot=\"cw\" radius=\"500\" length=\"0.09\"><Start>3401179.948815 "
      "501002.132358</Start><Center>3401139.991468 501500.533211</Center><End>3401180.038527 "
      "501002.139558</End></Curve>";
  const std::string file = LandXmlFile(AlignmentXml(
      "G1",
      Edited(
          Edited(ROAD_ELEMENTS,
                 "<Curve rot=\"cw\" radius=\"500\" length=\"150\"><Start>3401179.948815 "
                 "501002.132358</Start>",
                 arc + "<Curve rot=\"cw\" radius=\"500\" length=\"149.91\"><Start>3401180.038527 "
                       "501002.139558</Start>"),
          "<Line length=\"50\"><Start>3401706.080403 501179.091976</Start><End>3401755.899887 "
          "501183.336860</End></Line>",
          "<Line length=\"49.98\"><Start>3401706.080403 501179.091976</Start><End>3401755.879959 "
          "501183.335162</End></Line><Line length=\"0.02\"><Start>3401755.879959 "
          "501183.335162</Start><End>3401755.899887 501183.336860</End></Line>")));
  const LandXmlImport inner = Import(file);
  ASSERT_EQ(inner.error, "") << GbkToUtf8(inner.error);
  EXPECT_EQ(inner.records, RoadRecords()) << Joined(inner.warnings);
  EXPECT_TRUE(Contains(inner.warnings,
                       "第3个几何元素(Curve)长0.09米，不足0.1米，已并入下一元素(里程180.000)"))
      << Joined(inner.warnings);
  EXPECT_TRUE(Contains(inner.warnings,
                       "第11个几何元素(Line)长0.02米，不足0.1米，已并入上一元素(里程789.980)"))
      << Joined(inner.warnings);

  // Nothing but micro elements.
  const LandXmlImport tiny =
      Import(LandXmlFile(AlignmentXml("G1",
                                      "<Line><Start>0 0</Start><End>0.05 0</End></Line>"
                                      "<Line><Start>0.05 0</Start><End>0.09 0</End></Line>")));
  EXPECT_EQ(tiny.error, "线路“G1”的长度只有0.09米，不足0.1米!");
  EXPECT_TRUE(tiny.records.empty());
}

// A stated length that the points contradict by more than 1 mm is reported and the points'
// length taken; nothing whose points lie apart is dropped.
TEST(LandXmlPlan, LengthsThatContradictThePointsAreReplaced) {
  const std::string road = RoadFile();
  struct Case {
    const char* what;
    std::string file;
    const char* warning;  ///< part of a finding, or nullptr for none about the length
  } cases[] = {
      {"a line of length 0", Edited(road, "<Line length=\"100\">", "<Line length=\"0\">"),
       "第1个几何元素(Line)的长度0.000米与其坐标算出的100.000米不符，已按坐标的长度导入"},
      {"a line of length 50", Edited(road, "<Line length=\"100\">", "<Line length=\"50\">"),
       "第1个几何元素(Line)的长度50.000米与其坐标算出的100.000米不符"},
      {"a line of length 1e300", Edited(road, "<Line length=\"100\">", "<Line length=\"1e300\">"),
       "第1个几何元素(Line)的长度1e+300米与其坐标算出的100.000米不符"},
      {"a curve 2 mm long",
       Edited(road, "radius=\"500\" length=\"150\"", "radius=\"500\" length=\"150.002\""),
       "第3个几何元素(Curve)的长度150.002米与其坐标算出的150.000米不符"},
      {"a spiral 3 mm short",
       Edited(road, "<Spiral length=\"80\" radiusStart=\"INF\"",
              "<Spiral length=\"79.997\" radiusStart=\"INF\""),
       "第2个几何元素(Spiral)的长度79.997米与其坐标算出的80.000米不符"},
      {"a curve 0.4 mm long",
       Edited(road, "radius=\"500\" length=\"150\"", "radius=\"500\" length=\"150.0004\""),
       nullptr},
      {"a spiral 0.4 mm short",
       Edited(road, "<Spiral length=\"80\" radiusStart=\"INF\"",
              "<Spiral length=\"79.9996\" radiusStart=\"INF\""),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LandXmlImport imported = Import(c.file);
    ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
    EXPECT_EQ(imported.records, RoadRecords());
    if (c.warning)
      EXPECT_TRUE(Contains(imported.warnings, c.warning)) << Joined(imported.warnings);
    else
      EXPECT_FALSE(Contains(imported.warnings, "不符")) << Joined(imported.warnings);
  }
}

// A transition whose end radius differs from the next element's start radius: a record of
// length 0 at the joint carries its own end radius, so the stakes follow the file's clothoid.
TEST(LandXmlPlan, ACurvatureJumpKeepsEachElementsOwnCurvature) {
  // The road up to its second transition (infinity to 400 m, turning left), then a straight
  // along the transition's end tangent instead of the 400 m curve.
  const std::string elements = std::string(ROAD_ELEMENTS);
  const std::string upToTransition = elements.substr(0, elements.find("<Curve rot=\"ccw\""));
  const std::string straight =
      "<Line length=\"50\"><Start>3401559.961565 501148.335455</Start><End>3401606.301487 "
      "501167.113411</End></Line>";
  const LandXmlImport imported = Import(LandXmlFile(AlignmentXml("G1", upToTransition + straight)));
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  std::vector<std::string> expected = RoadRecords();
  expected.resize(6);
  expected.push_back(
      ControlRecord::compose("590.000", "圆曲线", "-400.000", "3401559.962", "501148.335"));
  expected.push_back(ControlRecord::compose("590.000", "直线", "∞", "3401559.962", "501148.335"));
  expected.push_back(ControlRecord::compose("640.000", "终点", "∞", "3401606.301", "501167.113"));
  EXPECT_EQ(imported.records, expected);
  EXPECT_TRUE(Contains(imported.warnings,
                       "第6个几何元素(Spiral)的终点半径400.000与下一元素的起点半径∞不同，"
                       "已在里程590.000处加入长度为0的圆曲线(半径400.000)"))
      << Joined(imported.warnings);
  // The transition, placed by the program from its records, ends on the file's point.
  for (const Finding& f : CheckAlignment(imported.records, {}))
    EXPECT_NE(f.kind, FindingKind::Gap) << f.row << " " << GbkToUtf8(f.message);

  // A transition 400 m to infinity straight into an arc: a straight of length 0.
  const std::string fromArc =
      elements.substr(elements.find("<Spiral length=\"60\" radiusStart=\"400\""));
  const std::string spiral = fromArc.substr(0, fromArc.find("<Line"));
  const LandXmlImport intoArc = Import(LandXmlFile(AlignmentXml(
      "G1",
      spiral + "<Curve rot=\"cw\" radius=\"300\" length=\"20\"><Start>3401706.080403 "
               "501179.091976</Start><Center>3401680.611099 501478.008878</Center>"
               "<End>3401725.936861 501181.452686</End></Curve>"
               "<Line><Start>3401725.936861 501181.452686</Start><End>3401800 501200</End></Line>",
      "680")));
  EXPECT_TRUE(Contains(intoArc.warnings,
                       "第1个几何元素(Spiral)的终点半径∞与下一元素的起点半径300.000不同，"
                       "已在里程740.000处加入长度为0的直线"))
      << Joined(intoArc.warnings) << GbkToUtf8(intoArc.error);

  // A radius that differs by less than its effect of 0.1 mm keeps the records as they were.
  const LandXmlImport slight =
      Import(Edited(RoadFile(), "radiusEnd=\"500\"", "radiusEnd=\"500.0001\""));
  EXPECT_EQ(slight.records, RoadRecords());
  EXPECT_FALSE(Contains(slight.warnings, "长度为0")) << Joined(slight.warnings);
}

// Refusals name what is wrong, with long numbers shortened.
TEST(LandXmlPlan, RefusalsNameWhatIsWrong) {
  const std::string road = RoadFile();
  struct Case {
    const char* what;
    std::string file;
    const char* error;
  } cases[] = {
      {"staStart 1e300", LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS, "1e300")),
       "线路的起点里程(staStart)1e+300米超出控制数据字段的宽度(12)!"},
      {"staStart not a number", LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS, "K1+200")),
       "线路的起点里程(staStart)“K1+200”无法读取!"},
      {"a staStart of a thousand letters",
       LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS, std::string(1000, 'x'))),
       "线路的起点里程(staStart)“xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…”无法读取!"},
      {"a full circle",
       LandXmlFile(
           AlignmentXml("G1",
                        "<Curve rot=\"cw\" radius=\"100\" length=\"628.318531\"><Start>0 0</Start>"
                        "<Center>0 100</Center><End>0 0</End></Curve>")),
       "第1个几何元素(Curve)的起点与终点重合(长度628.319米的整圆)，无法导入!"},
      {"a coordinate of 1e20",
       Edited(road, "<Start>3401000.000000 501000.000000</Start>",
              "<Start>1e20 501000.000000</Start>"),
       "第1个几何元素(Line)起点的X坐标1e+20超出控制数据字段的宽度(12)!"},
      {"a chainage beyond the field", LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS, "99999900")),
       "第2个几何元素(Spiral)起点的里程100000000.000超出控制数据字段的宽度(12)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LandXmlImport imported = Import(c.file);
    EXPECT_EQ(GbkToUtf8(imported.error), GbkToUtf8(c.error));
    EXPECT_TRUE(imported.records.empty());
  }
}

}  // namespace
}  // namespace kelvane
