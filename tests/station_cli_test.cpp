// kelvane-cli station: conversions of a station equation file, and its refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using testing::RunCli;

// Each test gets a fresh equation file with two breaks. The first repeats 20 m of stations, so
// past length 3100 a station is the length less 20; the second skips 50 m at length 5020, after
// which a station is the length plus 30.
class CliStation : public ::testing::Test {
 protected:
  CliStation() {
    // The stream is a temporary, so it is flushed and closed before any run reads the file; binary
    // mode keeps the CR LF as written.
    std::ofstream(file, std::ios::binary)
        << "断前桩号,断后桩号\r\nK3+100,K3+080\r\nK5+000,K5+050\r\n";
  }
  // Declared before the path that is built from it, since members are initialised in this order.
  testing::TempFolder folder;
  const std::string file = (folder / "road.kvb").string();
};

TEST_F(CliStation, ConvertsBothWays) {
  struct Case {
    const char* option;
    const char* value;
    const char* out;
  };
  // K3+090#2 is the second occurrence, 3090 + 20 = 3110. K6+000 lies past both breaks, 6000 + 20 -
  // 50 = 5970. A length exactly on a break is written with both of its stations, and one below
  // zero takes the minus sign before the K.
  const Case cases[] = {
      {"--to-length", "K3+090#2", "3110.0000\n"},
      {"--to-length", "K6+000", "5970.0000\n"},
      {"--to-length", "K3+100=K3+080", "3100.0000\n"},
      {"--to-station", "3110", "K3+090.0000#2\n"},
      {"--to-station", "3100", "K3+100.0000=K3+080.0000\n"},
      {"--to-station", "5020.5", "K5+050.5000\n"},
      {"--to-station", "-12", "-K0+012.0000\n"},
  };
  for (const Case& c : cases) {
    const auto run = RunCli({"station", file, c.option, c.value});
    EXPECT_EQ(run.status, 0) << c.value << run.err;
    EXPECT_EQ(run.out, c.out) << c.value;
  }
}

TEST_F(CliStation, RefusesWithTheProgramsMessage) {
  // K3+090 stands for both 3090 and 3110, so the command refuses it and names the two candidates
  // with their suffixes.
  const auto ambiguous = RunCli({"station", file, "--to-length", "K3+090"});
  EXPECT_EQ(ambiguous.status, 1);
  EXPECT_EQ(ambiguous.out, "");
  EXPECT_NE(ambiguous.err.find("K3+090.000#1"), std::string::npos) << ambiguous.err;
  EXPECT_NE(ambiguous.err.find("K3+090.000#2"), std::string::npos) << ambiguous.err;
  // K5+020 falls in the stations skipped between K5+000 and K5+050, so it has no length.
  EXPECT_EQ(RunCli({"station", file, "--to-length", "K5+020"}).status, 1);
  EXPECT_EQ(RunCli({"station", (folder / "none.kvb").string(), "--to-station", "1"}).status, 1);
  // Usage errors end with 2, apart from the 1 of a refused conversion: no option, no file, a
  // station where a length is due, both directions at once, an unknown option.
  for (const cli::Args& args :
       {cli::Args{"station", file}, cli::Args{"station", "--to-length", "K1+000"},
        cli::Args{"station", file, "--to-station", "K1+000"},
        cli::Args{"station", file, "--to-station", "1", "--to-length", "1"},
        cli::Args{"station", file, "--frobnicate"}}) {
    EXPECT_EQ(RunCli(args).status, 2);
  }
}

// A straight heading east from (1000, 1000), length 0 to 2000, with a long chain of 20 m at
// length 1000 (K1+000 = K0+980).
class CliEquations : public ::testing::Test {
 protected:
  CliEquations() {
    const std::vector<std::string> records{
        ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("2000", "终点", "∞", "1000", "3000")};
    std::ofstream(control, std::ios::binary) << ComposeControlFile(0, records);
    std::ofstream(equations, std::ios::binary) << "K1+000,K0+980\r\n";
  }
  testing::TempFolder folder;
  const std::string control = (folder / "road.kvd").string();
  const std::string equations = (folder / "road.kvb").string();
};

TEST_F(CliEquations, StakesAreTheWindowsLines) {
  // The suffixes make the range run over the break: K0+995#1 is length 995 and K0+985#2 is 985 +
  // 20 = 1005, which gives stakes at 995, 1000 and 1005.
  const auto run = testing::RunCliGbk({"stakes", control, "--from", "K0+995#1", "--to", "K0+985#2",
                                       "--step", "5", "--equations", equations});
  ASSERT_EQ(run.status, 0) << run.err;

  // The same range in the window, with the equations beside the control file.
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
  dialog.onInitDialog(f.window);
  // The file choice must be queued before onOpenCreate, which takes it as the dialog's answer.
  f.toolkit.fileChoices.push_back({control, "road.kvd", 1});
  dialog.onOpenCreate();
  f.window.type(ID_START, "K0+995#1");
  f.window.type(ID_END, "K0+985#2");
  f.window.type(ID_INTERVAL, "5");
  dialog.onCommand(ID_COMPUTE);
  std::string lines;
  for (const std::string& row : f.window.rows(ID_RESULT_LIST)) lines += row + "\n";
  EXPECT_EQ(run.out, lines);
  // The joined station is 21 characters long, wider than the 12 of the chainage column, so a
  // single space parts it from X.
  EXPECT_NE(lines.find("\nK1+000.000=K0+980.000 1000.000"), std::string::npos) << lines;

  // Without equations, k writes the same lengths as stations; metres is today's output.
  const auto k = testing::RunCli({"stake", control, "--at", "1005", "--station-format", "k"});
  // Skips the header row and compares the 12 characters of the chainage column.
  EXPECT_EQ(k.out.substr(k.out.find('\n') + 1, 12), "K1+005.000  ");
  const auto metres = testing::RunCli({"stake", control, "--at", "1005"});
  EXPECT_EQ(metres.out.substr(metres.out.find('\n') + 1, 12), "1005.000    ");
  EXPECT_EQ(testing::RunCli({"stake", control, "--at", "1005", "--station-format", "x"}).status, 2);
  const auto ambiguous =
      testing::RunCli({"stake", control, "--at", "K0+990", "--equations", equations});
  EXPECT_EQ(ambiguous.status, 1);
  EXPECT_NE(ambiguous.err.find("K0+990.000#2"), std::string::npos) << ambiguous.err;
}

TEST_F(CliEquations, ReverseGivesTheStationWithItsOccurrence) {
  // Y 1995 is 995 m along the eastward line, before the break, and X 1002 is 2 m to its left,
  // hence the negative offset.
  const auto run = RunCli({"reverse", control, "--point", "1002,1995", "--equations", equations});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "P,1002.0000,1995.0000,K0+995.0000#1,-2.0000,ok\n");
  // Length 1015 less 20 is station 995 again, now its second occurrence.
  const auto after = RunCli({"reverse", control, "--point", "1000,2015", "--equations", equations});
  EXPECT_EQ(after.out, "P,1000.0000,2015.0000,K0+995.0000#2,0.0000,ok\n");
  const auto plain = RunCli({"reverse", control, "--point", "1000,2015"});
  EXPECT_EQ(plain.out, "P,1000.0000,2015.0000,1015.0000,0.0000,ok\n");
}

TEST_F(CliEquations, CheckReportsEquationsThatDoNotFit) {
  EXPECT_EQ(RunCli({"check", control, "--equations", equations}).status, 0);
  // Opening the stream anew truncates the file, so these equations replace the fixture's. K3+000
  // is far beyond the road's end at 2000.
  std::ofstream(equations, std::ios::binary) << "K1+000,K0+980\r\nK3+000,K3+010\r\n";
  const auto outside = RunCli({"check", control, "--equations", equations});
  EXPECT_EQ(outside.status, 3);
  EXPECT_EQ(outside.out.substr(0, 23), "0\tK3+000.000\tequation\t\t");
  // K0+900 after the first break is length 920, which lies before that break at 1000, so the
  // equations are out of order.
  std::ofstream(equations, std::ios::binary) << "K1+000,K0+980\r\nK0+900,K2+000\r\n";
  const auto order = RunCli({"check", control, "--equations", equations});
  EXPECT_EQ(order.status, 3);
  EXPECT_NE(order.out.find("0\tK0+900.000\tequation"), std::string::npos) << order.out;
}

}  // namespace
}  // namespace kelvane
