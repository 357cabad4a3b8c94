// LandXML profiles: <Profile><ProfAlign> to PVIs and back, in the window's codec and through
// kelvane-cli.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlProfile.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "road/ProfileFile.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using testing::LandXmlFile;

// The first worked example's PVI as a parabola of 180 m, a circle and an unsymmetric curve.
constexpr char8_t PROFILE[] = u8R"(<Profile><ProfAlign name="设计线">
<PVI>4800 416.18</PVI>
<ParaCurve length="180">5030 427.68</ParaCurve>
<CircCurve length="CIRC" radius="3000">5400 412.88</CircCurve>
<UnsymParaCurve lengthIn="40" lengthOut="60">5700 421.88</UnsymParaCurve>
<PVI>6000 415.88</PVI>
</ProfAlign><ProfAlign name="旧线"><PVI>0 10</PVI><PVI>100 11</PVI></ProfAlign></Profile>)";

// Splices the two profiles into the standard road just before its closing Alignment tag, so that
// they belong to G1. The search for CIRC is case-sensitive: it passes over the CircCurve tag and
// hits only the length placeholder. The caller thus chooses a circle length that fits the radius
// or contradicts it.
std::string RoadWithProfile(const std::string& circleLength,
                            std::string_view units = testing::METRIC_UNITS) {
  std::string profile = reinterpret_cast<const char*>(PROFILE);  // UTF-8, as files are
  profile.replace(profile.find("CIRC"), 4, circleLength);
  std::string alignment = testing::AlignmentXml("G1", testing::ROAD_ELEMENTS);
  alignment.insert(alignment.find("</Alignment>"), profile);
  return LandXmlFile(alignment, testing::LANDXML_1_2, units);
}

// Parses file text to a document. EXPECT is used because a fatal assertion cannot stand in a
// function that returns a value; after a failed read the caller goes on with whatever document
// came back.
LandXmlDocument Read(const std::string& bytes) {
  LandXmlDocument d;
  std::string error;
  EXPECT_TRUE(xml::ReadLandXml(bytes, d, error)) << error;
  return d;
}

TEST(LandXmlProfile, ReadsEveryKindOfPvi) {
  // -4 % then +3 % at 5400: the arc R·|Δθ| is 209.909 m.
  const LandXmlDocument d = Read(RoadWithProfile("209.909"));
  ASSERT_EQ(d.alignments.size(), 1u);
  // Both ProfAlign elements arrive in file order. Without a name the import takes the first, as
  // the check of the name below shows.
  ASSERT_EQ(d.alignments[0].profiles.size(), 2u);
  const LandXmlProfileImport p = ImportLandXmlProfile(d, d.alignments[0]);
  ASSERT_TRUE(p.error.empty()) << p.error;
  EXPECT_TRUE(p.warnings.empty());
  EXPECT_EQ(p.name, "设计线");
  ASSERT_EQ(p.pvis.size(), 5u);
  // The grades are 11.5 / 230 = +5 % before this PVI and -14.8 / 370 = -4 % after it, so ω is 9 %
  // and the radius 180 / 0.09 = 2000 m. The file gives only the length, hence the tolerance on a
  // derived radius.
  EXPECT_NEAR(p.pvis[1].radius, 2000, 1e-9);  // L 180 over ω 9 %
  EXPECT_EQ(p.pvis[1].type, CurveType::Parabola);
  EXPECT_EQ(p.pvis[2].type, CurveType::Circle);
  // The circle states its radius in the file, so the value comes through exactly.
  EXPECT_EQ(p.pvis[2].radius, 3000);
  EXPECT_EQ(p.pvis[3].type, CurveType::Unsymmetric);
  EXPECT_EQ(p.pvis[3].lengthIn, 40);
  EXPECT_EQ(p.pvis[3].lengthOut, 60);
  EXPECT_EQ(p.pvis[4].chainage, 6000);

  // The other profile by name, a name that is not there, and a circle's length that fits
  // neither reading.
  EXPECT_EQ(ImportLandXmlProfile(d, d.alignments[0], "旧线").pvis.size(), 2u);
  EXPECT_FALSE(ImportLandXmlProfile(d, d.alignments[0], "无").error.empty());
  // 250 m is about 40 m away from the arc of 209.909 m, so the length contradicts the radius. The
  // import still succeeds and reports the contradiction as a single warning.
  const LandXmlDocument wrong = Read(RoadWithProfile("250"));
  const LandXmlProfileImport w = ImportLandXmlProfile(wrong, wrong.alignments[0]);
  EXPECT_TRUE(w.error.empty());
  ASSERT_EQ(w.warnings.size(), 1u);
  // Messages count PVIs from 1: the circle at 5400 has index 2 and is named as the third.
  EXPECT_NE(w.warnings[0].find("第3个变坡点"), std::string::npos);
  // The horizontal length is accepted as well.
  Profile circle;
  // An empty message means that the profile accepted the PVIs; its computed elements are read only
  // after that.
  ASSERT_TRUE(circle.assign(p.pvis).message.empty());
  const LandXmlDocument horizontal =
      Read(RoadWithProfile(FormatFixed(circle.elements()[2].length, 3)));
  EXPECT_TRUE(ImportLandXmlProfile(horizontal, horizontal.alignments[0]).warnings.empty());
}

TEST(LandXmlProfile, FeetAndRefusals) {
  // Chainages, elevations, radii and lengths are all in feet here, so one factor applies: 3000 ft
  // becomes 914.4 m. The grades and the fit between arc length and radius are ratios and stay as
  // they were.
  const LandXmlDocument feet = Read(RoadWithProfile(
      "209.909", R"(<Units><Imperial linearUnit="foot" areaUnit="squareFoot"/></Units>)"));
  const LandXmlProfileImport p = ImportLandXmlProfile(feet, feet.alignments[0]);
  ASSERT_EQ(p.pvis.size(), 5u);
  EXPECT_EQ(p.pvis[1].chainage, 5030 * 0.3048);
  EXPECT_EQ(p.pvis[1].elevation, 427.68 * 0.3048);
  EXPECT_EQ(p.pvis[2].radius, 3000 * 0.3048);

  // Each piece goes in between the PVIs at 4800 and 5030: a point with one number, a point with a
  // letter for its chainage, a length that is no number, and a curve of 2000 m that would reach
  // 1000 m to either side of a PVI only 100 m from its neighbour.
  for (const char* bad :
       {"<PVI>4800</PVI>", "<PVI>x 1</PVI>", "<ParaCurve length=\"abc\">4900 420</ParaCurve>",
        "<ParaCurve length=\"2000\">4900 420</ParaCurve>"}) {
    std::string bytes = RoadWithProfile("209.909");
    bytes.insert(bytes.find("<ParaCurve length=\"180\">"), bad);
    const LandXmlDocument d = Read(bytes);
    const LandXmlProfileImport r = ImportLandXmlProfile(d, d.alignments[0]);
    EXPECT_FALSE(r.error.empty()) << bad;
    // A refusal gives no PVIs at all, so a caller cannot take up a profile from which the bad
    // point is merely missing.
    EXPECT_TRUE(r.pvis.empty()) << bad;
  }
}

TEST(LandXmlProfile, ExportReadsBackToTheSamePvis) {
  const LandXmlDocument d = Read(RoadWithProfile("209.909"));
  const LandXmlProfileImport p = ImportLandXmlProfile(d, d.alignments[0]);
  Profile profile;
  ASSERT_TRUE(profile.assign(p.pvis).message.empty());
  LandXmlAlignment a = d.alignments[0];
  // Replaces both profiles read from the file with the exported one, so the file written holds a
  // single ProfAlign.
  a.profiles = {ExportLandXmlProfile(profile, "设计线")};
  const std::string bytes = xml::WriteLandXml(LandXmlDocumentFor(a, 0));
  // The length is worked back from the radius, 2000 x 0.09 = 180 m, and numbers are written with
  // six decimals.
  EXPECT_NE(bytes.find("<ParaCurve length=\"180.000000\">5030.000000 427.680000</ParaCurve>"),
            std::string::npos)
      << bytes;
  const LandXmlDocument again = Read(bytes);
  const LandXmlProfileImport back = ImportLandXmlProfile(again, again.alignments[0]);
  ASSERT_TRUE(back.error.empty()) << back.error;
  EXPECT_TRUE(back.warnings.empty());
  ASSERT_EQ(back.pvis.size(), p.pvis.size());
  for (std::size_t k = 0; k < p.pvis.size(); ++k) {
    EXPECT_EQ(back.pvis[k].chainage, p.pvis[k].chainage);
    // Rounding the length to six decimals is an error of up to 5e-7 m; divided by ω 0.09 it moves
    // the parabola's radius by up to about 5.6e-6 m, which the tolerance has to allow.
    EXPECT_NEAR(back.pvis[k].radius, p.pvis[k].radius, 1e-5);
    EXPECT_EQ(back.pvis[k].type, p.pvis[k].type);
  }
}

TEST(LandXmlProfile, CommandLineWritesAndExportsTheProfileFile) {
  testing::TempFolder folder;
  const std::string xmlFile = (folder / "road.xml").string();
  const std::string kvd = (folder / "road.kvd").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(xmlFile, std::ios::binary) << RoadWithProfile("209.909");
  const auto run = testing::RunCli({"import-landxml", xmlFile, "-o", kvd});
  ASSERT_EQ(run.status, 0) << run.err;
  // The command is given only road.kvd; the profile goes beside it under the same stem with the
  // extension kvz.
  ProfileLoad load = LoadProfileFile(folder / "road.kvz");
  ASSERT_EQ(load.state, ProfileLoad::Loaded);
  EXPECT_EQ(load.profile.size(), 5u);
  // --profile picks another one; an unknown name refuses.
  ASSERT_EQ(testing::RunCli({"import-landxml", xmlFile, "--profile",
                             reinterpret_cast<const char*>(u8"旧线"), "--force", "-o", kvd})
                .status,
            0);
  EXPECT_EQ(LoadProfileFile(folder / "road.kvz").profile.size(), 2u);
  EXPECT_EQ(testing::RunCli({"import-landxml", xmlFile, "--profile", "none", "--force", "-o", kvd}).status, 1);

  const std::string out = (folder / "out.xml").string();
  ASSERT_EQ(testing::RunCli({"export-landxml", kvd, "-o", out}).status, 0);
  const LandXmlDocument exported = Read(testing::ReadFileBytes(out));
  ASSERT_EQ(exported.alignments[0].profiles.size(), 1u);
  // Two elements, not five: the export takes the profile beside road.kvd, which the second import
  // replaced and the refused third one left as it was.
  EXPECT_EQ(exported.alignments[0].profiles[0].elements.size(), 2u);
}

TEST(LandXmlProfile, TheWindowImportsAndExportsTheProfile) {
  // The codec is set for the whole process, so it is installed before the window needs it and
  // taken out again at the end of the test.
  SetLandXmlCodec(&xml::QtLandXmlCodec());
  testing::TempFolder folder;
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
  dialog.onInitDialog(f.window);
  std::ofstream(folder / "road.kvd", std::ios::binary) << ComposeControlFile(0, {});
  std::ofstream(folder / "road.xml", std::ios::binary) << RoadWithProfile("209.909");
  f.toolkit.fileChoices.push_back({folder / "road.kvd", "road.kvd", 1});
  dialog.onCommand(ID_OPEN_CREATE);
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 无");
  // The import writes a new control data file, and its profile beside it.
  f.toolkit.fileChoices.push_back({folder / "road.xml", "road.xml", 1});
  f.toolkit.fileChoices.push_back({folder / "G1.kvd", "G1.kvd", 1});
  // The import uses up two queued choices in order: the file to read, then the place to save the
  // control data.
  dialog.onCommand(ui::MENU_IMPORT_LANDXML);
  EXPECT_EQ(dialog.fileName, "G1.kvd");
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 5个变坡点");
  EXPECT_EQ(LoadProfileFile(folder / "G1.kvz").profile.size(), 5u);
  // The profile follows the new G1.kvd; the road.kvd that was open before must not gain one.
  EXPECT_FALSE(std::filesystem::exists(folder / "road.kvz"));

  f.toolkit.fileChoices.push_back({folder / "out.xml", "out.xml", 1});
  dialog.onCommand(ui::MENU_EXPORT_LANDXML);
  const LandXmlDocument exported = Read(testing::ReadFileBytes(folder / "out.xml"));
  ASSERT_EQ(exported.alignments.size(), 1u);
  ASSERT_EQ(exported.alignments[0].profiles.size(), 1u);
  EXPECT_EQ(exported.alignments[0].profiles[0].elements.size(), 5u);
  SetLandXmlCodec(nullptr);
}

}  // namespace
}  // namespace kelvane
