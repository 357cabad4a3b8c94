// kelvane-cli reverse: output lines, messages and exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

using testing::CliRun;

// Standard output as printed (UTF-8), the error text as GBK for comparison.
CliRun RunCli(const cli::Args& args) {
  // The qualified name reaches the shared helper; a plain RunCli here would call this function
  // again without end. Only the error text is converted, so expected messages can be written as
  // literals while names in the output need GbkToUtf8.
  CliRun run = testing::RunCli(args);
  run.err = Utf8ToGbk(run.err);
  return run;
}

void WriteControlFile(const std::filesystem::path& path, const std::vector<std::string>& records) {
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // command opens it.
  std::ofstream(path, std::ios::binary) << ComposeControlFile(0, records);
}

TEST(ReverseCommand, PrintsOneLinePerPointAndExitsWithItsStatus) {
  testing::TempFolder folder;
  const std::string kvd = (folder / "road.kvd").string();
  // A straight due north, then a circular curve of radius 100 turning right by 0.5 rad.
  WriteControlFile(kvd, {ControlRecord::compose("0", "直线", "∞", "1000", "2000"),
                         ControlRecord::compose("100", "圆曲线", "100", "1100", "2000"),
                         ControlRecord::compose("150", "终点", "100", "1147.943", "2012.242")});
  const std::string one = (folder / "one.kvd").string();
  // A single record has no following one to end an element, so no road can be built from it.
  WriteControlFile(one, {ControlRecord::compose("0", "直线", "∞", "1000", "2000")});
  const std::string bad = (folder / "bad.kvd").string();
  // Radius 0 makes the second element impossible to compute, while the straight before it stays
  // usable.
  WriteControlFile(bad, {ControlRecord::compose("0", "直线", "∞", "1000", "2000"),
                         ControlRecord::compose("100", "圆曲线", "0", "1100", "2000"),
                         ControlRecord::compose("150", "终点", "∞", "1150", "2000")});
  const std::string points = (folder / "points.txt").string();
  // GBK name "桩一", a header line that is not a point, a point before the start, one after
  // the end, and one on the curve's inside.
  std::ofstream(points, std::ios::binary)
      << "桩一,1050,2003\r\nname,X,Y\r\nA\t990\t2000\r\nB 1160 2020\r\n# end\r\n";

  const std::string utf8Name = GbkToUtf8("桩一");
  // On the straight, X minus 1000 is the chainage and Y minus 2000 the offset, positive to the
  // right: (1050, 2003) gives 50 and 3, (1050, 1996.5) gives 50 and -3.5. Skipped lines and
  // unusable elements are told on the error stream and leave status 0; a file that cannot be
  // opened or holds no road gives status 1 and no output. Points off either end keep their line,
  // with chainage and offset empty.
  struct Case {
    cli::Args args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"reverse", kvd, "--point", "1050,2003"},
       0,
       "P,1050.0000,2003.0000,50.0000,3.0000,ok\n",
       ""},
      {{"reverse", "--point", "1050,1996.5", kvd},
       0,
       "P,1050.0000,1996.5000,50.0000,-3.5000,ok\n",
       ""},
      {{"reverse", kvd, "--points", points},
       0,
       utf8Name + ",1050.0000,2003.0000,50.0000,3.0000,ok\n"
                  "A,990.0000,2000.0000,,,beyond-start\n"
                  "B,1160.0000,2020.0000,,,beyond-end\n",
       "点文件第2行无法识别，已跳过!\n"},
      {{"reverse", bad, "--point", "1050,2003"},
       0,
       "P,1050.0000,2003.0000,50.0000,3.0000,ok\n",
       "第2行开始的线元无法计算，请检查控制数据!\n"},
      {{"reverse", (folder / "missing.kvd").string(), "--point", "1,2"},
       1,
       "",
       "无法打开文件: " + (folder / "missing.kvd").string() + "\n"},
      {{"reverse", folder.path().string(), "--point", "1,2"},
       1,
       "",
       "无法打开文件: " + folder.path().string() + "\n"},
      {{"reverse", one, "--point", "1,2"}, 1, "", "请检查是否打开控制文件: " + one + "\n"},
      {{"reverse", kvd, "--points", (folder / "none.txt").string()},
       1,
       "",
       "无法打开文件: " + (folder / "none.txt").string() + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 2 ? c.args[2] + " " + c.args.back() : "");
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// The edge stakes at both ends of the sample road, as the stake list writes them, come back on
// the road; absurd points come back far.
TEST(ReverseCommand, TheProgramsOwnEndStakesAreOnTheRoad) {
  const std::string sample = std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd";
  // At the two ends of the road a small shift from rounding the stake's coordinates could put the
  // foot just outside, which is not so further in.
  for (const char* k : {"0", "690"}) {
    SCOPED_TRACE(k);
    const CliRun stake =
        RunCli({"stake", sample, "--at", k, "--offset", "7.5", "--format", "list"});
    ASSERT_EQ(stake.status, 0);
    // "桩号 X坐标 Y坐标 ..." then the stake line.
    const std::string line = Utf8ToGbk(stake.out.substr(stake.out.find('\n') + 1));
    char chainage[32], x[32], y[32];
    ASSERT_EQ(std::sscanf(line.c_str(), "%31s %31s %31s", chainage, x, y), 3) << line;
    const CliRun run = RunCli({"reverse", sample, "--point", std::string(x) + "," + y});
    EXPECT_EQ(run.status, 0);
    // Stakes have three decimals and the reverse output four, hence the added zeros. The chainage
    // must match to the fourth decimal although X and Y were rounded to the millimetre.
    const std::string expected = "P," + std::string(x) + "0," + y + "0," + chainage + "0,";
    EXPECT_EQ(run.out.substr(0, expected.size()), expected) << run.out;
    double offset = 0;
    char status[16] = "";
    ASSERT_EQ(std::sscanf(run.out.c_str() + expected.size(), "%lf,%15s", &offset, status), 2);
    // Rounding X and Y by up to 0.0005 each moves the point by at most about 0.0007, which stays
    // inside this bound.
    EXPECT_NEAR(offset, 7.5, 1e-3);
    EXPECT_STREQ(status, "ok");
  }
  // Between 1e18 and 1e19 the answer changes from beyond-end to far; both print every digit and
  // leave chainage and offset empty.
  EXPECT_EQ(RunCli({"reverse", sample, "--point", "3456200,1e19"}).out,
            "P,3456200.0000,10000000000000000000.0000,,,far\n");
  EXPECT_EQ(RunCli({"reverse", sample, "--point", "3456200,1e18"}).out,
            "P,3456200.0000,1000000000000000000.0000,,,beyond-end\n");
}

TEST(ReverseCommand, RefusesAWrongCommandLine) {
  const cli::Args wrong[] = {
      {"reverse"},
      {"reverse", "a.kvd"},
      {"reverse", "--point", "1,2"},
      {"reverse", "a.kvd", "--point"},
      {"reverse", "a.kvd", "--point", "1"},
      {"reverse", "a.kvd", "--point", "1,2,3"},
      {"reverse", "a.kvd", "--point", "1,inf"},
      {"reverse", "a.kvd", "--point", "1,2", "--points", "p.txt"},
      {"reverse", "a.kvd", "b.kvd", "--point", "1,2"},
      {"reverse", "a.kvd", "--offset", "1"},
  };
  for (const cli::Args& args : wrong) {
    SCOPED_TRACE(args.back());
    const CliRun run = RunCli(args);
    // The files named here are not created, so status 2 instead of 1 also shows that the arguments
    // are refused before a file is opened.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: kelvane-cli reverse FILE.kvd (--point X,Y | --points FILE "),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kelvane
