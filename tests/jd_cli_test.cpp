// kelvane-cli curve-table and import-jd over JD files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/ControlFile.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

using testing::RunCli;
using testing::RunCliGbk;
using testing::WriteFileBytes;

// A road of two curves turning both ways, written in UTF-8 as a spreadsheet would.
const char* const JD_TEXT =
    "交点,X,Y,半径,前缓和曲线长,后缓和曲线长\n"
    "起点,3456000,501000,K10+765.43\n"
    "JD1,3456866.025,501500,450,100\n"
    "JD2,3457300,502300,600,80,60\n"
    "终点,3457500,503300\n";

TEST(JdCommands, CurveTableIsTheCsvOfTheComputation) {
  testing::TempFolder folder;
  const auto path = folder / "road.kvj";
  // The file is UTF-8 while the string parsed below is the GBK literal itself, so equal output
  // also shows that the encoding of the input makes no difference to the table.
  WriteFileBytes(path, GbkToUtf8(JD_TEXT));
  const testing::CliRun run = RunCliGbk({"curve-table", path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  JdTable table;
  std::string error;
  ASSERT_TRUE(ParseJdFile(JD_TEXT, table, error));
  EXPECT_EQ(run.out, CurveTableCsv(table, ComputeCurveTable(table)));
  EXPECT_EQ(run.out.substr(0, 5), "name,");
  EXPECT_NE(run.out.find("\n起点,3456000.0000,501000.0000,"), std::string::npos);
}

TEST(JdCommands, RefusalsExitWithTheMessage) {
  testing::TempFolder folder;
  const auto path = folder / "bad.kvj";
  // One transition of 200 stands for both: at R = 300 they turn 400 / 600 = 0.667 radians, but the
  // deflection is atan(10 / 100), about 0.1.
  WriteFileBytes(path, "QD,0,0\nJD1,100,0,300,200\nZD,200,10\n");  // transition far too long
  const testing::CliRun run = RunCliGbk({"curve-table", path.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("JD1"), std::string::npos) << run.err;
  // Status 1 is a file that cannot be read or computed, 2 a command line that is incomplete.
  EXPECT_EQ(RunCli({"curve-table", (folder / "none.kvj").string()}).status, 1);
  EXPECT_EQ(RunCli({"curve-table"}).status, 2);
  EXPECT_EQ(RunCli({"import-jd", path.string()}).status, 2);  // no -o
  EXPECT_EQ(RunCli({"import-jd", path.string(), "-o", (folder / "a.kvd").string()}).status, 1);
  // A refused road must leave no file under the output name.
  EXPECT_FALSE(std::filesystem::exists(folder / "a.kvd"));
}

TEST(JdCommands, ImportWritesTheControlRecords) {
  testing::TempFolder folder;
  const auto path = folder / "road.kvj";
  const auto out = folder / "road.kvd";
  WriteFileBytes(path, JD_TEXT);
  testing::CliRun run = RunCli({"import-jd", path.string(), "-o", out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  JdTable table;
  std::string error;
  ASSERT_TRUE(ParseJdFile(JD_TEXT, table, error));
  CurveTable curves;
  const std::vector<std::string> records = JdControlRecords(table, curves);
  // With an empty list the comparison below could pass for a file without records, hence the
  // ASSERT.
  ASSERT_FALSE(records.empty());
  const std::string bytes = testing::ReadFileBytes(out);
  EXPECT_EQ(ParseControlFile(bytes), records);
  // Bytes are compared from CONTROL_HEADER_SIZE on. The expected file is composed with 0 as its
  // first argument, so its header need not equal the one the command wrote.
  EXPECT_EQ(bytes.substr(CONTROL_HEADER_SIZE), ComposeControlFile(0, records).substr(CONTROL_HEADER_SIZE));
  // An existing control data file stays unless --force is given.
  WriteFileBytes(out, "old");
  run = RunCli({"import-jd", path.string(), "-o", out.string()});
  EXPECT_EQ(run.status, 1);
  // The refusal has to come before the file is opened for writing, which would already have
  // emptied it.
  EXPECT_EQ(testing::ReadFileBytes(out), "old");
  EXPECT_EQ(RunCli({"import-jd", path.string(), "-o", out.string(), "--force"}).status, 0);
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(out)), records);
  // The output may not be the input: --force permits replacing a file, but not the road's own
  // source.
  EXPECT_EQ(RunCli({"import-jd", path.string(), "-o", path.string(), "--force"}).status, 1);
}

// import-jd writes as every subcommand does: "-o -" is the standard output, a failed write is
// a failure, and each message names its file.
TEST(JdCommands, ImportOutputsAndMessagesAsTheOtherSubcommands) {
  testing::TempFolder folder;
  const auto path = folder / "road.kvj";
  WriteFileBytes(path, JD_TEXT);
  JdTable table;
  std::string error;
  ASSERT_TRUE(ParseJdFile(JD_TEXT, table, error));
  CurveTable curves;
  const std::vector<std::string> records = JdControlRecords(table, curves);

  const testing::CliRun out = RunCli({"import-jd", path.string(), "-o", "-"});  // GBK bytes
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(ParseControlFile(out.out), records);
  // A "-" taken as a name would have made a file of that name in the working directory.
  EXPECT_FALSE(std::filesystem::exists("-"));

  // /dev/full opens normally and fails writes as a full disk does, so the error shows up when the
  // bytes are written or flushed, after the open has succeeded.
  const testing::CliRun full = RunCliGbk({"import-jd", path.string(), "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;

  const std::string none = (folder / "none.kvj").string();
  const testing::CliRun missing = RunCliGbk({"curve-table", none});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(none), std::string::npos) << missing.err;

  const auto old = folder / "old.kvd";
  WriteFileBytes(old, "old");
  const testing::CliRun exists = RunCliGbk({"import-jd", path.string(), "-o", old.string()});
  EXPECT_EQ(exists.status, 1);
  EXPECT_NE(exists.err.find(old.string()), std::string::npos) << exists.err;
  // -o and --output are one option, so giving both is a usage error with status 2 rather than a
  // choice of the last one.
  EXPECT_EQ(RunCli({"import-jd", path.string(), "-o", "a.kvd", "--output", "b.kvd"}).status, 2);
}

}  // namespace
}  // namespace kelvane
