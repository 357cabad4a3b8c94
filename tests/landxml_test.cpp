/*
 * Drives LandXML alignments in both directions and checks the control records they turn into. Most
 * import tests edit a piece of one hand-written road's XML text, pass it through the reader and
 * the import, and compare with that road's ten records. The export tests go from records to a
 * document, and some on to text and back through the import. Reader tests feed in deep and damaged
 * input, and the last tests run the command line on files in a temporary folder. Plain literals
 * with Chinese text are GBK; names that must be UTF-8 come from u8 literals.
 */
#include "exchange/LandXml.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "geometry/PlanePoint.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/LandXmlReading.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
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
using testing::SHORT_ELEMENTS;
using testing::ShortRecords;

// Sets the base for the other import tests: the unchanged road must give exactly RoadRecords, with
// which the edited versions are compared later. Its nine elements make ten records, because a
// record holds the start of an element and the last one closes the line with the end point.
TEST(LandXmlImport, HandWrittenRoadGivesOneRecordPerElementAndTheEnd) {
  const LandXmlImport imported = Import(RoadFile());
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  EXPECT_EQ(imported.records, RoadRecords());
  // The file's own "INF" is read as infinite, and said so.
  EXPECT_EQ(imported.warnings, std::vector<std::string>{"半径“INF”按无穷大(∞)读入。"});
}

// The namespace of the root decides which elements count. A file with the 1.2 namespace, with
// none, with another default or with a prefix must give the same road, while elements of other
// namespaces are passed over.
TEST(LandXmlImport, NamespacesOfTheRootAreFollowed) {
  // Wrapped in Alignments here because the prefixed case builds its root by hand, and the prefix
  // has to reach the wrapper too.
  const std::string body = "<Alignments>" + AlignmentXml("G1", ROAD_ELEMENTS) + "</Alignments>";
  // Every element of `body` with the prefix "p:".
  const std::string prefixed = std::regex_replace(body, std::regex("<(/?)([A-Za-z])"), "<$1p:$2");
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"LandXML 1.2", RoadFile()},
      {"no namespace", LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS), "")},
      {"a national profile's own namespace",
       LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS), "http://www.example.cn/schema/LandXML-CN")},
      {"a prefixed namespace",
       "<?xml version=\"1.0\"?><p:LandXML xmlns:p=\"http://www.example.cn/schema/LandXML-CN\">" +
           prefixed + "</p:LandXML>"},
      {"elements of other namespaces skipped",
       Edited(
           Edited(RoadFile(), "<LandXML ", "<LandXML xmlns:v=\"http://vendor.example/x\" "),
           "<Alignment ",
           "<v:Alignment name=\"vendor\"><CoordGeom><Line><Start>1 1</Start><End>2 2</End></Line>"
           "</CoordGeom></v:Alignment><Alignment ")},
  };
  // One alignment must remain in each case. In the last one the vendor's alignment stands first,
  // so counting it would give two and put the vendor's at index 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandXmlDocument document;
    std::string error;
    ASSERT_TRUE(xml::ReadLandXml(c.file, document, error)) << GbkToUtf8(error);
    ASSERT_EQ(document.alignments.size(), 1u);
    EXPECT_EQ(document.alignments[0].name, "G1");
    EXPECT_EQ(ImportLandXmlAlignment(document, document.alignments[0]).records, RoadRecords());
  }
  // Elements of the LandXML namespace under a root of another namespace are not LandXML's.
  LandXmlDocument document;
  std::string error;
  // The vendor namespace on Alignments becomes the default for everything inside it. The read
  // still succeeds, since the file is well formed and has the right root; it just holds no
  // alignment.
  ASSERT_TRUE(xml::ReadLandXml(
      Edited(RoadFile(), "<Alignments>", "<Alignments xmlns=\"http://vendor.example/x\">"),
      document, error));
  EXPECT_TRUE(document.alignments.empty());
}

// Changes to the road that the import must see through: the records stay those of the road.
/// The road's elements, one a line, listed in the order of `order` (0-based).
std::string Reordered(const std::vector<int>& order, const std::string& extra = "") {
  std::vector<std::string> lines;
  std::string elements = ROAD_ELEMENTS;
  // Cuts the elements at each newline and drops empty pieces; text after the last newline is not
  // taken.
  for (std::size_t at = 0, next; (next = elements.find('\n', at)) != std::string::npos;
       at = next + 1)
    if (next > at) lines.push_back(elements.substr(at, next - at));
  // The road has nine lines, so the extra element gets index 9. Without one the slot is an empty
  // string that the order has to leave out.
  lines.push_back(extra);
  std::string out;
  // The order picks lines by index, so it says both which elements appear and where each stands in
  // the file.
  for (int i : order) out += lines[static_cast<std::size_t>(i)] + "\n";
  return LandXmlFile(AlignmentXml("G1", out));
}

TEST(LandXmlImport, GeometryFillsWhatTheFileLeavesOut) {
  const std::string road = RoadFile();
  // Warnings name an element by its place in the file but by its chainage on the sorted line. In
  // the case with a zero-length arc out of order, the arc is second in the file and joins the
  // element at 100 + 80 + 150 + 80 + 120 = 530.
  struct Case {
    const char* what;
    std::string file;
    const char* warning;        ///< part of a warning that must be given, or nullptr
    const char* absent;         ///< part that no warning may hold, or nullptr
    bool withoutFirst = false;  ///< the road without its first straight
  } cases[] = {
      {"rot missing everywhere",
       Edited(Edited(road, " rot=\"cw\"", "", true), " rot=\"ccw\"", "", true), nullptr, "转向"},
      {"rot and PI missing on a spiral after a straight",
       Edited(Edited(road, "radiusEnd=\"500\" rot=\"cw\"", "radiusEnd=\"500\""),
              "<PI>3401153.351224 501000.000000</PI>", ""),
       nullptr, "转向"},
      {"rot, PI and centre missing on a curve after a spiral",
       Edited(Edited(Edited(road, "<Curve rot=\"cw\"", "<Curve"),
                     "<Center>3401139.991468 501500.533211</Center>", ""),
              "<PI>3401255.274737 501008.171321</PI>", ""),
       nullptr, "转向"},
      {"rot and PI missing on a spiral before a straight, at the start",
       LandXmlFile(AlignmentXml(
           "G1",
           Edited(Edited(ROAD_ELEMENTS,
                         "<Line length=\"100\"><Start>3401000.000000 "
                         "501000.000000</Start><End>3401100.000000 501000.000000</End></Line>",
                         ""),
                  "radiusStart=\"INF\" radiusEnd=\"500\" rot=\"cw\"",
                  "radiusStart=\"INF\" radiusEnd=\"500\""),
           "100")),
       nullptr, "转向", true},
      {"length missing on a line", Edited(road, "<Line length=\"100\">", "<Line>"), nullptr,
       nullptr},
      {"length missing on a curve", Edited(road, "radius=\"500\" length=\"150\"", "radius=\"500\""),
       nullptr, nullptr},
      {"length and centre missing on a curve",
       Edited(Edited(road, "radius=\"500\" length=\"150\"", "radius=\"500\""),
              "<Center>3401139.991468 501500.533211</Center>", ""),
       nullptr, nullptr},
      {"length missing on both spirals of a curve",
       Edited(Edited(road, "<Spiral length=\"80\" ", "<Spiral ", true), "<Spiral length=\"60\" ",
              "<Spiral ", true),
       nullptr, nullptr},
      {"radius missing on a curve with its centre",
       Edited(road, "rot=\"cw\" radius=\"500\"", "rot=\"cw\""), nullptr, nullptr},
      {"dir attributes ignored",
       Edited(road, "<Line length=\"120\">", "<Line length=\"120\" dir=\"4.5\">"), nullptr,
       nullptr},
      {"children in another order",
       Edited(road,
              "<Start>3401179.948815 501002.132358</Start><Center>3401139.991468 "
              "501500.533211</Center><End>3401325.451703 501036.200894</End>",
              "<End>3401325.451703 501036.200894</End><Center>3401139.991468 "
              "501500.533211</Center><Start>3401179.948815 501002.132358</Start>"),
       nullptr, nullptr},
      {"units after the alignments",
       LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS) + "</Alignments>" + testing::METRIC_UNITS +
                       "<Alignments>",
                   testing::LANDXML_1_2, ""),
       nullptr, nullptr},
      {"unknown elements ignored",
       Edited(
           Edited(road, "<CoordGeom>",
                  "<Feature code=\"x\"><Property label=\"a\" value=\"b\"/></Feature><CoordGeom>"),
           "<Line length=\"120\">", "<Line length=\"120\"><Feature/>"),
       nullptr, "忽略"},
      {"points by reference",
       Edited(Edited(road, "<Alignments>",
                     "<CgPoints><CgPoint name=\"A\">3401000.000000 "
                     "501000.000000</CgPoint></CgPoints><Alignments>"),
              "<Start>3401000.000000 501000.000000</Start>", "<Start pntRef=\"A\"/>"),
       nullptr, nullptr},
      {"radius texts inf and Infinity",
       Edited(Edited(road, "radiusStart=\"INF\"", "radiusStart=\"inf\""), "radiusEnd=\"INF\"",
              "radiusEnd=\"Infinity\""),
       "半径“Infinity”按无穷大(∞)读入", nullptr},
      {"a 0.15 mm line",
       Edited(road, "<Spiral length=\"80\"",
              "<Line length=\"0.00015\"><Start>3401100.000000 "
              "501000.000000</Start><End>3401100.000150 501000.000000</End></Line><Spiral "
              "length=\"80\""),
       "第2个几何元素(Line)长0.00015米，不足0.1米，已并入下一元素(里程100.000)", nullptr},
      {"a zero-length arc at the end",
       Edited(road, "</CoordGeom>",
              "<Curve rot=\"cw\" radius=\"300\" length=\"0\"><Start>3401755.899887 "
              "501183.336860</Start><Center>3401755.899887 "
              "501483.336860</Center><End>3401755.899887 501183.336860</End></Curve></CoordGeom>"),
       "第10个几何元素(Curve)长0米，不足0.1米，已并入上一元素(里程790.000)", nullptr},
      {"a station equation",
       Edited(road, "<CoordGeom>",
              "<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/><CoordGeom>"),
       nullptr, "断链"},
      {"a gap of 2 mm",
       Edited(road, "<End>3401100.000000 501000.000000</End>",
              "<End>3401100.000000 500999.998000</End>"),
       "第1个几何元素(Line)的终点与下一元素的起点相距0.002米", nullptr},
      {"a gap of 0.9 mm",
       Edited(road, "<End>3401100.000000 501000.000000</End>",
              "<End>3401100.000000 500999.999100</End>"),
       nullptr, "相距"},
      {"elements listed out of order", Reordered({8, 7, 6, 5, 4, 3, 2, 1, 0}),
       "几何元素未按线路顺序排列，已按首尾相接的顺序导入", nullptr},
      {"out of order with a zero-length arc",
       Reordered({4, 9, 0, 1, 2, 3, 8, 5, 6, 7},
                 "<Curve rot=\"cw\" radius=\"300\" length=\"0\"><Start>3401505.562995 "
                 "501123.057087</Start>"
                 "<End>3401505.562995 501123.057087</End></Curve>"),
       "第2个几何元素(Curve)长0米，不足0.1米，已并入下一元素(里程530.000)", nullptr},
      {"in order, no chaining", road, nullptr, "顺序"},
      {"an unsupported geometry element",
       Edited(road, "</CoordGeom>",
              "<IrregularLine><Start>1 1</Start><End>2 2</End></IrregularLine></CoordGeom>"),
       "不支持的几何元素“IrregularLine”已忽略", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LandXmlImport imported = Import(c.file);
    ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
    std::vector<std::string> expected = RoadRecords();
    // The case without the first straight sets staStart to 100, so the nine remaining records keep
    // their chainages and only the first one is taken out.
    if (c.withoutFirst) expected.erase(expected.begin());
    EXPECT_EQ(imported.records, expected);
    // A null entry makes no claim. The warnings are searched and not compared as a whole, because
    // the road's own INF text gives one besides the one looked for.
    if (c.warning) {
      EXPECT_TRUE(Contains(imported.warnings, c.warning)) << Joined(imported.warnings);
    }
    if (c.absent) {
      EXPECT_FALSE(Contains(imported.warnings, c.absent)) << Joined(imported.warnings);
    }
  }
}

// The curve has radius 500 and the spiral after it claims 500.2. The import keeps the file's
// figure in the record and does not bend it to the neighbour, so the mismatch has to be told.
TEST(LandXmlImport, ASpiralStartingAtAnotherRadiusThanTheCurveIsReported) {
  const LandXmlImport imported =
      Import(Edited(RoadFile(), "<Spiral length=\"80\" radiusStart=\"500\"",
                    "<Spiral length=\"80\" radiusStart=\"500.2\""));
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  std::vector<std::string> expected = RoadRecords();
  // Index 3 is the spiral at 330, behind 100 m of straight, 80 m of spiral and 150 m of curve.
  // Only its radius field differs from the road's record.
  expected[3] =
      ControlRecord::compose("330.000", "缓和曲线", "500.200", "3401325.452", "501036.201");
  EXPECT_EQ(imported.records, expected);
  EXPECT_TRUE(Contains(imported.warnings,
                       "第4个几何元素(Spiral)的起点半径500.200与上一元素的终点半径500.000不同"))
      << Joined(imported.warnings);
}

TEST(LandXmlImport, AnElementEndingOnItsOwnStartIsJoinedToTheOneBefore) {
  // 0.6 mm at the end: the last straight ends where it ends, at its chainage.
  const LandXmlImport imported =
      Import(Edited(RoadFile(), "</CoordGeom>",
                    "<Line length=\"0.0006\"><Start>3401755.899887 501183.336860</Start>"
                    "<End>3401755.900487 501183.336860</End></Line></CoordGeom>"));
  ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
  std::vector<std::string> expected = RoadRecords();
  // The tiny line adds its length but no record: 790 + 0.0006 is written as 790.001, and x
  // 3401755.900487 as 3401755.900. The last straight keeps its own record at its start.
  expected.back() = ControlRecord::compose("790.001", "终点", "∞", "3401755.900", "501183.337");
  EXPECT_EQ(imported.records, expected);
  EXPECT_TRUE(Contains(imported.warnings,
                       "第10个几何元素(Line)长0.0006米，不足0.1米，已并入上一元素(里程790.000)"))
      << Joined(imported.warnings);
}

// The extra alignment sits under Roadways instead of Alignments and must not be read. The two
// unsupported elements inside the real one must leave its ten records as they are.
TEST(LandXmlImport, OnlyAlignmentsInTheirPlaceCount) {
  const std::string irregular = "<IrregularLine><Start>1 1</Start><End>2 2</End></IrregularLine>";
  const std::string file = Edited(
      Edited(RoadFile(), "</CoordGeom>", irregular + irregular + "</CoordGeom>"), "</Alignments>",
      "</Alignments><Roadways><Alignment name=\"elsewhere\"><CoordGeom>"
      "<Line><Start>1 1</Start><End>2 2</End></Line></CoordGeom></Alignment></Roadways>");
  LandXmlDocument document;
  std::string error;
  ASSERT_TRUE(xml::ReadLandXml(file, document, error)) << GbkToUtf8(error);
  ASSERT_EQ(document.alignments.size(), 1u);
  const LandXmlImport imported = ImportLandXmlAlignment(document, document.alignments[0]);
  EXPECT_EQ(imported.records, RoadRecords());
  int told = 0;
  for (const std::string& w : imported.warnings)
    told += w.find("IrregularLine") != std::string::npos;
  EXPECT_EQ(told, 1);  // one finding for the kind, not one per element
}

// Rewrites the whole road in feet and expects the metric records back, so the factor has to reach
// lengths, radii, the start station and coordinates alike.
TEST(LandXmlImport, FeetAreConvertedAsTheUnitsDeclare) {
  // The two feet differ by about 2 parts in a million. On a coordinate of 3401000 m that is nearly
  // 7 m, so a mix-up of the two cannot pass.
  struct Case {
    const char* unit;
    double metres;
  } cases[] = {{"USSurveyFoot", 1200.0 / 3937.0}, {"foot", 0.3048}};
  // Groups 1 and 2 take a numeric attribute, groups 3 and 4 a coordinate pair between two tags.
  // Only digits and points match, so a radius of INF stays as it is.
  const std::regex number(
      R"((length|radius|radiusStart|radiusEnd|staStart)="([0-9.]+)\"|>([0-9.]+) ([0-9.]+)<)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // Every length, radius and coordinate of the road in the unit.
    const std::string metric = AlignmentXml("G1", ROAD_ELEMENTS);
    std::string feet;
    // Marks the end of the text already copied; whatever lies between two matches is carried over
    // unchanged.
    auto last = metric.cbegin();
    // Nine decimals keep the rounding far below the millimetre of the records: 100 m becomes
    // 328.083989501 ft.
    const auto scaled = [&](const std::string& v) {
      return FormatFixed(std::stod(v) / c.metres, 9);
    };
    for (std::sregex_iterator it(metric.begin(), metric.end(), number), end; it != end; ++it) {
      const std::smatch& m = *it;
      feet.append(last, m[0].first);
      // One of the two alternatives made the match, so an unmatched group 1 means a coordinate
      // pair. Its angle brackets were part of the match and have to be put back.
      if (m[1].matched)
        feet += m[1].str() + "=\"" + scaled(m[2].str()) + "\"";
      else
        feet += ">" + scaled(m[3].str()) + " " + scaled(m[4].str()) + "<";
      last = m[0].second;
    }
    // The loop copies only up to the last number, so the closing tags behind it are added here.
    feet.append(last, metric.cend());
    const LandXmlImport imported = Import(
        LandXmlFile(feet, testing::LANDXML_1_2,
                    std::string("<Units><Imperial linearUnit=\"") + c.unit + "\"/></Units>"));
    ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
    EXPECT_EQ(imported.records, RoadRecords());
    EXPECT_TRUE(Contains(imported.warnings, "已换算为米"));
  }
}

// In these cases the file leaves no reading that is surely right, or one that the records cannot
// hold, and the import must refuse. Most cases change one thing in the road and look for the part
// of the message that names it.
TEST(LandXmlImport, RefusesWhatItCannotReadRight) {
  const std::string road = RoadFile();
  // The unreadable point shows that a comma is not taken for a decimal point: 3401100,0 501000,0
  // counts as no end point at all. For broken XML the expected text stops where the position in
  // the file would follow, so it does not depend on the fixture's layout.
  struct Case {
    const char* what;
    std::string file;
    const char* error;  ///< part of the message
  } cases[] = {
      {"a cubic spiral", Edited(road, "spiType=\"clothoid\"", "spiType=\"cubic\""),
       "类型“cubic”不受支持"},
      {"a sinusoid spiral", Edited(road, "spiType=\"clothoid\"", "spiType=\"sinusoid\""),
       "类型“sinusoid”不受支持"},
      {"a missing start", Edited(road, "<Start>3401398.036695 501069.783314</Start><End>", "<End>"),
       "第5个几何元素(Line)缺少起点坐标"},
      {"an unreadable point",
       Edited(road, "<End>3401100.000000 501000.000000</End>", "<End>3401100,0 501000,0</End>"),
       "缺少终点坐标"},
      {"a spiral without its end radius", Edited(road, " radiusEnd=\"500\"", ""), "半径无法读取"},
      {"a coordinate too wide for its field",
       Edited(road, "<Start>3401000.000000 501000.000000</Start>",
              "<Start>340100000000.000000 501000.000000</Start>"),
       "超出控制数据字段的宽度"},
      {"an unknown unit",
       LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS), testing::LANDXML_1_2,
                   "<Units><Imperial linearUnit=\"furlong\"/></Units>"),
       "不支持的长度单位“furlong”"},
      {"chainages beyond a double",
       LandXmlFile(AlignmentXml(
           "G1", Edited(ROAD_ELEMENTS, "<Line length=\"100\">", "<Line length=\"1e308\">"),
           "1.7e308")),
       "线路的起点里程(staStart)1.7e+308米超出控制数据字段的宽度(12)!"},
      {"an alignment without elements", LandXmlFile(AlignmentXml("G1", "")), "没有几何元素"},
      {"another root", "<?xml version=\"1.0\"?><Road/>", "不是LandXML文件"},
      {"broken XML", Edited(road, "</Alignments>", "</Alignment>"), "LandXML文件无法读取(第"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LandXmlImport imported = Import(c.file);
    EXPECT_NE(imported.error.find(c.error), std::string::npos) << GbkToUtf8(imported.error);
    // An error goes with no records, so a line that was read halfway cannot reach a control file.
    EXPECT_TRUE(imported.records.empty());
  }
}

// Each alignment carries its own start station: G2 is given 1000 and must come out as if it stood
// alone, whatever G1 before it holds.
TEST(LandXmlImport, StationStartAndSeveralAlignments) {
  const std::string file =
      LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS) + AlignmentXml("G2", SHORT_ELEMENTS, "1000"));
  LandXmlDocument document;
  std::string error;
  ASSERT_TRUE(xml::ReadLandXml(file, document, error));
  ASSERT_EQ(document.alignments.size(), 2u);
  EXPECT_EQ(ImportLandXmlAlignment(document, document.alignments[0]).records, RoadRecords());
  EXPECT_EQ(ImportLandXmlAlignment(document, document.alignments[1]).records, ShortRecords());
}

// Names are GBK inside the program, so the same name must come out of a UTF-8 file and of one that
// declares GB2312.
TEST(LandXmlImport, NamesComeAsGbkWhateverTheFileEncoding) {
  // A u8 literal gives UTF-8 bytes, while the plain literal of the same name below gives GBK.
  const std::string utf8Name = reinterpret_cast<const char*>(u8"匝道");
  std::string gbkFile = LandXmlFile(AlignmentXml("匝道", SHORT_ELEMENTS));
  // The name went in as GBK bytes already, so only the declared encoding has to change to make the
  // file consistent.
  gbkFile.replace(gbkFile.find("UTF-8"), 5, "GB2312");
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"UTF-8", LandXmlFile(AlignmentXml(utf8Name, SHORT_ELEMENTS))},
      {"GB2312", gbkFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandXmlDocument document;
    std::string error;
    ASSERT_TRUE(xml::ReadLandXml(c.file, document, error)) << GbkToUtf8(error);
    ASSERT_EQ(document.alignments.size(), 1u);
    EXPECT_EQ(document.alignments[0].name, "匝道");
  }
  // The export writes the name in UTF-8.
  const std::string written = xml::WriteLandXml(
      LandXmlDocumentFor(ExportLandXmlAlignment(ShortRecords(), "匝道").alignment, 0));
  EXPECT_NE(written.find("<Alignment name=\"" + utf8Name + "\""), std::string::npos);
}

/// The control records of the road through the export and back.
LandXmlDocument Exported(const std::vector<std::string>& records) {
  // A refused export fails here, with its message turned to UTF-8 for the test log; the helper
  // still returns a document, as it cannot use a fatal assertion.
  const LandXmlExport exported = ExportLandXmlAlignment(records, "G1");
  EXPECT_EQ(exported.error, "") << GbkToUtf8(exported.error);
  // The time is a fixed one, so the document does not depend on when the test runs.
  return LandXmlDocumentFor(exported.alignment, testing::LocalTime(2026, 12, 22, 10, 30, 0));
}

// Reads a point back from the text of a document field, x before y. Both numbers must be there;
// one that cannot be read stays 0 and the failure shows the text.
PlanePoint Point(const std::string& text) {
  double x = 0, y = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%lf %lf", &x, &y), 2) << text;
  return {x, y};
}

// The records hold chainages, line types, radii and points, so turns, centres, PIs and lengths
// have to be worked out by the export.
TEST(LandXmlExport, ElementsCarryTheirGeometryFromTheRecords) {
  const LandXmlDocument document = Exported(RoadRecords());
  ASSERT_EQ(document.alignments.size(), 1u);
  const LandXmlAlignment& a = document.alignments[0];
  EXPECT_EQ(a.name, "G1");
  EXPECT_EQ(a.staStart, "0.000000");
  EXPECT_EQ(a.length, "790.000000");
  // Ten records give nine elements: the end record closes the last straight and makes none of its
  // own.
  ASSERT_EQ(a.elements.size(), 9u);
  // Centres and PIs against the integrated road: the records' millimetres move them by
  // little more than that.
  struct Case {
    // Index into the exported elements, from 0. The table holds the bends, so it skips the
    // straights at 0, 4 and 8.
    std::size_t element;
    LandXmlElementKind kind;
    const char* rot;
    const char* radiusStart;
    const char* radiusEnd;
    // The centre stays empty for spirals and is then not compared. The first spiral's PI keeps y
    // 501000, since it lies on the tangent of the straight before it.
    PlanePoint center, pi;
  } cases[] = {
      {1,
       LandXmlElementKind::Spiral,
       "cw",
       "INF",
       "500.000000",
       {},
       {3401153.351224, 501000.000000}},
      {2,
       LandXmlElementKind::Curve,
       "cw",
       "",
       "",
       {3401139.991468, 501500.533211},
       {3401255.274737, 501008.171321}},
      {3,
       LandXmlElementKind::Spiral,
       "cw",
       "500.000000",
       "INF",
       {},
       {3401350.231198, 501046.098139}},
      {5,
       LandXmlElementKind::Spiral,
       "ccw",
       "INF",
       "400.000000",
       {},
       {3401541.415661, 501140.820246}},
      {6,
       LandXmlElementKind::Curve,
       "ccw",
       "",
       "",
       {3401710.185220, 500777.616082},
       {3401601.844337, 501165.307276}},
      {7,
       LandXmlElementKind::Spiral,
       "ccw",
       "400.000000",
       "INF",
       {},
       {3401666.213066, 501175.695067}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const LandXmlElement& e = a.elements[c.element];
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.rot, c.rot);
    EXPECT_EQ(e.radiusStart, c.radiusStart);
    EXPECT_EQ(e.radiusEnd, c.radiusEnd);
    // Of the elements in the table, only the arcs have a centre to compare, and they must carry no
    // spiral type. The spirals must say clothoid, a type that the import accepts, where it refuses
    // cubic and sinusoid.
    if (c.kind == LandXmlElementKind::Curve) {
      EXPECT_LT(Point(e.center).distanceTo(c.center), 0.005);  // metres
      EXPECT_EQ(e.spiType, "");
    } else {
      EXPECT_EQ(e.spiType, "clothoid");
    }
    EXPECT_LT(Point(e.pi).distanceTo(c.pi), 0.005);  // metres
  }
  EXPECT_EQ(a.elements[0].kind, LandXmlElementKind::Line);
  // A straight takes its start from its own record and its end from the start of the next one.
  EXPECT_EQ(a.elements[0].start, "3401000.000000 501000.000000");
  EXPECT_EQ(a.elements[0].end, "3401100.000000 501000.000000");
  EXPECT_EQ(a.elements[2].radius, "500.000000");
  // No record states a length: 150 is the difference between the chainages 330 and 180.
  EXPECT_EQ(a.elements[2].length, "150.000000");
}

// Takes records to a file and back and expects nothing lost. Comparing whole records also covers
// the turn of each curve, since a wrong one would not lead through the same points.
TEST(LandXmlExport, ImportingTheExportGivesTheRecordsBack) {
  // The same ten records, shuffled. The export has to put them in order of chainage before it can
  // take an element's end from the record after it.
  const std::vector<std::string> unordered = {
      RoadRecords()[3], RoadRecords()[0], RoadRecords()[9], RoadRecords()[1], RoadRecords()[2],
      RoadRecords()[4], RoadRecords()[8], RoadRecords()[5], RoadRecords()[6], RoadRecords()[7]};
  struct Case {
    const char* what;
    std::vector<std::string> records;
  } cases[] = {
      {"the road", RoadRecords()}, {"in another order", unordered}, {"a straight", ShortRecords()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = xml::WriteLandXml(Exported(c.records));
    // Every line of the file ends CR LF.
    for (std::size_t i = file.find('\n'); i != std::string::npos; i = file.find('\n', i + 1))
      ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << i;
    // The loop above has nothing to check in a file without newlines, so the ending is checked by
    // itself.
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    const LandXmlImport imported = Import(file);
    ASSERT_EQ(imported.error, "") << GbkToUtf8(imported.error);
    std::vector<std::string> expected = c.records;
    // Shuffled records come back in line order, so a set as large as the road is compared with the
    // sorted road, and the short straight with itself.
    if (expected.size() == RoadRecords().size()) expected = RoadRecords();
    EXPECT_EQ(imported.records, expected);
  }
}

// Refuses sets that make no line, and also values that a file could hold but that would not come
// back as the same records. The later messages name the record by number and chainage and quote
// the field as it stands, so that a letter O among digits can be found.
TEST(LandXmlExport, RefusesRecordsWithoutAnAlignment) {
  using R = ControlRecord;
  // Chainages 7 and 7.0 are two texts for one number; the refusal for zero length shows that they
  // are compared by value.
  struct Case {
    const char* what;
    std::vector<std::string> records;
    const char* error;
  } cases[] = {
      {"one record", {RoadRecords()[0]}, "少于两条"},
      {"two records at one point",
       {R::compose("0", "直线", "∞", "10", "20"), R::compose("5", "终点", "∞", "10", "20")},
       "坐标相同"},
      {"an arc of infinite radius",
       {R::compose("0", "圆曲线", "∞", "10", "20"), R::compose("5", "终点", "∞", "15", "20")},
       "圆曲线半径无效"},
      {"a transition of one radius",
       {R::compose("0", "缓和曲线", "300", "10", "20"), R::compose("5", "终点", "300", "15", "20")},
       "两端半径相同"},
      {"one chainage only",
       {R::compose("7", "直线", "∞", "10", "20"), R::compose("7.0", "终点", "∞", "15", "20")},
       "长度为0"},
      // What the file could hold but the import would not read back as these records.
      {"a transition of radius 0",
       {RoadRecords()[0], R::compose("100", "缓和曲线", "0", "3401100", "501000"),
        R::compose("180", "终点", "500", "3401179.949", "501002.132")},
       "第2条记录(里程100)的缓和曲线半径无效(“0”)，无法导出!"},
      {"a transition ending in radius 0",
       {R::compose("0", "缓和曲线", "∞", "0", "0"), R::compose("80", "终点", "0.0001", "80", "1")},
       "第1条记录(里程0)的缓和曲线半径无效(“0.0001”)"},
      {"an arc of radius 1e-300",
       {R::compose("0", "圆曲线", "1e-300", "10", "20"), R::compose("5", "终点", "∞", "15", "20")},
       "第1条记录(里程0)的圆曲线半径无效(“1e-300”)"},
      {"a chainage of 1e400",
       {R::compose("0", "直线", "∞", "10", "20"), R::compose("1e400", "终点", "∞", "15", "20")},
       "第2条记录(里程1e400)的里程“1e400”不是控制数据字段能容纳的数，无法导出!"},
      {"a chainage wider than its field",
       {R::compose("0", "直线", "∞", "10", "20"), R::compose("1e99", "终点", "∞", "15", "20")},
       "第2条记录(里程1e99)的里程“1e99”不是"},
      {"a Y that is no number",
       {R::compose("0", "直线", "∞", "10", "2O"), R::compose("5", "终点", "∞", "15", "20")},
       "第1条记录(里程0)的Y坐标“2O”不是"},
      {"a radius that is no number",
       {R::compose("0", "圆曲线", "R300", "10", "20"), R::compose("5", "终点", "∞", "15", "20")},
       "第1条记录(里程0)的半径“R300”不是"},
      {"a line type of no element",
       {R::compose("0", "直 线", "∞", "10", "20"), R::compose("5", "终点", "∞", "15", "20")},
       "第1条记录(里程0)的线型“直 线”不是直线、圆曲线或缓和曲线，无法导出!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LandXmlExport exported = ExportLandXmlAlignment(c.records, "x");
    EXPECT_NE(exported.error.find(c.error), std::string::npos) << GbkToUtf8(exported.error);
  }
  // The smallest radius the records' precision holds is written.
  const LandXmlExport small =
      ExportLandXmlAlignment({R::compose("0", "圆曲线", "0.0005", "10", "20"),
                              R::compose("0.001", "终点", "∞", "10.001", "20")},
                             "x");
  // 0.0001 is refused above and 0.0005 accepted here. At three decimals the first would round to
  // 0.000 and the second to 0.001.
  ASSERT_EQ(small.error, "") << GbkToUtf8(small.error);
  EXPECT_EQ(small.alignment.elements.at(0).radius, "0.000500");
  // The limit itself is still allowed; only a larger file gives a message.
  EXPECT_EQ(LandXmlExportSizeError(MAX_LANDXML_BYTES), "");
  // Shifting by 20 bits turns MiB into bytes, so this asks about exactly 145 MiB and the message
  // must show that number again.
  EXPECT_EQ(LandXmlExportSizeError(145u << 20),
            "导出的LandXML文件有145 MiB，超过导入的上限64 MiB，无法导出!");
}

// C number formatting and parsing follow the process locale: under a German one, 150.000000 could
// be written as 150,000000 and then fail to read. Both the export and the import run while that
// locale is set.
TEST(LandXmlExport, DecimalCommaLocaleChangesNoNumber) {
  // Kept as a string of its own, because the text that setlocale points to may change with the
  // next call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale installed";
  const std::string file = xml::WriteLandXml(Exported(RoadRecords()));
  const LandXmlImport imported = Import(file);
  // Put back before the checks, so that a failing one cannot leave the comma locale to the tests
  // that follow.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_NE(file.find("<Curve length=\"150.000000\" radius=\"500.000000\" rot=\"cw\""),
            std::string::npos);
  EXPECT_EQ(imported.records, RoadRecords());
}

// Nesting deeper than any real file is refused before the reader's memory grows with it; the
// text of a point is its own, not that of elements inside it.
TEST(LandXmlReader, NestingIsBounded) {
  // Wraps the inner text in the given number of Feature elements. The import ignores those, so
  // only the depth can make a difference.
  const auto nested = [](int depth, const std::string& inner) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<Feature>";
      close += "</Feature>";
    }
    return open + inner + close;
  };
  // LandXML, Alignments and Alignment already enclose the nest: 240 levels reach depth 243, below
  // the limit of 256, and 300 reach 303, above it.
  for (const auto& [depth, accepted] : {std::pair{240, true}, std::pair{300, false}}) {
    SCOPED_TRACE(depth);
    const std::string file = Edited(RoadFile(), "<CoordGeom>", nested(depth, "") + "<CoordGeom>");
    LandXmlDocument document;
    std::string error;
    EXPECT_EQ(xml::ReadLandXml(file, document, error), accepted);
    EXPECT_EQ(error, accepted ? "" : "LandXML文件的元素嵌套超过256层!");
  }
  // Deep inside every element whose text is read, too.
  const std::string deep = nested(300, "9");
  // Each case puts the nest into a different element whose text is wanted. The limit has to hold
  // while such text is being gathered, not only while the reader walks from element to element.
  const struct {
    const char* what;
    std::string file;
  } inText[] = {
      {"a point", Edited(RoadFile(), "<Start>3401000.000000 501000.000000</Start>",
                         "<Start>3401000.000000 " + deep + "501000.000000</Start>")},
      {"a CgPoint",
       Edited(RoadFile(), "<Alignments>",
              "<CgPoints><CgPoint name=\"P\">1 " + deep + "</CgPoint></CgPoints><Alignments>")},
      {"a PI",
       Edited(RoadFile(), "</CoordGeom>",
              "</CoordGeom><AlignPIs><AlignPI><PI>1 " + deep + "</PI></AlignPI></AlignPIs>")},
      {"a PVI", Edited(RoadFile(), "</CoordGeom>",
                       "</CoordGeom><Profile><ProfAlign name=\"P\"><PVI>0 " + deep +
                           "</PVI></ProfAlign></Profile>")},
      {"a superelevation station", Edited(RoadFile(), "</CoordGeom>",
                                          "</CoordGeom><Superelevation><FullSuperSta>" + deep +
                                              "</FullSuperSta></Superelevation>")},
  };
  LandXmlDocument document;
  std::string error;
  for (const auto& c : inText) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(xml::ReadLandXml(c.file, document, error));
    EXPECT_EQ(error, "LandXML文件的元素嵌套超过256层!");
  }
  // Three levels are allowed, but their 9 must not join the coordinate: glued together, y would
  // read 9501000 instead of 501000, and the first record would change.
  const std::string shallow =
      Edited(RoadFile(), "<Start>3401000.000000 501000.000000</Start>",
             "<Start>3401000.000000 " + nested(3, "9") + "501000.000000</Start>");
  ASSERT_TRUE(xml::ReadLandXml(shallow, document, error)) << error;
  EXPECT_EQ(ImportLandXmlAlignment(document, document.alignments[0]).records, RoadRecords());
}

// The reader meets every kind of broken input without crashing, hanging or growing without
// bound; whatever it accepts, the import takes or refuses cleanly.
TEST(LandXmlReader, SurvivesDamagedFiles) {
  // Two alignments, so that the cuts and edits below also fall on the border between them.
  const std::string road =
      LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS) + AlignmentXml("G2", SHORT_ELEMENTS));
  // Fixed inputs come first: empty and cut-off text, geometry elements of each kind without
  // content, and long runs without structure. Cut and randomly damaged copies of the road are
  // added after them.
  std::vector<std::string> inputs = {
      "",
      "<",
      "<LandXML",
      "<LandXML/>",
      "\xEF\xBB\xBF<LandXML><Alignments><Alignment><CoordGeom><Line/><Curve/><Spiral/></"
      "CoordGeom></Alignment></Alignments></LandXML>",
      std::string(100000, '<'),
      "<LandXML>" + std::string(200000, 'x') + "</LandXML>",
      // Entities that would expand to gigabytes.
      "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
      "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
      "<LandXML><Alignments><Alignment name=\"&f;\"/></Alignments></LandXML>",
  };
  std::string deep = "<LandXML>";
  // Three elements opened per round make 150000 levels with none closed, far beyond the nesting
  // limit.
  for (int i = 0; i < 50000; ++i) deep += "<Alignments><Alignment><CoordGeom>";
  inputs.push_back(deep);
  // Cuts the file off at every fifth byte, so that it ends inside tags, numbers and names alike.
  for (std::size_t n = 0; n < road.size(); n += 5) inputs.push_back(road.substr(0, n));
  std::mt19937 random(14);  // fixed seed: the same inputs in every run
  for (int i = 0; i < 3000; ++i) {
    std::string damaged = road;
    // Four small edits leave much of the structure in place, so that some inputs get past the XML
    // syntax and reach the import.
    for (int k = 0; k < 4; ++k) {
      // The text cannot run empty, which would make this a division by zero: four edits take out
      // at most 4 x 15 = 60 bytes, far fewer than the road has.
      const std::size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0: damaged[at] = static_cast<char>(random() % 256); break;
        case 1: damaged.erase(at, random() % 16); break;
        // Inserts up to 63 bytes copied from the road itself, which gives repeated tags and
        // attributes and not just noise.
        default: damaged.insert(at, road.substr(random() % road.size(), random() % 64)); break;
      }
    }
    inputs.push_back(damaged);
  }
  std::size_t accepted = 0;
  for (const std::string& input : inputs) {
    LandXmlDocument document;
    std::string error;
    if (!xml::ReadLandXml(input, document, error)) {
      // A refusal must say why; a failure with an empty message would look like success to code
      // that tests only the text.
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++accepted;
    for (const LandXmlAlignment& a : document.alignments) {
      const LandXmlImport imported = ImportLandXmlAlignment(document, a);
      // Exactly one of the two is empty: either there are records and no error, or an error and no
      // records.
      EXPECT_TRUE(imported.error.empty() != imported.records.empty());
      // Control records have a fixed size, so odd text taken from a damaged file must not make one
      // longer or shorter.
      for (const std::string& record : imported.records)
        EXPECT_EQ(record.size(), CONTROL_RECORD_SIZE);
    }
  }
  EXPECT_GT(accepted, 0u);  // the damage did not all land in the XML syntax
}

/// Runs kelvane-cli with `args`; `out` and `err` get what it printed.
int RunCli(const cli::Args& args, std::string& out, std::string& err) {
  // The command runs inside the test process and writes to two temporary files in place of the
  // standard streams; they disappear when they are closed.
  std::FILE* o = std::tmpfile();
  std::FILE* e = std::tmpfile();
  cli::Io io{o, e};
  const int status = cli::Main(args, io);
  // Goes back to the start first, since the command left the position behind what it wrote. The
  // byte is read into an int so that 0xFF stays distinct from EOF. Closes the file as well, so it
  // can be used only once for each.
  const auto drain = [](std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  };
  out = drain(o);
  err = drain(e);
  return status;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps the bytes as given; text mode could turn LF into CR LF on Windows.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A fatal assertion leaves only this helper; the calling test goes on.
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// With two alignments and no choice, or an unknown one, the command writes nothing, lists the
// names on standard output and reports wrong usage. Leaving out -o is a usage error without the
// list, and an input that does not exist is a refusal.
TEST(LandXmlCli, ImportChoosesTheAlignmentByName) {
  testing::TempFolder dir;
  WriteFile(dir / "two.xml", LandXmlFile(AlignmentXml("G1", ROAD_ELEMENTS) +
                                         AlignmentXml(reinterpret_cast<const char*>(u8"匝道A"),
                                                      SHORT_ELEMENTS, "1000")));
  const std::string two = (dir / "two.xml").string();
  const std::string kvd = (dir / "out.kvd").string();
  struct Case {
    cli::Args args;
    int status;
    const char* out;                   ///< what the standard output must be
    std::vector<std::string> records;  ///< of the written file; none when nothing is written
  } cases[] = {
      {{"import-landxml", two, "-o", kvd}, cli::EXIT_USAGE, "G1\n匝道A\n", {}},
      {{"import-landxml", two, "--alignment", "G3", "-o", kvd}, cli::EXIT_USAGE, "G1\n匝道A\n", {}},
      {{"import-landxml", two, "--alignment", reinterpret_cast<const char*>(u8"匝道A"), "-o", kvd},
       cli::EXIT_OK,
       "",
       ShortRecords()},
      {{"import-landxml", two, "--alignment", "G1", "-o", kvd}, cli::EXIT_OK, "", RoadRecords()},
      {{"import-landxml", two, "--alignment", "G1"}, cli::EXIT_USAGE, "", {}},
      {{"import-landxml", (dir / "none.xml").string(), "-o", kvd}, cli::EXIT_REFUSED, "", {}},
  };
  for (const Case& c : cases) {
    // The number of arguments is part of the label, since most cases name the same input file.
    SCOPED_TRACE(c.args[1] + " " + std::to_string(c.args.size()));
    // Clears the output of the case before, so that records found afterwards come from this run.
    std::filesystem::remove(kvd);
    std::string out, err;
    EXPECT_EQ(RunCli(c.args, out, err), c.status) << err;
    // The command prints UTF-8, while the expected literals are GBK.
    EXPECT_EQ(Utf8ToGbk(out), c.out);
    // When nothing was written, this reads a file that does not exist and must come to no records.
    EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(kvd)), c.records);
  }
}

// Names as the file writes them: two alignments of one name, and two that GBK cannot tell
// apart, are each reached and listed so that they can be told apart.
TEST(LandXmlCli, EveryAlignmentCanBeReachedByItsName) {
  testing::TempFolder dir;
  // Neither emoji exists in GBK, so the two names can be told apart only as long as they stay
  // UTF-8.
  const std::string grin = reinterpret_cast<const char*>(u8"路线\U0001F600");
  const std::string smile = reinterpret_cast<const char*>(u8"路线\U0001F642");
  WriteFile(
      dir / "same.xml",
      LandXmlFile(AlignmentXml("R1", ROAD_ELEMENTS) + AlignmentXml("R1", SHORT_ELEMENTS, "1000") +
                  AlignmentXml(grin, ROAD_ELEMENTS) + AlignmentXml(smile, SHORT_ELEMENTS, "1000")));
  const std::string same = (dir / "same.xml").string();
  const std::string kvd = (dir / "out.kvd").string();
  // A repeated name is listed with # and its place among its namesakes, counted from 1 in file
  // order; a name that occurs once stands plain.
  const std::string listing = "R1#1\nR1#2\n" + grin + "\n" + smile + "\n";
  // R1 alone fits two alignments and is refused with a hint to the numbered form. With two of
  // them, R1#0 and R1#3 are out of range. The name ending in a question mark must not be taken for
  // either emoji name.
  struct Case {
    std::string alignment;
    int status;
    std::string out;
    std::string err;  ///< part of the error output, GBK
    std::vector<std::string> records;
  } cases[] = {
      {"R1",
       cli::EXIT_USAGE,
       listing,
       "文件中有多条名为“R1”的线路，请用 --alignment R1#k 选择其中一条",
       {}},
      {"R1#1", cli::EXIT_OK, "", "", RoadRecords()},
      {"R1#2", cli::EXIT_OK, "", "", ShortRecords()},
      {"R1#3", cli::EXIT_USAGE, listing, "文件中没有名为“R1#3”的线路", {}},
      {"R1#0", cli::EXIT_USAGE, listing, "文件中没有名为“R1#0”的线路", {}},
      {smile, cli::EXIT_OK, "", "", ShortRecords()},
      {grin, cli::EXIT_OK, "", "", RoadRecords()},
      {reinterpret_cast<const char*>(u8"路线?"),
       cli::EXIT_USAGE,
       listing,
       "文件中没有名为“路线?”的线路",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    std::filesystem::remove(kvd);
    std::string out, err;
    EXPECT_EQ(RunCli({"import-landxml", same, "--alignment", c.alignment, "-o", kvd}, out, err),
              c.status);
    // Compared as UTF-8 without conversion, because in GBK the two emoji names would no longer
    // differ.
    EXPECT_EQ(out, c.out);
    // An empty expected text is found in any output, so the successful cases make no claim about
    // messages.
    EXPECT_NE(Utf8ToGbk(err).find(c.err), std::string::npos) << err;
    EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(kvd)), c.records);
  }
  // Without --alignment the list is the same.
  std::string out, err;
  EXPECT_EQ(RunCli({"import-landxml", same, "-o", kvd}, out, err), cli::EXIT_USAGE);
  EXPECT_EQ(out, listing);
}

// Works through files from end to end: control data to LandXML and back into a new control file,
// which must hold the same records.
TEST(LandXmlCli, ExportWritesWhatImportReadsBack) {
  testing::TempFolder dir;
  WriteFile(dir / "road.kvd", ComposeControlFile(0, RoadRecords()));
  std::string out, err;
  ASSERT_EQ(
      RunCli({"export-landxml", (dir / "road.kvd").string(), "-o", (dir / "road.xml").string()},
             out, err),
      cli::EXIT_OK)
      << err;
  LandXmlDocument document;
  std::string error;
  ASSERT_TRUE(xml::ReadLandXml(testing::ReadFileBytes(dir / "road.xml"), document, error));
  ASSERT_EQ(document.alignments.size(), 1u);
  // The alignment takes its name from the control file, road.kvd without its extension.
  EXPECT_EQ(document.alignments[0].name, "road");
  ASSERT_EQ(
      RunCli({"import-landxml", (dir / "road.xml").string(), "-o", (dir / "back.kvd").string()},
             out, err),
      cli::EXIT_OK)
      << err;
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "back.kvd")), RoadRecords());
  // A control data file of one record has no element to export.
  WriteFile(dir / "one.kvd", ComposeControlFile(0, {RoadRecords()[0]}));
  EXPECT_EQ(RunCli({"export-landxml", (dir / "one.kvd").string(), "-o", (dir / "one.xml").string()},
                   out, err),
            cli::EXIT_REFUSED);
  // A refused export must leave no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir / "one.xml"));
}

}  // namespace
}  // namespace kelvane
