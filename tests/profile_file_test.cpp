// The profile file NAME.kvz: reading, writing, and the status the main window shows.
#include <gtest/gtest.h>

#include <fstream>

#include "road/ProfileFile.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

// Takes profile files from text to PVIs and back, then through the disk to the status line.
// ParseProfileFile gives either the PVIs or the number of the line it could not read, and
// ProfileFileText writes a form it reads back unchanged. LoadProfileFile adds the design check on
// top, so a file can be readable and still be refused. Its result separates a missing file, a
// loaded profile and a refusal, and ProfileStatusText turns that into the text shown.
TEST(ProfileFile, ReadsEveryWayOfWritingAPvi) {
  // GBK bytes (this source's literals), a header, comments, blanks, commas, tabs and stations.
  const std::string text =
      "变坡点桩号,高程,竖曲线半径,类型,前长,后长\r\n"
      "# 设计院 2026\r\n"
      "\r\n"
      "K4+800, 416.18, \r\n"
      "K5+030.250\t427.68\t2000\r\n"
      "5150,425,1500,c\r\n"
      "ZK5+200 424.9 U 20 30\r\n"
      "5240,424.6,,U,10,15\r\n"
      "5300 424.5";
  const ProfileFileContent c = ParseProfileFile(text);
  // Zero means that no line was rejected; line numbers start at 1.
  ASSERT_EQ(c.badLine, 0);
  // Nine lines give six PVIs, because the header, the # line and the blank line are skipped.
  ASSERT_EQ(c.pvis.size(), 6u);
  EXPECT_EQ(c.pvis[0].chainage, 4800);
  // The empty field after the last comma reads as radius 0, which means no curve.
  EXPECT_EQ(c.pvis[0].radius, 0);
  EXPECT_EQ(c.pvis[1].chainage, 5030.25);
  EXPECT_EQ(c.pvis[1].radius, 2000);
  // A radius without a type letter means a parabola.
  EXPECT_EQ(c.pvis[1].type, CurveType::Parabola);
  // The type letter is accepted in lower case too.
  EXPECT_EQ(c.pvis[2].type, CurveType::Circle);
  EXPECT_EQ(c.pvis[3].type, CurveType::Unsymmetric);
  // Blanks cannot mark an empty field, so this line goes straight from elevation to U and its
  // lengths. The comma form on the next line keeps the empty radius field, and both fill the same
  // members.
  EXPECT_EQ(c.pvis[3].lengthIn, 20);
  EXPECT_EQ(c.pvis[3].lengthOut, 30);
  EXPECT_EQ(c.pvis[4].lengthOut, 15);
  // The last line counts even without a line end.
  EXPECT_EQ(c.pvis[5].elevation, 424.5);
  // The same file in UTF-8 reads the same.
  EXPECT_EQ(ParseProfileFile(GbkToUtf8(text)).pvis.size(), 6u);
}

TEST(ProfileFile, ABadLineRefusesTheFileWithItsNumber) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"0,10\n100,x\n", 2},               // elevation not a number
      {"0,10\nK0+100,11,abc\n", 2},       // radius not a number
      {"0,10\n100,11,500,Q\n", 2},        // unknown type
      {"0,10\n100,11,500,P,20,20\n", 2},  // lengths belong to U only
      {"0,10\n100,11,,U,20\n", 2},        // U needs both lengths
      {"0,10\n100,11,300,U,20,20\n", 2},  // U keeps its radius empty
      {"0,10\n100,11,0,P,,,7\n", 2},      // too many fields
      {"a,b\nc,d\n", 2},                  // one header line only
      {"0,10\n\n# x\n1e999,3\n", 4},      // not finite; blank and # lines count
      {"0,10\nK1+1000,3\n", 2},           // not a station
  };
  for (const auto& c : cases) {
    const ProfileFileContent content = ParseProfileFile(c.text);
    EXPECT_EQ(content.badLine, c.line) << c.text;
    // A refused file gives no PVIs at all, not even the good ones ahead of the bad line.
    EXPECT_TRUE(content.pvis.empty()) << c.text;
  }
}

TEST(ProfileFile, WritesSixDecimalsAndReadsBack) {
  std::vector<Pvi> pvis(4);
  // Members left out keep their defaults, so this PVI has no curve. The four cover each form of
  // line: no curve, P, U and C.
  pvis[0] = {4800, 416.18};
  pvis[1] = {5030.123456, 427.68, 94000.5, CurveType::Parabola};
  pvis[2] = {5150, 425, 0, CurveType::Unsymmetric, 20.25, 30};
  pvis[3] = {5300, 424.5, 1500, CurveType::Circle};
  const std::string text = ProfileFileText(pvis);
  // A PVI without a curve ends after its zero radius, P and C add their letter, and U leaves the
  // radius empty and adds both lengths.
  EXPECT_EQ(text,
            "变坡点桩号,高程,竖曲线半径,类型,前长,后长\r\n"
            "4800.000000,416.180000,0.000000\r\n"
            "5030.123456,427.680000,94000.500000,P\r\n"
            "5150.000000,425.000000,,U,20.250000,30.000000\r\n"
            "5300.000000,424.500000,1500.000000,C\r\n");
  const ProfileFileContent back = ParseProfileFile(text);
  ASSERT_EQ(back.badLine, 0);
  ASSERT_EQ(back.pvis.size(), 4u);
  // Exact equality works because the values above have at most six decimals; a finer value would
  // be rounded when written.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(back.pvis[k].chainage, pvis[k].chainage);
    EXPECT_EQ(back.pvis[k].elevation, pvis[k].elevation);
    EXPECT_EQ(back.pvis[k].radius, pvis[k].radius);
    EXPECT_EQ(back.pvis[k].type, pvis[k].type);
    EXPECT_EQ(back.pvis[k].lengthIn, pvis[k].lengthIn);
    EXPECT_EQ(back.pvis[k].lengthOut, pvis[k].lengthOut);
  }
}

TEST(ProfileFile, LoadsBesideTheControlFileAndSaysWhatItFound) {
  testing::TempFolder folder;
  const auto kvd = folder / "road.kvd";
  EXPECT_EQ(ProfilePathFor(kvd), folder / "road.kvz");
  ProfileLoad none = LoadProfileFile(ProfilePathFor(kvd));
  // A road without a profile file is an ordinary state of its own, not a refusal.
  EXPECT_EQ(none.state, ProfileLoad::None);
  EXPECT_EQ(ProfileStatusText(none), "纵断面: 无");

  std::vector<Pvi> pvis = {{4800, 416.18}, {5030, 427.68, 2000}, {5300, 416.88}};
  ASSERT_TRUE(SaveProfileFile(ProfilePathFor(kvd), pvis));
  ProfileLoad loaded = LoadProfileFile(ProfilePathFor(kvd));
  ASSERT_EQ(loaded.state, ProfileLoad::Loaded);
  EXPECT_EQ(ProfileStatusText(loaded), "纵断面: 3个变坡点");
  double z = 0;
  ASSERT_TRUE(loaded.profile.elevationAt(5000, z));
  // 5000 is 60 m into the curve: 426.18 on the grade line less 60²/4000 = 0.9.
  EXPECT_NEAR(z, 425.280, 0.0005);

  std::ofstream(folder / "bad.kvz", std::ios::binary) << "0,10\r\n50,11,zz\r\n";
  EXPECT_EQ(ProfileStatusText(LoadProfileFile(folder / "bad.kvz")),
            "纵断面: 纵断面文件第2行无法识别!");
  std::ofstream(folder / "overlap.kvz", std::ios::binary) << "0,10\n40,10.8,2500\n300,5.6\n";
  const ProfileLoad overlap = LoadProfileFile(folder / "overlap.kvz");
  // The lines are readable but the design fails: grades of +2 % and -2 % with R 2500 give a 100 m
  // curve, so its start lies at 40 - 50 = -10, before the first PVI.
  EXPECT_EQ(overlap.state, ProfileLoad::Refused);
  // PVIs are numbered from 1, so this is the one at 40.
  EXPECT_EQ(overlap.firstPvi, 2);
  // Unlike after a bad line, the PVIs are kept, so the profile dialog can list them for
  // correction.
  EXPECT_EQ(overlap.pvis.size(), 3u);
  std::filesystem::create_directory(folder / "dir.kvz");
  // A directory of that name exists but cannot be read as a file, which gives a message instead of
  // the state None.
  EXPECT_EQ(LoadProfileFile(folder / "dir.kvz").message, "无法打开纵断面文件!");
}

}  // namespace
}  // namespace kelvane
