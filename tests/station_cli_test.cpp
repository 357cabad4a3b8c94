// kelvane-cli station: conversions of a station equation file, and its refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using testing::RunCli;

class CliStation : public ::testing::Test {
 protected:
  CliStation() {
    std::ofstream(file, std::ios::binary) << "断前桩号,断后桩号\r\nK3+100,K3+080\r\nK5+000,K5+050\r\n";
  }
  testing::TempFolder folder;
  const std::string file = (folder / "road.kvb").string();
};

TEST_F(CliStation, ConvertsBothWays) {
  struct Case {
    const char* option;
    const char* value;
    const char* out;
  };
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
  const auto ambiguous = RunCli({"station", file, "--to-length", "K3+090"});
  EXPECT_EQ(ambiguous.status, 1);
  EXPECT_EQ(ambiguous.out, "");
  EXPECT_NE(ambiguous.err.find("K3+090.000#1"), std::string::npos) << ambiguous.err;
  EXPECT_NE(ambiguous.err.find("K3+090.000#2"), std::string::npos) << ambiguous.err;
  EXPECT_EQ(RunCli({"station", file, "--to-length", "K5+020"}).status, 1);
  EXPECT_EQ(RunCli({"station", (folder / "none.kvb").string(), "--to-station", "1"}).status, 1);
  for (const cli::Args& args : {cli::Args{"station", file}, cli::Args{"station", "--to-length", "K1+000"},
                                cli::Args{"station", file, "--to-station", "K1+000"},
                                cli::Args{"station", file, "--to-station", "1", "--to-length", "1"},
                                cli::Args{"station", file, "--frobnicate"}}) {
    EXPECT_EQ(RunCli(args).status, 2);
  }
}

}  // namespace
}  // namespace kelvane
