// kelvane-cli check: findings as tab-separated UTF-8 lines and the exit statuses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "support/TestFiles.hpp"
#include "tests/support/CliRun.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

using testing::CliRun;
using testing::RunCliGbk;

// Two straights of 100 m meeting at row 2 with a bend of about 41", and a last point 6 mm
// beyond its chainage: a kink on row 2 and a gap on row 2's element.
const std::vector<std::string> kRecords = {
    ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
    ControlRecord::compose("100", "直线", "∞", "1100", "1000"),
    ControlRecord::compose("200", "终点", "∞", "1200.006", "1000.02"),
};

class CheckCommand : public ::testing::Test {
 protected:
  std::string write(const std::vector<std::string>& records, const char* name = "a.kvd") {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << ComposeControlFile(0, records);
    return path;
  }
  testing::TempFolder folder;
};

TEST_F(CheckCommand, FindingsOneALine) {
  const CliRun run = RunCliGbk({"check", write(kRecords)});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            "2\t100\tgap\t0.0060\t线元端点偏离控制点\n"
            "2\t100\tkink\t41.3\t前后线元方位角不连续\n");
  EXPECT_EQ(run.err, "");

  std::vector<std::string> bad = kRecords;
  // Read as 300, the bad record follows the end point, which then blocks the element before it.
  bad.push_back(ControlRecord::compose("300a", "终点", "∞", "abc", "1000"));
  const CliRun worse = RunCliGbk({"check", write(bad, "b.kvd"), "--gap", "0.01"});
  EXPECT_EQ(worse.status, 3);
  EXPECT_EQ(worse.out,
            "3\t200\tend-point\t\t终点之后还有记录\n"
            "4\t300a\tnumber\t\t里程、X不是数字\n");
}

TEST_F(CheckCommand, TolerancesAndNoFinding) {
  const std::string path = write(kRecords);
  // The kink tolerance is the one given plus 2.9 seconds for the rounding of two 100 m
  // straights' points.
  const CliRun wide = RunCliGbk({"check", path, "--gap", "0.01", "--kink", "38.5"});
  EXPECT_EQ(wide.status, 0);
  EXPECT_EQ(wide.out, "");
  const CliRun kinkOnly = RunCliGbk({"check", "--kink", "38.3", path, "--gap", "0.0061"});
  EXPECT_EQ(kinkOnly.status, 3);
  EXPECT_EQ(kinkOnly.out, "2\t100\tkink\t41.3\t前后线元方位角不连续\n");
}

TEST_F(CheckCommand, RefusedFilesAndArguments) {
  struct Case {
    cli::Args args;
    int status;
    std::string err;  // the start of the error output
  } cases[] = {
      {{"check", (folder / "missing.kvd").string()},
       1,
       "无法打开文件: " + (folder / "missing.kvd").string() + "\n"},
      {{"check", folder.path().string()}, 1, "无法打开文件: " + folder.path().string() + "\n"},
      {{"check", write({}, "empty.kvd")},
       1,
       "请检查是否打开控制文件: " + (folder / "empty.kvd").string() + "\n"},
      {{"check"}, 2, "kelvane-cli: no control file\n"},
      {{"check", "a.kvd", "b.kvd"}, 2, "kelvane-cli: more than one control file\n"},
      {{"check", "a.kvd", "--gap"}, 2, "kelvane-cli: option '--gap' needs a value\n"},
      {{"check", "a.kvd", "--kink", "-1"},
       2,
       "kelvane-cli: option '--kink' needs a number of 0 or more\n"},
      {{"check", "a.kvd", "--gap", "1e999"},
       2,
       "kelvane-cli: option '--gap' needs a number of 0 or more\n"},
      {{"check", "a.kvd", "--step", "1"}, 2, "kelvane-cli: unknown option '--step'\n"},
      {{"check", "a.kvd", "--gap", "1", "--gap=2"}, 2, "kelvane-cli: option '--gap' given twice\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no file");
    const CliRun run = RunCliGbk(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace kelvane
