// kelvane-cli stakes --format gsi16|gsi8|pnezd: the instrument files of the result rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "exchange/StakeExport.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

// Runs the `stakes` command in process and checks its instrument formats against the library's own
// export. One test turns the default result rows into each format with InstrumentFileFromResults
// and expects the command's file to match byte for byte. The other gives option sets that must
// fail and checks the exit status and that an existing output file stays as it was. Both work on
// the sample road, and their files lie in a temporary folder.
const std::string ROAD = std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd";

/// The result rows of `stakes` with `extra` options, without the header.
std::vector<std::string> ResultRows(const cli::Args& extra) {
  // Both ends count: 560, 600, 640 and 680 give four rows.
  cli::Args args = {"stakes", ROAD, "--from", "560", "--to", "680", "--step", "40"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"-o", "-"});
  const testing::CliRun run = testing::RunCli(args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows;
  // A row counts only when CR LF ends it; text after the last CR LF is dropped.
  for (std::size_t pos = 0, end; (end = run.out.find("\r\n", pos)) != std::string::npos;
       pos = end + 2)
    rows.push_back(run.out.substr(pos, end - pos));
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

TEST(InstrumentCli, FormatsWriteTheInstrumentFilesOfTheRows) {
  testing::TempFolder folder;
  const std::string kvz = (folder / "road.kvz").string();
  // The profile ends at 650: the stake at 680 has no height.
  std::ofstream(kvz, std::ios::binary) << "0,100,0\n300,106,2000\n650,101,0\n";
  // Offset and profile must equal those of the runs in the loop below, or the expected bytes
  // describe other stakes.
  const std::vector<std::string> rows = ResultRows({"--offset", "-7.5", "--profile", kvz});
  ASSERT_EQ(rows.size(), 4u);
  // `options` go to the command, `form` and `unit` to the library; the two sides must mean the
  // same. The first case names no unit and so pins millimetres as the default.
  struct Case {
    cli::Args options;
    InstrumentForm form;
    GsiUnit unit;
  } cases[] = {
      {{"--format", "gsi16"}, InstrumentForm::Gsi16, GsiUnit::Millimetre},
      {{"--format", "gsi16", "--gsi-unit", "0.1mm"},
       InstrumentForm::Gsi16,
       GsiUnit::TenthMillimetre},
      {{"--format", "gsi16", "--gsi-unit", "mm"}, InstrumentForm::Gsi16, GsiUnit::Millimetre},
      {{"--format", "pnezd"}, InstrumentForm::Pnezd, GsiUnit::Millimetre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.back());
    std::string expected, error;
    ASSERT_TRUE(InstrumentFileFromResults(rows, c.form, c.unit, expected, error));
    const std::string out = (folder / "out").string();
    cli::Args args = {"stakes", ROAD,       "--from", "560",       "--to", "680", "--step",
                      "40",     "--offset", "-7.5",   "--profile", kvz,    "-o",  out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::CliRun run = testing::RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // Every case writes to the same path, so this also needs each run to replace the previous file
    // whole.
    EXPECT_EQ(testing::ReadFileBytes(out), expected);
  }
  std::string gsi, error;
  ASSERT_TRUE(
      InstrumentFileFromResults(rows, InstrumentForm::Gsi16, GsiUnit::Millimetre, gsi, error));
  // Each GSI16 line starts with an asterisk, so four of them mean four stakes.
  EXPECT_EQ(std::count(gsi.begin(), gsi.end(), '*'), 4);
  // A missing word 83 fails too: find then gives npos, which is not less than the end of the first
  // line.
  EXPECT_LT(gsi.find(" 83..10+"), gsi.find("\r\n"));                     // 560 has a height
  EXPECT_EQ(gsi.substr(gsi.rfind('*')).find(" 83"), std::string::npos);  // 680 has none
}

TEST(InstrumentCli, RefusesWhatTheFormatsCannotHold) {
  testing::TempFolder folder;
  const std::string out = (folder / "out.gsi").string();
  // The known content shows whether a refused run has touched the file.
  std::ofstream(out, std::ios::binary) << "old";
  const cli::Args range = {"stakes", ROAD, "--from", "0", "--to", "100", "--step", "50"};
  struct Case {
    cli::Args options;
    // Status 1 goes with well-formed options whose results do not fit the format, 2 with options
    // that are wrong in themselves or together.
    int status;
  } cases[] = {
      {{"--format", "gsi8", "-o", out}, 1},  // grid coordinates need ten digits in mm
      {{"--format", "gsi8", "--gsi-unit", "0.1mm", "-o", out}, 1},
      {{"--format", "gsi16", "--station", "S,3456200,512500", "--orientation", "O,3456300,512700",
        "-o", out},
       1},
      {{"--format", "points", "--gsi-unit", "mm", "-o", out}, 2},
      {{"--format", "gsi16", "--gsi-unit", "cm", "-o", out}, 2},
      {{"--format", "pnezd"}, 2},  // needs -o
  };
  for (const Case& c : cases) {
    cli::Args args = range;
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.options[1]);
    const testing::CliRun run = testing::RunCli(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(testing::ReadFileBytes(out), "old");
  }
  // The station and orientation case again, now for its wording: the message is kept in GBK and
  // reaches the error output as UTF-8.
  cli::Args args = range;
  args.insert(args.end(), {"--format", "gsi16", "--station", "S,3456200,512500", "--orientation",
                           "O,3456300,512700", "-o", out});
  EXPECT_EQ(testing::RunCli(args).err,
            GbkToUtf8(cli::Named(INSTRUMENT_EXPORT_NEEDS_COORDINATES, "--format")) + "\n");
}

}  // namespace
}  // namespace kelvane
