// LandXML <StaEquation> to NAME.kvb on import, and NAME.kvb back to <StaEquation> on export.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "exchange/LandXmlStations.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "road/StationEquationFile.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

// The road with equations placed before its geometry, as some programs write them.
std::string RoadWith(const std::string& equations) {
  return testing::LandXmlFile("<Alignment name=\"G1\" length=\"790\" staStart=\"0\">" + equations +
                              "<CoordGeom>" + testing::ROAD_ELEMENTS + "</CoordGeom></Alignment>");
}

std::vector<StationEquation> Imported(const std::string& file, std::vector<std::string>& warnings) {
  LandXmlDocument document;
  std::string error;
  EXPECT_TRUE(xml::ReadLandXml(file, document, error)) << GbkToUtf8(error);
  if (document.alignments.empty()) return {};
  return ImportLandXmlStations(document, document.alignments[0], warnings);
}

TEST(LandXmlStations, BackStationsFollowFromTheInternalStations) {
  std::vector<std::string> warnings;
  // A short chain of 10 m at 200, then a long chain of 30 m given by staInternal and staAhead
  // only, listed after it in the file but before it in travel order is no matter: sorted.
  const auto equations =
      Imported(RoadWith("<StaEquation staInternal=\"500\" staAhead=\"480\"/>"
                        "<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/>"),
               warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(equations.size(), 2u);
  EXPECT_EQ(equations[0].back, 200);
  EXPECT_EQ(equations[0].ahead, 210);
  EXPECT_EQ(equations[1].back, 510);  // 210 + (500 - 200)
  EXPECT_EQ(equations[1].ahead, 480);

  // A staBack that disagrees with its place is told; unreadable ones are left out.
  warnings.clear();
  const auto told = Imported(
      RoadWith("<StaEquation staBack=\"205\" staAhead=\"210\" staInternal=\"200\"/>"
               "<StaEquation staBack=\"x\" staAhead=\"300\"/><StaEquation staAhead=\"300\"/>"),
      warnings);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].back, 200);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[2].find("staBack 205.000与staInternal所在的桩号200.000不符"),
            std::string::npos)
      << GbkToUtf8(warnings[2]);
}

TEST(LandXmlStations, CommandLineImportWritesTheEquationFileAndExportReadsIt) {
  testing::TempFolder folder;
  const auto xmlIn = folder / "in.xml";
  {
    std::ofstream(xmlIn, std::ios::binary)
        << RoadWith("<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/>");
  }
  const auto kvd = (folder / "road.kvd").string();
  ASSERT_EQ(testing::RunCli({"import-landxml", xmlIn.string(), "-o", kvd}).status, 0);
  EXPECT_EQ(testing::ReadFileBytes(folder / "road.kvb"),
            "断前桩号,断后桩号,断链类型,断链长度\r\nK0+200.000,K0+210.000,短链,10.000\r\n");

  const auto xmlOut = folder / "out.xml";
  ASSERT_EQ(testing::RunCli({"export-landxml", kvd, "-o", xmlOut.string()}).status, 0);
  const std::string written = testing::ReadFileBytes(xmlOut);
  EXPECT_NE(written.find("<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/>"),
            std::string::npos)
      << written;
  std::vector<std::string> warnings;
  const auto again = Imported(written, warnings);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].back, 200);
  EXPECT_EQ(again[0].ahead, 210);

  // An alignment without equations replaces the old file by one without any.
  std::ofstream(xmlIn, std::ios::binary) << testing::RoadFile();
  ASSERT_EQ(testing::RunCli({"import-landxml", xmlIn.string(), "-o", kvd, "--force"}).status, 0);
  EXPECT_EQ(testing::ReadFileBytes(folder / "road.kvb"), "断前桩号,断后桩号,断链类型,断链长度\r\n");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(LandXmlStationsWindow, ImportWritesTheEquationsBesideTheControlFileAndExportWritesThem) {
  SetLandXmlCodec(&xml::QtLandXmlCodec());
  testing::TempFolder dir;
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
  dialog.onInitDialog(f.window);
  std::ofstream(dir / "road.xml", std::ios::binary)
      << RoadWith("<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/>");
  f.toolkit.fileChoices.push_back({dir / "road.xml", "road.xml", 1});
  f.toolkit.fileChoices.push_back({dir / "road.kvd", "road.kvd", 1});  // where to save
  dialog.onCommand(ui::MENU_IMPORT_LANDXML);
  ASSERT_EQ(dialog.equations.size(), 1u);
  EXPECT_EQ(dialog.equations.stationAt(300), 310.0);
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvb"),
            "断前桩号,断后桩号,断链类型,断链长度\r\nK0+200.000,K0+210.000,短链,10.000\r\n");

  f.toolkit.fileChoices.push_back({dir / "out.xml", "out.xml", 1});
  dialog.onCommand(ui::MENU_EXPORT_LANDXML);
  EXPECT_NE(testing::ReadFileBytes(dir / "out.xml")
                .find("<StaEquation staBack=\"200\" staAhead=\"210\" staInternal=\"200\"/>"),
            std::string::npos);
  SetLandXmlCodec(nullptr);
}

}  // namespace
}  // namespace kelvane
