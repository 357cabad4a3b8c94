// LandXML superelevation to cross-section lines: the side that rises follows the curve's turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/StakeDialog.hpp"
#include "app/SuperelevationDialog.hpp"
#include "exchange/LandXmlSuperelevation.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "road/CrossSectionFile.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/LandXmlReading.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

// The road turns right from 100 to 410 and left from 530 to 740.
const char* const RIGHT_CURVE =
    "<Superelevation staStart=\"70\" staEnd=\"440\"><BeginRunoutSta>70</BeginRunoutSta>"
    "<BeginRunoffSta>100</BeginRunoffSta><FullSuperSta>180</FullSuperSta>"
    "<FullSuperelev>6</FullSuperelev><RunoffSta>330</RunoffSta>"
    "<StartofRunoutSta>410</StartofRunoutSta><EndofRunoutSta>440</EndofRunoutSta>"
    "</Superelevation>";
// Inside <CrossSects>, a signed rate, no runout stations.
const char* const LEFT_CURVE =
    "<CrossSects><CrossSect sta=\"600\"/><Superelevation><BeginRunoffSta>530</BeginRunoffSta>"
    "<FullSuperSta>590</FullSuperSta><FullSuperelev>-4</FullSuperelev><RunoffSta>680</RunoffSta>"
    "<StartofRunoutSta>740</StartofRunoutSta></Superelevation></CrossSects>";

// Puts both blocks inside the one alignment: the right curve's directly under it, the left curve's
// wrapped in CrossSects. The reader has to find them in either place, which the count of two in
// Imported checks.
std::string RoadWithSuperelevation() {
  std::string alignment = testing::AlignmentXml("G1", testing::ROAD_ELEMENTS);
  alignment.insert(alignment.rfind("</Alignment>"), std::string(RIGHT_CURVE) + LEFT_CURVE);
  return testing::LandXmlFile(alignment);
}

// Takes the normal section as crown slope in percent, left width and right width. The stations
// alone do not tell which side rises, so the road's records are passed in along with them.
SuperelevationImport Imported(const NormalSection& normal) {
  LandXmlDocument document;
  std::string error;
  EXPECT_TRUE(xml::ReadLandXml(RoadWithSuperelevation(), document, error)) << GbkToUtf8(error);
  EXPECT_EQ(document.alignments.at(0).superelevations.size(), 2u);
  return ImportLandXmlSuperelevation(document, document.alignments.at(0), testing::RoadRecords(),
                                     normal);
}

TEST(LandXmlSuperelevation, RightAndLeftTurningCurvesRaiseTheOutside) {
  const SuperelevationImport imported = Imported({-2.0, 3.5, 4.0});
  EXPECT_EQ(testing::Joined(imported.warnings), "");
  struct Line {
    // Slopes are in percent and count upward from the centre line to the edge, so 6 and -6 form
    // one plane that is high on the left.
    double chainage, left, right;
  };
  // On the right curve the left side climbs from 0 at 100 to 6 at 180. It passes 2, the crown's
  // slope mirrored, after 80 x 2 / 6 = 80/3 m; until there the right side stays at -2, and from
  // there both tilt as one plane. Leaving, 6 falls to 2 after 80 x 4 / 6 = 160/3 m. On the left
  // curve 2 is half of 4, which gives 560 and 710, and without runout stations its lines begin at
  // 530 and end at 740.
  const Line expected[] = {
      {70, -2, -2}, {100, 0, -2},  {100 + 80.0 / 3, 2, -2},
      {180, 6, -6}, {330, 6, -6},  {330 + 160.0 / 3, 2, -2},
      {410, 0, -2}, {440, -2, -2}, {530, -2, 0},
      {560, -2, 2}, {590, -4, 4},  {680, -4, 4},
      {710, -2, 2}, {740, -2, 0},
  };
  const auto& s = imported.table.stations();
  ASSERT_EQ(s.size(), std::size(expected));
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    // The stations at a third of the runoff have no exact binary form, so chainages get a
    // tolerance while slopes and widths compare exactly.
    EXPECT_NEAR(s[i].chainage, expected[i].chainage, 1e-9);
    EXPECT_EQ(s[i].leftSlope, expected[i].left);
    EXPECT_EQ(s[i].rightSlope, expected[i].right);
    EXPECT_EQ(s[i].leftWidth, 3.5);
    EXPECT_EQ(s[i].rightWidth, 4.0);
  }
  // Between the stations the table interpolates: on the right curve the left edge is high.
  EXPECT_GT(imported.table.elevationAt(250, -3.5, 100), 100);
  // Offsets are negative to the left. At 250 the left slope is 6 %, so 3.5 m out the surface lies
  // 0.21 m above the centre's 100; at 635 it is -4 %, which puts the same edge 0.14 m below.
  EXPECT_LT(imported.table.elevationAt(635, -3.5, 100), 100);
}

TEST(LandXmlSuperelevation, StationsWithoutACurveOrOutOfOrderAreLeftOut) {
  LandXmlDocument document;
  document.alignments.resize(1);
  // Fields hold text, as in the file, and those not set stay empty. Stations 20 to 60 lie before
  // the first curve begins at 100, so there is no turn to take a side from.
  LandXmlSuperelevation straight;  // over the first straight only
  straight.fullSuper = "20";
  straight.runoff = "60";
  straight.fullSuperelev = "5";
  // The runoff begins at 200, behind the full superelevation at 180. All its stations lie within
  // the right curve, so only their order can rule it out.
  LandXmlSuperelevation reversed;
  reversed.beginRunoff = "200";
  reversed.fullSuper = "180";
  reversed.runoff = "330";
  reversed.fullSuperelev = "5";
  document.alignments[0].superelevations = {straight, reversed};
  const SuperelevationImport imported = ImportLandXmlSuperelevation(
      document, document.alignments[0], testing::RoadRecords(), NormalSection{});
  // Each item is dropped with its own warning, numbered from 1 in file order, and the table stays
  // empty when none remains.
  EXPECT_TRUE(imported.table.empty());
  EXPECT_EQ(
      imported.warnings,
      (std::vector<std::string>{"第1个超高(Superelevation)处没有曲线，无法确定超高方向，已忽略。",
                                "第2个超高(Superelevation)的桩号未按顺序排列，已忽略。"}))
      << testing::Joined(imported.warnings);
}

TEST(LandXmlSuperelevation, ImportLandXmlWritesTheCrossSectionBeside) {
  testing::TempFolder dir;
  testing::WriteFileBytes(dir / "road.xml", RoadWithSuperelevation());
  const std::string xml = (dir / "road.xml").string();
  const std::string out = (dir / "road.kvd").string();
  // The single --width sets both sides, and --crown gives the slope of the normal section.
  const testing::CliRun run =
      testing::RunCli({"import-landxml", xml, "--width", "3.75", "--crown", "-2.5", "-o", out});
  ASSERT_EQ(run.status, 0) << run.err;
  const CrossSectionLoad load = LoadCrossSectionFile(dir / "road.kvc");
  ASSERT_EQ(load.state, CrossSectionLoad::Loaded) << GbkToUtf8(load.message);
  EXPECT_EQ(load.table.stations().front().leftSlope, -2.5);
  // Index 3 is the full superelevation at 180. The crown of -2.5 shifts the station where the
  // plane forms, but not the 6 % taken from the file.
  EXPECT_EQ(load.table.stations()[3].leftSlope, 6.0);
  EXPECT_EQ(load.table.stations()[3].rightWidth, 3.75);
  // Both texts are cut to 80 bytes, so the compare covers the header and the start of the first
  // line.
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvc").substr(0, 80),
            std::string("桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\r\n"
                        "70.000000,3.750000,3.750000,-2.500000,-2.500000,L\r\n")
                .substr(0, 80));
  // An existing one is replaced only with --force; without --width none is written.
  const testing::CliRun again =
      testing::RunCli({"import-landxml", xml, "--width", "3.75", "--force", "-o", out});
  EXPECT_EQ(again.status, 0) << again.err;
  // Both outputs go, so that the next run needs no --force and a road.kvc found afterwards would
  // be its own.
  std::filesystem::remove(dir / "road.kvc");
  std::filesystem::remove(dir / "road.kvd");
  const testing::CliRun plain = testing::RunCli({"import-landxml", xml, "-o", out});
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.err.find("--width"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "road.kvc"));
  std::filesystem::remove(dir / "road.kvd");
  EXPECT_EQ(testing::RunCli({"import-landxml", xml, "--width", "x", "-o", out}).status, 2);
  testing::WriteFileBytes(dir / "road.kvc", "old");
  // Only road.kvc is in the way here, yet road.kvd is not written either: the refusal covers the
  // whole import, so no control file appears beside a cross-section that belongs to something
  // else.
  EXPECT_EQ(testing::RunCli({"import-landxml", xml, "--width", "3", "-o", out}).status, 1);
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvc"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "road.kvd"));
}

TEST(LandXmlSuperelevation, TheWindowsImportAsksForTheCrownAndWidths) {
  SetLandXmlCodec(&xml::QtLandXmlCodec());
  testing::TempFolder dir;
  testing::WriteFileBytes(dir / "road.xml", RoadWithSuperelevation());
  // Runs one import in a window of its own and hands the modal dialog to the answer, which plays
  // the user. Gives back the messages and the cross-section status line.
  const auto import = [&](std::function<void(testing::FakeWindow&, ui::DialogHandler&)> answer) {
    testing::MainWindowFixture f;
    StakeDialog dialog{f.toolkit};
    dialog.onInitDialog(f.window);
    f.toolkit.fileChoices.push_back({dir / "road.xml", "road.xml", 1});
    f.toolkit.fileChoices.push_back({dir / "G1.kvd", "G1.kvd", 1});
    // Queued before the command, because the dialog runs inside the import call.
    f.toolkit.modalScripts.push_back(std::move(answer));
    dialog.onImportLandXml();
    EXPECT_EQ(f.toolkit.modalRuns.back(), ui::SUPERELEVATION_DIALOG);
    return std::make_pair(f.toolkit.messages(), f.window.text(ID_CROSS_SECTION_STATUS));
  };
  const auto [asked, status] = import([](testing::FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.text(ID_SE_CROWN), "-2");
    w.type(ID_SE_LEFT_WIDTH, "3.5");
    w.type(ID_SE_RIGHT_WIDTH, "4");
    h.onCommand(ID_SE_OK);
  });
  (void)asked;
  // The count equals the table of the first test, as crown and widths are the same.
  EXPECT_EQ(status, "横断面: 14个断面");
  const CrossSectionLoad load = LoadCrossSectionFile(dir / "G1.kvc");
  ASSERT_EQ(load.state, CrossSectionLoad::Loaded);
  EXPECT_EQ(load.table.stations()[3].leftSlope, 6.0);
  EXPECT_EQ(load.table.stations()[3].rightWidth, 4.0);

  // Declined: the alignment comes without a cross-section.
  std::filesystem::remove(dir / "G1.kvc");
  const auto [plain, none] =
      import([](testing::FakeWindow&, ui::DialogHandler& h) { h.onCommand(ID_SE_CANCEL); });
  (void)plain;
  EXPECT_FALSE(std::filesystem::exists(dir / "G1.kvc"));
  EXPECT_EQ(none, "横断面: 无");
  // The codec is process-wide state, so it is cleared for the tests that follow.
  SetLandXmlCodec(nullptr);
}

}  // namespace
}  // namespace kelvane
