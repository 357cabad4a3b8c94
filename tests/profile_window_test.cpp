// The design elevation in the main window and in kelvane-cli: NAME.kvz read with NAME.kvd,
// its status line, the column of the result lines, and the exports.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "control/ControlFile.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/PointList.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

// The plan runs 0 to 2000 east from (1000, 1000); the profile only from 1000 to 1800: +2 %,
// then -1 % after a parabola of R 10000 at 1400 (T 150, E 1.125).
class ProfileWindow : public StakeCommands {
 protected:
  void SetUp() override {
    std::ofstream(kvd, std::ios::binary)
        << ComposeControlFile(0, {ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
                                  ControlRecord::compose("2000", "终点", "∞", "1000", "3000")});
  }
  void writeProfile(const char* text) {
    std::ofstream(folder / "road.kvz", std::ios::binary) << text;
  }
  void open() {
    f.toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
    dialog.onCommand(ID_OPEN_CREATE);
  }
  std::string exportWith(int filter) {
    const auto path = folder / ("out" + std::to_string(filter));
    f.toolkit.fileChoices.push_back({path, "out", filter});
    dialog.onCommand(ID_SAVE_RESULTS);
    return testing::ReadFileBytes(path);
  }

  testing::TempFolder folder;
  std::filesystem::path kvd = folder / "road.kvd";
  static constexpr const char* PROFILE = "K1+000,50,0\r\nK1+400,58,10000\r\nK1+800,54\r\n";
};

TEST_F(ProfileWindow, StakesGetTheDesignElevationColumn) {
  writeProfile(PROFILE);
  open();
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 3个变坡点");
  range("900", "1400", "100");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> rows = results();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], std::string(COORDINATE_HEADER) + "设计高程  ");
  // Outside the profile the column is empty; at its first PVI (1000, not 0) it starts.
  EXPECT_EQ(rows[1].substr(COORDINATE_LINE_SIZE), "          ");
  EXPECT_EQ(rows[2].substr(COORDINATE_LINE_SIZE), "50.000    ");
  EXPECT_EQ(rows[3].substr(COORDINATE_LINE_SIZE), "52.000    ");
  EXPECT_EQ(rows[6].substr(COORDINATE_LINE_SIZE), "56.875    ");
  // The plan columns are those of a run without a profile.
  EXPECT_EQ(rows[2].substr(0, COORDINATE_LINE_SIZE),
            "1000.000    1000.000      2000.000    90.0000   直线段    ");

  // The exports: the table copies the rows under the titled column line; CAD adds H.
  const std::string table = exportWith(1);
  EXPECT_NE(table.find("\r\n" + rows[0] + "\r\n" + rows[1] + "\r\n"), std::string::npos);
  const std::string cad = exportWith(2);
  EXPECT_NE(
      cad.find(
          "X坐标         Y坐标       高程\r\n1000.000,1900.000\r\n1000.000,2000.000,50.000\r\n"),
      std::string::npos)
      << cad;
  std::vector<std::string> lines(rows.begin() + 1, rows.end());
  EXPECT_TRUE(PointListFromResults(lines).starts_with(
      "900.000,,1900.000,1000.000,\r\n1000.000,,2000.000,1000.000,50.000\r\n"));
  // The DXF POINT of the stake at 1000 stands at its elevation; the one outside at 0.
  const std::string dxf = DxfFromResults(lines, {});
  EXPECT_NE(dxf.find(" 10\r\n2000.000000\r\n 20\r\n1000.000000\r\n 30\r\n50.000000\r\n"),
            std::string::npos);
  EXPECT_NE(dxf.find(" 10\r\n1900.000000\r\n 20\r\n1000.000000\r\n 30\r\n0.000000\r\n"),
            std::string::npos);
  const std::vector<ResultPoint> points = ResultPoints(lines);
  EXPECT_FALSE(points[0].hasHeight);
  ASSERT_TRUE(points[5].hasHeight);
  EXPECT_EQ(points[5].height, 56.875);

  // An offset stake holds the centre line's elevation, and the title says so.
  f.window.type(ID_OFFSET, "-7.5");
  f.window.type(ID_STAKE, "K1+100");  // station notation in a chainage field
  dialog.onCommand(ID_ADD_STAKE);
  ASSERT_EQ(results().size(), 8u);
  EXPECT_EQ(results()[0], std::string(COORDINATE_HEADER) + "中桩高程  ");
  EXPECT_EQ(results()[7].substr(0, 12), "1100.000    ");
  EXPECT_EQ(results()[7].substr(COORDINATE_LINE_SIZE), "52.000    ");
  EXPECT_EQ(f.window.text(ID_STAKE), "K1+100");

  // Setting-out lines get the column too.
  f.window.type(ID_OFFSET, "0");
  clickSettingOut();
  answerStation("S1", "1100", "2000", "B2", "1100", "2100");
  range("1000", "1000", "1");
  dialog.onCommand(ID_COMPUTE);
  ASSERT_EQ(results().size(), 2u);
  EXPECT_EQ(results()[0], std::string(SETTING_OUT_HEADER) + "设计高程  ");
  EXPECT_EQ(results()[1].size(), SETTING_OUT_LINE_SIZE + 10);
  EXPECT_TRUE(results()[1].ends_with("50.000    "));
}

TEST_F(ProfileWindow, WithoutAUsableProfileTheLinesStayAsTheyWere) {
  open();
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 无");
  range("1000", "1100", "100");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results()[0], COORDINATE_HEADER);
  EXPECT_EQ(results()[1].size(), COORDINATE_LINE_SIZE);

  // A refused profile says why, and the stakes stay without the column.
  writeProfile("K1+000,50\r\nK1+040,51,10000\r\nK1+800,54\r\n");
  open();
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS),
            "纵断面: 第2个变坡点(K1+040.000)的竖曲线超出了纵断面起点第1个变坡点(K1+000.000)!");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results()[0], COORDINATE_HEADER);
  EXPECT_EQ(results()[1].size(), COORDINATE_LINE_SIZE);

  // A run without a profile after one with it takes the title away again.
  writeProfile(PROFILE);
  open();
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results()[0], std::string(COORDINATE_HEADER) + "设计高程  ");
  std::filesystem::remove(folder / "road.kvz");
  open();
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results()[0], COORDINATE_HEADER);
}

// After 另存为 the window holds the profile beside the new file, as opening it would: the
// stakes never carry the elevations of another file's profile, and the profile dialog's 保存
// never writes them over the new file's own.
TEST_F(ProfileWindow, SaveAsTakesTheProfileBesideTheNewFile) {
  writeProfile(PROFILE);
  open();
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 3个变坡点");
  std::ofstream(folder / "other.kvz", std::ios::binary) << "K1+000,60\r\nK1+800,68\r\n";
  std::ofstream(folder / "other.kvc", std::ios::binary) << "K1+000,3.5,3.5,-2,-2\r\n";
  f.toolkit.fileChoices.push_back({folder / "other.kvd", "other.kvd", 1});
  dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 2个变坡点");
  EXPECT_EQ(f.window.text(ID_CROSS_SECTION_STATUS), "横断面: 1个断面");
  range("1000", "1000", "100");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results()[1].substr(COORDINATE_LINE_SIZE), "60.000    ");
  // A new name without a profile beside it: none.
  f.toolkit.fileChoices.push_back({folder / "third.kvd", "third.kvd", 1});
  dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 无");
  EXPECT_EQ(f.window.text(ID_CROSS_SECTION_STATUS), "横断面: 无");
}

// The open profile view is drawn again after a command that changes what it shows, and not
// after one that leaves it (a click in a list, an added control record).
TEST_F(ProfileWindow, TheProfileViewIsRedrawnOnlyWhenItsDataChange) {
  writeProfile(PROFILE);
  open();
  dialog.onCommand(ui::MENU_PROFILE_VIEW);
  ASSERT_EQ(f.toolkit.profileShows.size(), 1u);
  EXPECT_TRUE(f.toolkit.profileUpdates.empty());  // shown once, not updated again at once
  range("1000", "1400", "100");
  dialog.onCommand(ID_COMPUTE);
  ASSERT_EQ(f.toolkit.profileUpdates.size(), 1u);
  EXPECT_EQ(f.toolkit.profileUpdates[0].stakeChainages,
            (std::vector<double>{1000, 1100, 1200, 1300, 1400}));
  f.window.selectRow(ID_RESULT_LIST, 2);
  dialog.onCommand(ID_RESULT_LIST);
  f.window.selectRow(ID_CONTROL_LIST, 1);
  dialog.onCommand(ID_CONTROL_LIST);
  dialog.onCommand(ID_ADD_MODIFY);
  EXPECT_EQ(f.toolkit.profileUpdates.size(), 1u);
  dialog.onCommand(ID_SETTING_OUT_MODE);
  ASSERT_EQ(f.toolkit.profileUpdates.size(), 2u);
  EXPECT_TRUE(f.toolkit.profileUpdates[1].stakeChainages.empty());
}

TEST_F(ProfileWindow, TheCommandLineMakesTheWindowsLines) {
  writeProfile(PROFILE);
  open();
  range("900", "1400", "100");
  dialog.onCommand(ID_COMPUTE);
  const auto run =
      testing::RunCliGbk({"stakes", kvd.string(), "--from", "900", "--to", "1400", "--step", "100",
                          "--profile", (folder / "road.kvz").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  for (const std::string& row : results()) expected += row + "\n";
  EXPECT_EQ(run.out, expected);
  // Chainages in station notation read as the window's fields read them.
  const auto stations =
      testing::RunCliGbk({"stakes", kvd.string(), "--from", "K0+900", "--to", "K1+400", "--step",
                          "100", "--profile", (folder / "road.kvz").string()});
  ASSERT_EQ(stations.status, 0) << stations.err;
  EXPECT_EQ(stations.out, expected);
  const auto one = testing::RunCliGbk({"stake", kvd.string(), "--at", "K1+000",
                                       "--profile", (folder / "road.kvz").string()});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, results()[0] + "\n" + results()[2] + "\n");
  EXPECT_EQ(testing::RunCli({"stake", kvd.string(), "--at", "K1+0x0"}).status, 1);
  // The CAD form of the command line adds H as the window's does.
  const auto cad = testing::RunCliGbk({"stakes", kvd.string(), "--from", "900", "--to", "1000",
                                       "--step", "100", "--profile", (folder / "road.kvz").string(),
                                       "--format", "cad", "-o", (folder / "cad.txt").string()});
  ASSERT_EQ(cad.status, 0) << cad.err;
  EXPECT_TRUE(testing::ReadFileBytes(folder / "cad.txt")
                  .ends_with("X坐标         Y坐标       高程\r\n1000.000,1900.000\r\n"
                             "1000.000,2000.000,50.000\r\n"));
  const auto refused = testing::RunCli(
      {"stake", kvd.string(), "--at", "1000", "--profile", (folder / "none.kvz").string()});
  EXPECT_EQ(refused.status, 1);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST(ElevationColumn, WritesMillimetresAsFormatFixed) {
  // Ties of the binary value (62.5 mm), values just beside them, negative zero, and a spread of
  // elevations with every last digit.
  std::vector<double> values = {0.0,           -0.0,    0.0625, 0.0005,         -0.0005,
                                0.00049999999, -0.0004, 1.0005, 427.68 - 2.025, 999999.9995,
                                1e6 + 0.0015,  1e12,    -1e15,  123.4565,       2.5e-4};
  for (int i = 0; i < 200000; ++i) values.push_back(-50.0 + i * 0.0123456789);
  for (double v : values) {
    char text[400];
    const std::string fast(text, WriteMillimetres(text, v));
    ASSERT_EQ(fast, FormatFixed(v, 3)) << v;
  }
}

}  // namespace
}  // namespace kelvane
