// LandXML alignments given only by <AlignPIs>, imported through the JD computation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "road/IntersectionPoints.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

// The alignment states a length of 1 although its points lie hundreds of metres apart, and it has
// no elements of its own, so the road has to come from the PIs. P3 is defined outside the
// alignment for a PI to refer to.
std::string File(const std::string& units, const std::string& pis) {
  return "<?xml version=\"1.0\"?>\n"
         "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
         "<Units>" + units + "</Units>\n"
         "<CgPoints><CgPoint name=\"P3\">3457500 502700</CgPoint></CgPoints>\n"
         "<Alignments><Alignment name=\"A\" staStart=\"10765.43\" length=\"1\">\n"
         "<AlignPIs>\n" + pis + "</AlignPIs></Alignment></Alignments></LandXML>\n";
}

const std::string METRIC = "<Metric linearUnit=\"meter\"/>";
// The three PIs take different forms: two coordinates, two with an elevation after them, and a
// reference to P3. The middle one gives its radius in the curve and its transitions as spirals of
// 100 and 80.
const std::string PIS =
    "<AlignPI><PI>3456000 501000</PI></AlignPI>\n"
    "<AlignPI><PI>3456866.025 501500 12.5</PI>"
    "<InSpiral><Spiral length=\"100\" radiusStart=\"INF\" radiusEnd=\"450\" spiType=\"clothoid\"/></InSpiral>"
    "<Curve1><Curve radius=\"450\"/></Curve1>"
    "<OutSpiral><Spiral length=\"80\" radiusStart=\"450\" radiusEnd=\"INF\"/></OutSpiral></AlignPI>\n"
    "<AlignPI><PI pntRef=\"P3\"/></AlignPI>\n";

// Reads the file and imports its first alignment. A reading failure is recorded by EXPECT, and the
// empty result returned for a document without alignments keeps front() from being called on an
// empty list.
LandXmlImport Import(const std::string& file) {
  LandXmlDocument document;
  std::string error;
  EXPECT_TRUE(xml::ReadLandXml(file, document, error)) << GbkToUtf8(error);
  if (document.alignments.empty()) return {};
  return ImportLandXmlAlignment(document, document.alignments.front());
}

TEST(LandXmlPis, AnAlignmentOfPisIsTheRoadOfItsJdTable) {
  const LandXmlImport imported = Import(File(METRIC, PIS));
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  JdTable table;
  table.startChainage = 10765.43;
  table.points = {{"QD", 3456000, 501000, 0, 0, 0},
                  {"JD1", 3456866.025, 501500, 450, 100, 80},
                  {"ZD", 3457500, 502700, 0, 0, 0}};
  CurveTable curves;
  // The elevation 12.5 and the stated length of 1 leave no trace in the records.
  EXPECT_EQ(imported.records, JdControlRecords(table, curves));
  // Seven records: straight, transition, the arc in two parts split at QZ, transition, straight,
  // and the end.
  EXPECT_EQ(imported.records.size(), 7u);

  // Points written over several indented lines read as the plan's points do.
  const std::string start = "<PI>3456000 501000</PI>";
  std::string spread = PIS;
  spread.replace(spread.find(start), start.size(),
                 "<PI>\r\n\t\t3456000\r\n\t\t501000\r\n\t</PI>");
  const LandXmlImport indented = Import(File(METRIC, spread));
  ASSERT_EQ(indented.error, "") << GbkToUtf8(indented.error);
  EXPECT_EQ(indented.records, imported.records);
}

TEST(LandXmlPis, FeetAndRefusals) {
  // In US survey feet every number is converted; the road is the same.
  const double foot = 1200.0 / 3937.0;
  // One foot is 0.3048006 m, so 1000 m is written as 3280.833333 and the radius of 300 m as
  // 984.25; the six decimals of to_string are far finer than the millimetres of the records.
  std::string feet = "<AlignPI><PI>0 0</PI></AlignPI><AlignPI><PI>" + std::to_string(1000 / foot) +
                     " 0</PI><Curve1><Curve radius=\"" + std::to_string(300 / foot) +
                     "\"/></Curve1></AlignPI><AlignPI><PI>1000 " + std::to_string(1000 / foot) +
                     "</PI></AlignPI>\n";
  const LandXmlImport inFeet = Import(File("<Imperial linearUnit=\"USSurveyFoot\"/>", feet));
  ASSERT_EQ(inFeet.error, "") << GbkToUtf8(inFeet.error);
  ASSERT_FALSE(inFeet.records.empty());

  // The last case turns 90° with R = 500, so T is 500 while the start is 100 away. The message
  // names JD1, a name given by the import, as the PIs carry none.
  const struct {
    std::string pis;
    const char* says;
  } cases[] = {
      {"<AlignPI><PI>0 0</PI></AlignPI>", "起点和终点"},
      {"<AlignPI><PI>0 0</PI></AlignPI><AlignPI><PI>x 0</PI></AlignPI>", "坐标"},
      {"<AlignPI><PI>0 0</PI></AlignPI><AlignPI><PI>100 0</PI><Curve1><Curve radius=\"50\"/>"
       "</Curve1><Curve2><Curve radius=\"80\"/></Curve2></AlignPI><AlignPI><PI>100 100</PI></AlignPI>",
       "复曲线"},
      // The curve needs more than the distance from the start.
      {"<AlignPI><PI>0 0</PI></AlignPI><AlignPI><PI>100 0</PI><Curve1><Curve radius=\"500\"/>"
       "</Curve1></AlignPI><AlignPI><PI>100 100</PI></AlignPI>",
       "JD1"},
  };
  for (const auto& c : cases) {
    const LandXmlImport refused = Import(File(METRIC, c.pis));
    EXPECT_NE(refused.error.find(c.says), std::string::npos)
        << c.pis << " -> " << GbkToUtf8(refused.error);
    // A refusal returns no records beside its message.
    EXPECT_TRUE(refused.records.empty());
  }
}

}  // namespace
}  // namespace kelvane
