// kelvane-cli profile and profile-table.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/CliRun.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using testing::RunCli;

// Runs the profile and profile-table commands of the command-line program and checks exit status,
// standard output and error text. Each test gets a fresh three-PVI profile on disk and passes its
// path as an argument. Status 0 goes with a full answer, 1 with a refusal or a stake off the
// profile, and 2 with unusable arguments. RunCliGbk takes the place of RunCli where Chinese text
// is compared.
struct ProfileCli : ::testing::Test {
  // Has to stay declared before file, whose initialiser uses it: members are initialised in
  // declaration order.
  testing::TempFolder folder;
  std::string file = (folder / "road.kvz").string();
  // The temporary stream closes at the end of its statement, so the data is on disk before the
  // test body starts. Binary mode keeps the CR LF line ends as written.
  void SetUp() override {
    // The first worked example: +5 % then -4 % at K5+030, R 2000.
    std::ofstream(file, std::ios::binary)
        << "4800,416.18,0\r\nK5+030,427.68,2000\r\n5300,416.88\r\n";
  }
};

TEST_F(ProfileCli, ElevationsAtAChainageAndOverARange) {
  const auto one = RunCli({"profile", file, "--at", "K5+000"});
  EXPECT_EQ(one.status, 0) << one.err;
  // K5+000 is 60 m into the curve that starts at 4940: tangent 423.18 + 0.05·60 = 426.18, offset
  // 60²/(2·2000) = 0.9 downwards, grade 5 - 9·60/180 = 2 %.
  EXPECT_EQ(one.out,
            "chainage,grade,tangent_elevation,vertical_offset,elevation\n"
            "5000.0000,2.0000,426.1800,-0.9000,425.2800\n");
  // The running sum of the stake commands; the last stake lies beyond the profile.
  const auto range = RunCli({"profile", file, "--from", "5260", "--to", "5300.1", "--step", "20"});
  EXPECT_EQ(range.status, 0);
  EXPECT_EQ(range.out,
            "chainage,grade,tangent_elevation,vertical_offset,elevation\n"
            "5260.0000,-4.0000,418.4800,0.0000,418.4800\n"
            "5280.0000,-4.0000,417.6800,0.0000,417.6800\n"
            "5300.0000,-4.0000,416.8800,0.0000,416.8800\n");
  // At the tangent points the offset is zero, not "-0.0000".
  const auto ends = RunCli({"profile", file, "--from", "4940", "--to", "5120", "--step", "180"});
  // The step equals the curve length of 180 m, so the two rows fall exactly on its start and end.
  EXPECT_EQ(ends.out,
            "chainage,grade,tangent_elevation,vertical_offset,elevation\n"
            "4940.0000,5.0000,423.1800,0.0000,423.1800\n"
            "5120.0000,-4.0000,424.0800,0.0000,424.0800\n");
  const auto beyond =
      testing::RunCliGbk({"profile", file, "--from", "5290", "--to", "5310", "--step", "20"});
  // 5310 is past the last PVI at 5300: its row keeps the chainage with four empty fields, and the
  // run ends with status 1 although 5290 lies inside.
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.out.find("\n5310.0000,,,,\n"), std::string::npos) << beyond.out;
  EXPECT_NE(beyond.err.find("纵断面"), std::string::npos);
}

TEST_F(ProfileCli, Refusals) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  ///< GBK, for a refusal (status 1)
  } cases[] = {
      {{"profile", "--at", "5000"}, 2, ""},
      {{"profile", "x.kvz", "--at", "5000", "--from", "1"}, 2, ""},
      {{"profile", "x.kvz", "--from", "1", "--to", "2"}, 2, ""},
      {{"profile", "missing.kvz", "--at", "5000"}, 1, "无法打开纵断面文件: missing.kvz\n"},
      {{"profile", "FILE", "--from", "5100", "--to", "5000", "--step", "1"},
       1,
       "输入的起止桩号无效!\n"},
      {{"profile", "FILE", "--from", "5000", "--to", "5100", "--step", "0"},
       1,
       "输入的起止桩号无效!\n"},
      {{"profile", "FILE", "--at", "K5+1000"}, 1, "请输入一个数字: --at\n"},
      {{"profile", "FILE", "--from", "5000", "--to", "x", "--step", "1"},
       1,
       "请输入一个数字: --to\n"},
      {{"profile", "FILE", "--from", "5000", "--to", "5100", "--step", "K0+001"},
       1,
       "请输入一个数字: --step\n"},  // a step is metres, never a station
      {{"profile-table"}, 2, ""},
  };
  // Taken by value: the array is const, and FILE in the arguments is replaced by the fixture's
  // path.
  for (auto c : cases) {
    for (auto& a : c.args)
      if (a == "FILE") a = file;
    const auto run = testing::RunCliGbk(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[1];
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The message for status 2 is not compared, which is why those cases leave err blank.
    if (c.status == 1) {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST_F(ProfileCli, ElementTable) {
  const auto run = testing::RunCliGbk({"profile-table", file});
  EXPECT_EQ(run.status, 0) << run.err;
  // Omega is grade_out - grade_in in percent: -4 - 5 = -9. Length is 2000·0.09 = 180, tangent
  // 180/2 = 90, external 90²/(2·2000) = 2.025. The end PVIs have no curve and one grade each, so
  // their other fields stay empty.
  EXPECT_EQ(run.out,
            "pvi,chainage,elevation,radius,type,grade_in,grade_out,omega,convexity,length,tangent,"
            "external,start,end\n"
            "1,4800.0000,416.1800,,,,5.0000,,,,,,,\n"
            "2,5030.0000,427.6800,2000.0000,P,5.0000,-4.0000,-9.0000,凸,180.0000,90.0000,2.0250,"
            "4940.0000,5120.0000\n"
            "3,5300.0000,416.8800,,,-4.0000,,,,,,,,\n");
}

}  // namespace
}  // namespace kelvane
