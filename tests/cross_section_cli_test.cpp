// The cross-section file on the command line and beside the control data file.
#include <gtest/gtest.h>

#include <string>

#include "road/CrossSectionFile.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

using testing::RunCli;

// The letter on a line governs the change that leads up to it: C on the second line makes the
// whole span from 100 to 160 cubic. The first line goes without a letter.
const char* const TABLE =
    "桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\r\n"
    "K0+100,3.75,3.75,-2,-2\r\n"
    "K0+160,3.75,4.55,6,-2,C\r\n";

TEST(CrossSectionCli, InterpolatesAtAChainage) {
  testing::TempFolder dir;
  testing::WriteFileBytes(dir / "road.kvc", TABLE);
  const std::string file = (dir / "road.kvc").string();
  const std::string header = "chainage,left_width,right_width,left_slope,right_slope\n";
  struct Case {
    const char* at;
    const char* line;
  };
  // At 115, k = 15 / 60 = 0.25. The right width is 3.75 + 0.80 × 0.15625 = 3.875 and the left
  // slope -2 + 8 × 0.15625 = -0.75.
  const Case cases[] = {
      {"115", "115.0000,3.7500,3.8750,-0.7500,-2.0000\n"},  // cubic: 3k² − 2k³ = 0.15625
      {"K0+160", "160.0000,3.7500,4.5500,6.0000,-2.0000\n"},
      {"50", "50.0000,3.7500,3.7500,-2.0000,-2.0000\n"},  // before the first: the first holds
  };
  for (const Case& c : cases) {
    const testing::CliRun run = RunCli({"cross-section", file, "--at", c.at});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, header + c.line) << c.at;
  }
  // -o writes the file's bytes, CR LF.
  const testing::CliRun written =
      RunCli({"cross-section", file, "--at", "115", "-o", (dir / "at.csv").string()});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(testing::ReadFileBytes(dir / "at.csv"),
            "chainage,left_width,right_width,left_slope,right_slope\r\n"
            "115.0000,3.7500,3.8750,-0.7500,-2.0000\r\n");
}

TEST(CrossSectionCli, RefusesBadFilesAndArguments) {
  testing::TempFolder dir;
  testing::WriteFileBytes(dir / "bad.kvc", "0,3,3,-2,-2\r\n10,3,3,-25,-2\r\n");
  const std::string bad = (dir / "bad.kvc").string();
  const testing::CliRun refused = RunCli({"cross-section", bad, "--at", "5"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // The literal is GBK like the rest of the source, while the command writes UTF-8, so the
  // expected text is converted before comparing.
  EXPECT_EQ(refused.err, GbkToUtf8("横断面文件第2行的横坡超出±20%: ") + bad + "\n");
  EXPECT_EQ(RunCli({"cross-section", (dir / "none.kvc").string(), "--at", "5"}).status, 1);
  // Status 1 stands for a file that cannot be used, 2 for wrong arguments. The file here is the
  // bad one, so a 2 also shows that the argument error wins.
  EXPECT_EQ(RunCli({"cross-section", bad}).status, 2);
  EXPECT_EQ(RunCli({"cross-section", bad, "--at", "K0+"}).status, 2);
}

TEST(CrossSectionFile, LoadsBesideTheControlFileWithItsStatus) {
  testing::TempFolder dir;
  EXPECT_EQ(CrossSectionPathFor(dir / "road.kvd"), dir / "road.kvc");
  // A missing file is an ordinary state with its own status text, since a road may have no
  // cross-section.
  const CrossSectionLoad none = LoadCrossSectionFile(dir / "road.kvc");
  EXPECT_EQ(CrossSectionStatusText(none), "横断面: 无");
  testing::WriteFileBytes(dir / "road.kvc", TABLE);
  const CrossSectionLoad loaded = LoadCrossSectionFile(dir / "road.kvc");
  EXPECT_EQ(CrossSectionStatusText(loaded), "横断面: 2个断面");
  ASSERT_TRUE(SaveCrossSectionFile(dir / "copy.kvc", loaded.table));
  EXPECT_EQ(testing::ReadFileBytes(dir / "copy.kvc"), FormatCrossSectionFile(loaded.table));
  // Chainages must strictly increase, so a repeated one is refused and the parser's message
  // becomes the status text.
  testing::WriteFileBytes(dir / "road.kvc", "0,3,3,-2,-2\n0,3,3,-2,-2\n");
  EXPECT_EQ(CrossSectionStatusText(LoadCrossSectionFile(dir / "road.kvc")),
            "横断面: 横断面文件第2行的桩号未大于第1行的桩号!");
}

}  // namespace
}  // namespace kelvane
