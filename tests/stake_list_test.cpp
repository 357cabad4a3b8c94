// The stake list as a surveyor gets it, in the window and from kelvane-cli: the end stake of
// a whole multiple, main points, records whose numbers cannot be read, and the station
// dialog's memory and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;
using testing::RunCliGbk;

constexpr double RIGHT_ANGLE = 1.5707963267948966;  // the default deflection "90.0000"

// The result list as kelvane-cli's list on standard output shows it: rows and LF.
std::string AsCliList(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

// The main window with a control data file opened from a folder of its own.
class StakeList : public ::testing::Test {
 protected:
  void open(const std::vector<std::string>& records) {
    testing::WriteFileBytes(file, ComposeControlFile(0, records));
    openFile();
  }
  void openSample() {
    std::filesystem::copy_file(std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd",
                               file);
    openFile();
  }
  void openFile() {
    dialog.openAtStart({file, "road.kvd", 1});
    dialog.onInitDialog(f.window);
  }
  void run(const char* start, const char* end, const char* interval) {
    f.window.type(ID_START, start);
    f.window.type(ID_END, end);
    f.window.type(ID_INTERVAL, interval);
    dialog.onCommand(ID_COMPUTE);
  }
  void settingOutMode() {
    f.window.setChecked(ID_COORDINATES_MODE, false);
    f.window.setChecked(ID_SETTING_OUT_MODE, true);
    dialog.onCommand(ID_SETTING_OUT_MODE);
  }
  std::vector<std::string> results() const { return f.window.rows(ID_RESULT_LIST); }
  std::vector<std::string> records() const {
    return ParseControlFile(testing::ReadFileBytes(file));
  }
  // Chainage and description columns of every result line.
  std::vector<std::string> chainagesAndElements() const {
    std::vector<std::string> out;
    const std::vector<std::string> rows = results();
    for (std::size_t i = 1; i < rows.size(); ++i)
      out.push_back(rows[i].substr(0, STAKE_CHAINAGE_WIDTH) + "|" + rows[i].substr(48));
    return out;
  }
  testing::CliRun cli(std::vector<std::string> options) {
    cli::Args args = {"stakes", file.string()};
    args.insert(args.end(), options.begin(), options.end());
    return RunCliGbk(args);
  }

  testing::TempFolder dir;
  const std::filesystem::path file = dir / "road.kvd";
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
};

// 0 to 690 at 0.1 on the sample: every stake at the running sum as before, and the last, which
// the sum passes by a few ulps, at 690 itself, as the added stake there gives it.
TEST_F(StakeList, WholeMultipleEndsAtTheEndChainage) {
  openSample();
  run("0", "690", "0.1");
  const std::vector<std::string> rows = results();
  ASSERT_EQ(rows.size(), 6902u);
  const std::vector<std::string> r = records();
  const ChainageTable table = BuildChainageTable(r);
  double c = 0.0;
  for (std::size_t i = 1; i <= 6900; ++i, c += 0.1) {
    const BracketRows b = FindBracketRows(table, c);
    ASSERT_EQ(rows[i], ComputeStakeLine(c, r[b.first - 1], r[b.second - 1], 0, RIGHT_ANGLE,
                                        Coordinates, {}, {}, "", ""))
        << i;
  }
  EXPECT_GT(c, 690.0);  // where the sum stands for the last stake
  EXPECT_TRUE(rows.back().starts_with("690.000     3456359.961   512963.777  ")) << rows.back();
  f.window.type(ID_STAKE, "690");
  dialog.onCommand(ID_ADD_STAKE);
  EXPECT_EQ(results().back(), rows.back());
  EXPECT_TRUE(f.toolkit.messages().empty());

  // The command line gives the same list.
  const testing::CliRun ran = cli({"--from", "0", "--to", "690", "--step", "0.1"});
  EXPECT_EQ(ran.status, cli::EXIT_OK);
  EXPECT_EQ(ran.out, AsCliList(rows));
  const testing::CliRun short3 = cli({"--from", "0", "--to", "0.3", "--step", "0.1"});
  EXPECT_NE(short3.out.find("\n0.300       "), std::string::npos) << short3.out;
}

// A road due east: its azimuth 89.59599 showed as 89.5960 (59'60"); it is 90.0000, in the
// window and from the command line.
TEST_F(StakeList, AzimuthShowsNoSixtySeconds) {
  open({ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("100", "终点", "∞", "1000", "1100")});
  run("0", "100", "50");
  const std::vector<std::string> expected = {
      COORDINATE_HEADER,
      "0.000       1000.000      1000.000    90.0000   直线段    ",
      "50.000      1000.000      1050.000    90.0000   直线段    ",
      "100.000     1000.000      1100.000    90.0000   直线段    ",
  };
  EXPECT_EQ(results(), expected);
  EXPECT_EQ(cli({"--from", "0", "--to", "100", "--step", "50"}).out, AsCliList(expected));
}

TEST_F(StakeList, MainPointsAndTheEndJoinTheIntervalStakes) {
  openSample();
  run("0", "690", "50");
  const std::vector<std::string> plain = results();
  ASSERT_EQ(plain.size(), 15u);  // 0 to 650: unchecked, the list stays as it was

  f.window.clickMenuItem(ui::MENU_INCLUDE_MAIN_POINTS, dialog);
  EXPECT_EQ(f.toolkit.settings["stakes/includeMainPoints"], "1");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> expected = {
      "0.000       |直线段    ", "50.000      |直线段    ", "100.000     |直线段    ",
      "150.000     |直线段    ", "180.000     |缓曲段    ", "200.000     |缓曲段    ",
      "250.000     |缓曲段    ", "260.000     |圆曲段    ", "300.000     |圆曲段    ",
      "350.000     |圆曲段    ", "400.000     |圆曲段    ", "410.000     |缓曲段    ",
      "450.000     |缓曲段    ", "490.000     |直线段    ", "500.000     |直线段    ",
      "550.000     |直线段    ", "600.000     |直线段    ", "650.000     |直线段    ",
      "690.000     |终点      ",
  };
  EXPECT_EQ(chainagesAndElements(), expected);
  // The interval stakes are the unchecked run's lines; the main points those of added stakes.
  const std::vector<std::string> rows = results();
  for (const std::string& line : plain)
    EXPECT_NE(std::find(rows.begin(), rows.end(), line), rows.end()) << line;
  f.window.type(ID_STAKE, "260");
  dialog.onCommand(ID_ADD_STAKE);
  EXPECT_EQ(results().back(), rows[8]);
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "20");

  // Inside the road: the end of the range is staked on its element; a change point at an
  // interval stake once.
  run("100", "305", "10");
  std::vector<std::string> tail = chainagesAndElements();
  ASSERT_EQ(tail.size(), 22u);
  EXPECT_EQ(tail[8], "180.000     |缓曲段    ");
  EXPECT_EQ(tail[16], "260.000     |圆曲段    ");
  EXPECT_EQ(tail.back(), "305.000     |圆曲段    ");

  // The command line with --main-points writes the same list; without it, the plain one.
  run("0", "690", "50");
  const testing::CliRun with = cli({"--from", "0", "--to", "690", "--step", "50", "--main-points"});
  EXPECT_EQ(with.status, cli::EXIT_OK);
  EXPECT_EQ(with.out, AsCliList(results()));
  EXPECT_EQ(cli({"--from", "0", "--to", "690", "--step", "50"}).out, AsCliList(plain));
  EXPECT_EQ(cli({"--from", "0", "--to", "690", "--step", "50", "--main-points=1"}).status,
            cli::EXIT_USAGE);
  EXPECT_EQ(RunCliGbk({"stake", file.string(), "--at", "5", "--main-points"}).status,
            cli::EXIT_USAGE);

  // The mark is kept for the next start of the program.
  testing::FakeWindow next{*ui::FindDialog(ui::MAIN_DIALOG)};
  StakeDialog again(f.toolkit);
  again.onInitDialog(next);
  EXPECT_TRUE(next.isChecked(ui::MENU_INCLUDE_MAIN_POINTS));
  next.clickMenuItem(ui::MENU_INCLUDE_MAIN_POINTS, again);
  EXPECT_EQ(f.toolkit.settings["stakes/includeMainPoints"], "0");
}

// 0.1 added eight times is 0.7999999999999999: the change point at 0.8 is that stake, staked
// once at the change point itself, on the element that begins there.
TEST_F(StakeList, ChangePointWithinTheSumsDriftIsStakedOnce) {
  open({ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("0.8", "直线", "∞", "1000", "1000.8"),
        ControlRecord::compose("2", "终点", "∞", "1001.2", "1000.8")});
  run("0", "1", "0.1");
  const std::vector<std::string> plain = results();
  ASSERT_EQ(plain.size(), 12u);  // 0 to 1.000, the end at the end chainage
  EXPECT_EQ(plain[9], "0.800       1000.000      1000.800    90.0000   直线段    ");
  f.window.clickMenuItem(ui::MENU_INCLUDE_MAIN_POINTS, dialog);
  dialog.onCommand(ID_COMPUTE);
  std::vector<std::string> rows = results();
  ASSERT_EQ(rows.size(), 12u);  // the end of the range is the last interval stake
  EXPECT_EQ(rows[9], "0.800       1000.000      1000.800    0.0000    直线段    ");
  rows[9] = plain[9];
  EXPECT_EQ(rows, plain);
}

// Fields that are no finite number, as the alignment check finds them: the element's stake
// is not computed; one message, and the run stops after the lines before it.
TEST_F(StakeList, RecordsWhoseNumbersCannotBeReadAreNotStaked) {
  struct Case {
    const char *chainage, *radius, *x, *y;
  } cases[] = {
      {"150", "∞", "1e309", "1150"},  // X beyond the double range
      {"150", "∞", "1000", "abc"},    // Y without a number
      {"150", "1/0", "1000", "1150"}, // a radius that is no number
      {"15e1x", "∞", "1000", "1150"},  // a chainage with a tail
      {"150", "∞", "1000", "1150 5"},  // two numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chainage) + " " + c.x + " " + c.y);
    const std::vector<std::string> records = {
        ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("100", "直线", "∞", "1000", "1100"),
        ControlRecord::compose(c.chainage, "直线", c.radius, c.x, c.y),
        ControlRecord::compose("200", "终点", "∞", "1000", "1200")};
    const std::vector<Finding> findings = CheckAlignment(records, {});
    ASSERT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
      return finding.row == 3 && finding.kind == FindingKind::Number;
    }));
    testing::MainWindowFixture window;
    StakeDialog stakes(window.toolkit);
    std::filesystem::remove(file);
    testing::WriteFileBytes(file, ComposeControlFile(0, records));
    const std::string bytes = testing::ReadFileBytes(file);
    stakes.openAtStart({file, "road.kvd", 1});
    stakes.onInitDialog(window.window);
    window.window.type(ID_START, "100");
    window.window.type(ID_END, "200");
    window.window.type(ID_INTERVAL, "10");
    stakes.onCommand(ID_COMPUTE);
    EXPECT_EQ(window.toolkit.messages(),
              std::vector<std::string>{"第2行开始的线元无法计算，请检查控制数据!"});
    EXPECT_EQ(window.window.rowCount(ID_RESULT_LIST), 1);
    // A stake before the element is computed; the first one on it stops the run.
    window.toolkit.shown.clear();
    window.window.type(ID_START, "0");
    stakes.onCommand(ID_COMPUTE);
    EXPECT_EQ(window.toolkit.messages().size(), 1u);
    EXPECT_EQ(window.window.rowCount(ID_RESULT_LIST), 11);  // the header and 0 to 90
    EXPECT_EQ(testing::ReadFileBytes(file), bytes);  // the file stays as it was read

    const testing::CliRun ran = cli({"--from", "100", "--to", "200", "--step", "10"});
    EXPECT_EQ(ran.status, cli::EXIT_REFUSED);
    EXPECT_EQ(ran.err, "第2行开始的线元无法计算，请检查控制数据!\n");
  }
}

TEST_F(StakeList, StationDialogOffersTheLastStationAndTheExportNamesIt) {
  openSample();
  settingOutMode();
  f.toolkit.modalScripts.push_back([](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.text(ID_STATION_NAME), "");
    EXPECT_EQ(w.text(ID_STATION_X), "0");
    w.type(ID_STATION_NAME, "S1");
    w.type(ID_STATION_X, "3456200");
    w.type(ID_STATION_Y, "512500");
    w.type(ID_ORIENTATION_NAME, "后视B2");
    w.type(ID_ORIENTATION_X, "3456300.25");
    w.type(ID_ORIENTATION_Y, "512700");
    h.onCommand(ID_STATION_OK);
  });
  run("0", "100", "50");
  ASSERT_EQ(results().size(), 4u);
  // The next requests show what was confirmed last; a cancelled one changes nothing.
  auto offered = [](const char* name, const char* x, const char* oName, const char* ox) {
    return [=](FakeWindow& w, ui::DialogHandler&) {
      EXPECT_EQ(w.text(ID_STATION_NAME), name);
      EXPECT_EQ(w.text(ID_STATION_X), x);
      EXPECT_EQ(w.text(ID_ORIENTATION_NAME), oName);
      EXPECT_EQ(w.text(ID_ORIENTATION_X), ox);
    };
  };
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    offered("S1", "3456200", "后视B2", "3456300.25")(w, h);
    EXPECT_EQ(w.text(ID_STATION_Y), "512500");
    EXPECT_EQ(w.text(ID_ORIENTATION_Y), "512700");
    w.type(ID_STATION_NAME, "S9");
    h.onCancel();
  });
  f.window.type(ID_STAKE, "75");
  dialog.onCommand(ID_ADD_STAKE);
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    offered("S1", "3456200", "后视B2", "3456300.25")(w, h);
    h.onCommand(ID_STATION_OK);  // confirmed as offered
  });
  dialog.onCommand(ID_ADD_STAKE);
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    offered("S1", "3456200", "后视B2", "3456300.25")(w, h);
    w.type(ID_STATION_NAME, "S2");
    w.type(ID_STATION_X, "3456250");
    h.onCommand(ID_STATION_OK);
  });
  f.window.type(ID_STAKE, "80");
  dialog.onCommand(ID_ADD_STAKE);
  const std::vector<std::string> rows = results();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[4].substr(34), "S1        后视B2    ");
  EXPECT_EQ(rows[5].substr(34), "S2        后视B2    ");
  EXPECT_TRUE(f.toolkit.messages().empty());

  // The export's head names each station of its rows once, before the column line.
  f.toolkit.fileChoices.push_back({dir / "out.txt", "out.txt", 1});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::string bytes = testing::ReadFileBytes(dir / "out.txt");
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  ASSERT_EQ(lines.size(), 2 + 4 + rows.size());
  EXPECT_EQ(lines[0], "工 程 名  out.txt");
  EXPECT_EQ(lines[2], "设 站 点  S1  X=3456200.000  Y=512500.000");
  EXPECT_EQ(lines[3], "定 向 点  后视B2  X=3456300.250  Y=512700.000");
  EXPECT_EQ(lines[4], "设 站 点  S2  X=3456250.000  Y=512500.000");
  EXPECT_EQ(lines[5], "定 向 点  后视B2  X=3456300.250  Y=512700.000");
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(lines[6 + i], rows[i]);

  // The coordinate table keeps its head.
  f.window.setChecked(ID_SETTING_OUT_MODE, false);
  f.window.setChecked(ID_COORDINATES_MODE, true);
  dialog.onCommand(ID_COORDINATES_MODE);
  run("0", "100", "50");
  f.toolkit.fileChoices.push_back({dir / "xy.txt", "xy.txt", 1});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::string xy = testing::ReadFileBytes(dir / "xy.txt");
  EXPECT_EQ(xy.substr(xy.find("\r\n", xy.find("\r\n") + 2) + 2, 12), "桩号        ");
}

// A name beyond 10 bytes, typed or pasted whole, is refused with a message instead of
// reaching the lines as nothing.
TEST_F(StakeList, OverlongStationNamesAreRefused) {
  openSample();
  settingOutMode();
  struct Case {
    int field;
    const char* name;
  } cases[] = {{ID_STATION_NAME, "ABCDEFGHIJK"},     // 11 characters
               {ID_ORIENTATION_NAME, "一二三四五六"}};  // 12 bytes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.toolkit.shown.clear();
    f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
      w.type(ID_STATION_NAME, "S");
      w.type(ID_STATION_X, "3456200");
      w.type(ID_ORIENTATION_NAME, "O");
      w.type(c.field, c.name);
      h.onCommand(ID_STATION_OK);
      EXPECT_FALSE(w.ended);
      EXPECT_EQ(w.focus, c.field);
      w.type(c.field, "五个汉字名");  // ten bytes fit
      h.onCommand(ID_STATION_OK);
    });
    run("0", "0", "1");
    EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"输入内容过长!"});
    ASSERT_EQ(results().size(), 2u);
    EXPECT_NE(results()[1].find("五个汉字名"), std::string::npos) << results()[1];
  }
}

}  // namespace
}  // namespace kelvane
