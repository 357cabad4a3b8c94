#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {


// Control records for the tables below: chainage text only, the rest is a straight.
std::vector<std::string> Records(std::initializer_list<const char*> chainages) {
  std::vector<std::string> out;
  for (const char* c : chainages) out.push_back(ControlRecord::compose(c, "直线", "∞", "0", "0"));
  return out;
}

TEST(ChainageTable, SortsByChainageKeepingRowOrderOfEqualOnes) {
  // Row 7 reads as 0 (no number) and row 4 equals row 3 numerically.
  const ChainageTable table =
      BuildChainageTable(Records({"300", "0", "100", "100.0", "200", " 50abc", "x"}));
  const std::vector<std::pair<double, int>> expected = {{0, 2},   {0, 7},   {50, 6}, {100, 3},
                                                        {100, 4}, {200, 5}, {300, 1}};
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].chainage, expected[i].first);
    EXPECT_EQ(table[i].row, expected[i].second);
  }
  // A reverse order needs every one of the n - 1 passes.
  const ChainageTable reversed = BuildChainageTable(Records({"4", "3", "2", "1"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reversed[static_cast<std::size_t>(i)].row, 4 - i);
}

TEST(ChainageTable, BracketRowsAreTheRowsOfTheElementThatBeginsAtOrBeforeTheStake) {
  // Sorted: (0, r2) (0, r7) (50, r6) (100, r3) (100, r4) (200, r5) (300, r1).
  const ChainageTable table =
      BuildChainageTable(Records({"300", "0", "100", "100.0", "200", "50", "x"}));
  struct Case {
    double chainage;
    int first, second;
  } cases[] = {
      {0, 2, 7},      // smallest chainage: the two lowest entries
      {300, 5, 1},    // largest: the two highest
      {25, 7, 6},     // inside the element after the duplicate start
      {50, 6, 3},     // on an inner change point: the element that begins there
      {100, 4, 5},    // on a duplicate: the later row begins the element
      {150, 4, 5},    //
      {299.9, 5, 1},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chainage);
    const BracketRows rows = FindBracketRows(table, c.chainage);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.second, c.second);
  }
  const ChainageTable two = BuildChainageTable(Records({"10", "0"}));
  for (double c : {0.0, 5.0, 10.0}) {
    EXPECT_EQ(FindBracketRows(two, c).first, 2);
    EXPECT_EQ(FindBracketRows(two, c).second, 1);
  }
}

using RangeRun = StakeCommands;
using AddStake = StakeCommands;

// The stakes follow the running sum; when the range is a whole multiple of the interval up to
// the sum's drift, the last stake is placed at the end even where the sum passed it.
TEST_F(RangeRun, RunningSumEndsAtTheEndOfAWholeMultiple) {
  struct Case {
    const char *start, *end, *interval;
    std::vector<std::string> chainages;
  } cases[] = {
      // 0.1 added three times is 0.30000000000000004, above 0.3.
      {"0", "0.3", "0.1", {"0.000       ", "0.100       ", "0.200       ", "0.300       "}},
      {"1000",
       "1001",
       "0.1",
       {"1000.000    ", "1000.100    ", "1000.200    ", "1000.300    ", "1000.400    ",
        "1000.500    ", "1000.600    ", "1000.700    ", "1000.800    ", "1000.900    ",
        "1001.000    "}},
      {"20", "20", "50", {"20.000      "}},
      {"0", "100", "30", {"0.000       ", "30.000      ", "60.000      ", "90.000      "}},
      // 1e-7 short of a whole multiple is beyond the drift: the end is no stake.
      {"0", "0.2999999", "0.1", {"0.000       ", "0.100       ", "0.200       "}},
      {"1990", "2000", "10", {"1990.000    ", "2000.000    "}},
  };
  addEastStraight();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end + " at " + c.interval);
    range(c.start, c.end, c.interval);
    dialog.onCompute();
    EXPECT_EQ(chainages(), c.chainages);
    EXPECT_EQ(f.window.text(ID_RESULT_COUNT), std::to_string(c.chainages.size()));
    EXPECT_EQ(dialog.resultsSaved, 0);
  }
  EXPECT_TRUE(f.toolkit.shown.empty());
  // The last run's lines lie on the straight: X stays, Y grows with the chainage.
  EXPECT_EQ(results()[2], "2000.000    1000.000      3000.000    90.0000   直线段    ");
}

// Both ends advance by the interval (ties round to even there), but the sum one step in
// stalls: 1 + 2u + u/2 rounds back to 1 + 2u (u = 2^-52). The run ends instead of hanging.
TEST_F(RangeRun, EndsWhereTheRunningSumStalls) {
  addRecord("0", "直线", "∞", "1000", "1000");
  addRecord("2", "终点", "∞", "1000", "1002");
  range("1.0000000000000002", "1.0000000000000007", "1.1102230246251565e-16");
  dialog.onCompute();
  EXPECT_EQ(chainages(), (std::vector<std::string>{"1.000       ", "1.000       "}));
  EXPECT_TRUE(f.toolkit.shown.empty());
}

TEST_F(RangeRun, UsesTheControlRowsOfEachElementInAnyRowOrder) {
  // Rows out of chainage order: 0 -> 100 heads east, 100 -> 200 heads north.
  addRecord("200", "终点", "∞", "1100", "1100");
  addRecord("0", "直线", "∞", "1000", "1000");
  addRecord("100", "直线", "∞", "1000", "1100");
  range("0", "200", "50");
  dialog.onCompute();
  const std::vector<std::string> expected = {
      COORDINATE_HEADER,
      "0.000       1000.000      1000.000    90.0000   直线段    ",
      "50.000      1000.000      1050.000    90.0000   直线段    ",
      "100.000     1000.000      1100.000    0.0000    直线段    ",  // begins the next element
      "150.000     1050.000      1100.000    0.0000    直线段    ",
      "200.000     1100.000      1100.000    0.0000    直线段    ",  // ends the last one
  };
  EXPECT_EQ(results(), expected);
}

TEST_F(RangeRun, OffsetAndDeflectionReachEveryStake) {
  addEastStraight();
  range("50", "50", "1");
  f.window.type(ID_OFFSET, "5");
  dialog.onCompute();
  EXPECT_EQ(results()[1], "50.000      995.000       1050.000    90.0000   直线段    ");
  f.window.type(ID_DEFLECTION, "270.0000");  // to the left of the road, north here
  dialog.onCompute();
  EXPECT_EQ(results()[1], "50.000      1005.000      1050.000    90.0000   直线段    ");
}

TEST_F(RangeRun, ChecksInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> chainages;  // of the control records
    const char *start, *end, *interval;
    const char* message;
  } cases[] = {
      {"no records", {}, "0", "0", "50", "请检查是否打开控制文件!"},
      {"one record", {"0"}, "0", "0", "50", "请检查是否打开控制文件!"},
      {"start below", {"0", "100"}, "-1", "50", "50", "输入的桩号超出了范围!"},
      {"end above", {"0", "100"}, "0", "100.5", "50", "输入的桩号超出了范围!"},
      {"range before order", {"0", "100"}, "-1", "-2", "50", "输入的桩号超出了范围!"},
      {"start above end", {"0", "100"}, "60", "50", "50", "输入的起止桩号无效!"},
      {"zero interval", {"0", "100"}, "0", "100", "0", "输入的起止桩号无效!"},
      {"negative interval", {"0", "100"}, "0", "100", "-5", "输入的起止桩号无效!"},
      // The interval is below the resolution at the end, or at the start: no advance.
      {"end cannot advance", {"0", "1e17"}, "0", "1e17", "1", "输入的起止桩号无效!"},
      {"start cannot advance", {"-1e16", "0"}, "-1e16", "0", "0.5", "输入的起止桩号无效!"},
      // 625000 / 0.0625 is exactly 1e7 steps: 10,000,001 stakes.
      {"too many stakes", {"0", "625000"}, "0", "625000", "0.0625", "桩数过多，请增大桩间距!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowFixture m;
    StakeDialog d(m.toolkit);
    d.onInitDialog(m.window);
    for (const char* k : c.chainages)
      m.window.insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose(k, "直线", "∞", k, "0"));
    m.window.insertRow(ID_RESULT_LIST, -1, "an old line");
    m.window.setText(ID_RESULT_COUNT, "1");
    m.window.type(ID_START, c.start);
    m.window.type(ID_END, c.end);
    m.window.type(ID_INTERVAL, c.interval);
    d.onCompute();
    ASSERT_EQ(m.toolkit.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(m.toolkit.shown[0].caption, "温馨提示!");
    EXPECT_EQ(m.toolkit.shown[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(m.toolkit.shown[0].owned);
    // The list was emptied first; the count field and the flag stay as they were.
    EXPECT_EQ(m.window.rows(ID_RESULT_LIST), std::vector<std::string>{COORDINATE_HEADER});
    EXPECT_EQ(m.window.text(ID_RESULT_COUNT), "1");
    EXPECT_EQ(d.resultsSaved, 1);
  }
}

TEST_F(RangeRun, ProgressStepsDownWhileEmptyingThenUpWithTheStakes) {
  addEastStraight();
  f.window.insertRow(ID_RESULT_LIST, -1, "old 1");
  f.window.insertRow(ID_RESULT_LIST, -1, "old 2");
  range("0", "100", "10");
  dialog.onCompute();
  // The loop moves the bar only once its own position passes the 33 left by the emptying.
  EXPECT_EQ(f.window.progressTrail, (std::vector<int>{100, 66, 33, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(results().size(), 12u);

  // Start equal to end: no steps, the loop leaves the bar alone.
  f.window.progressTrail.clear();
  range("100", "100", "10");
  dialog.onCompute();
  EXPECT_EQ(f.window.progressTrail,  // the emptying of 12 rows: k * 100 / 12 for k = 12..1
            (std::vector<int>{100, 91, 83, 75, 66, 58, 50, 41, 33, 25, 16, 8}));

  // Fewer than one step: the first stake's position is above 100 and shows as 100.
  f.window.truncateRows(ID_RESULT_LIST, 1);
  f.window.setProgress(ID_PROGRESS, 0);
  f.window.progressTrail.clear();
  range("0", "0.5", "1");
  dialog.onCompute();
  EXPECT_EQ(f.window.progressTrail, std::vector<int>{100});
}

TEST_F(RangeRun, SettingOutAsksForTheStationOnceAndNamesEveryLine) {
  addEastStraight();
  clickSettingOut();
  answerStation("S1", "1000", "900", "O1", "1100", "900");
  range("0", "100", "50");
  dialog.onCompute();
  EXPECT_EQ(f.toolkit.modalRuns, std::vector<int>{ui::STATION_DIALOG});
  // Due east of the station, which is oriented due north: the six-decimal text of a quarter
  // turn truncates to 89 degrees 59 minutes 59.9 seconds.
  const std::vector<std::string> expected = {
      SETTING_OUT_HEADER,
      "0.000       89.59599    100.000   S1        O1        ",
      "50.000      89.59599    150.000   S1        O1        ",
      "100.000     89.59599    200.000   S1        O1        ",
  };
  EXPECT_EQ(results(), expected);
  EXPECT_EQ(dialog.resultsSaved, 0);
}

TEST_F(RangeRun, CancelInTheStationDialogLeavesTheHeaderOnly) {
  addEastStraight();
  range("0", "100", "50");
  dialog.onCompute();
  dialog.resultsSaved = 1;
  f.window.setChecked(ID_COORDINATES_MODE, false);
  f.window.setChecked(ID_SETTING_OUT_MODE, true);  // checked, header not yet switched
  dialog.onCompute();                              // no script: the dialog is cancelled
  EXPECT_EQ(f.toolkit.modalRuns, std::vector<int>{ui::STATION_DIALOG});
  EXPECT_TRUE(f.toolkit.shown.empty());
  EXPECT_EQ(results(), std::vector<std::string>{COORDINATE_HEADER});
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "3");
  EXPECT_EQ(dialog.resultsSaved, 1);
}

// Stakes on an element whose change points coincide: every azimuth there fails.
TEST_F(RangeRun, AzimuthMessageOncePerCommand) {
  addRecord("0", "直线", "∞", "1000", "1000");
  addRecord("100", "直线", "∞", "1000", "1000");
  addRecord("200", "终点", "∞", "1100", "1000");
  range("0", "200", "10");
  dialog.onCompute();
  EXPECT_EQ(results().size(), 22u);  // all 21 lines, ten of them meaningless
  ASSERT_EQ(f.toolkit.messages(), std::vector<std::string>{"计算方位角时出错!"});
  EXPECT_EQ(f.toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(f.toolkit.shown[0].buttons, ui::Buttons::Ok);
  EXPECT_FALSE(f.toolkit.shown[0].owned);
  EXPECT_EQ(results()[11], "100.000     1000.000      1000.000    0.0000    直线段    ");
  dialog.onCompute();
  EXPECT_EQ(f.toolkit.messages().size(), 2u);  // the next command tells again
}

TEST_F(AddStake, AppendsAfterTheExistingLinesWhateverItsChainage) {
  addEastStraight();
  range("0", "100", "50");
  dialog.onCompute();
  dialog.resultsSaved = 1;
  f.window.progressTrail.clear();
  f.window.type(ID_STAKE, "20");
  dialog.onAddStake();
  EXPECT_EQ(chainages(), (std::vector<std::string>{"0.000       ", "50.000      ", "100.000     ",
                                                   "20.000      "}));
  EXPECT_EQ(results().back(), "20.000      1000.000      1020.000    90.0000   直线段    ");
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "4");
  EXPECT_EQ(dialog.resultsSaved, 0);
  EXPECT_TRUE(f.window.progressTrail.empty());
  EXPECT_TRUE(f.toolkit.shown.empty());
}

TEST_F(AddStake, OnAnInnerChangePointUsesTheElementThatBeginsThere) {
  addRecord("100", "直线", "∞", "1000", "1100");
  addRecord("0", "直线", "∞", "1000", "1000");
  addRecord("200", "终点", "∞", "1100", "1100");
  for (const char* k : {"0", "100", "200"}) {
    f.window.type(ID_STAKE, k);
    dialog.onAddStake();
  }
  const std::vector<std::string> expected = {
      COORDINATE_HEADER,
      "0.000       1000.000      1000.000    90.0000   直线段    ",
      "100.000     1000.000      1100.000    0.0000    直线段    ",
      "200.000     1100.000      1100.000    0.0000    直线段    ",
  };
  EXPECT_EQ(results(), expected);
}

TEST_F(AddStake, RefusalsChangeNothing) {
  f.window.insertRow(ID_RESULT_LIST, -1, "an old line");
  // One control record: the command ends without a word.
  addRecord("0", "直线", "∞", "1000", "1000");
  f.window.type(ID_STAKE, "0");
  dialog.onAddStake();
  EXPECT_TRUE(f.toolkit.shown.empty());
  addRecord("100", "终点", "∞", "1000", "1100");
  for (const char* k : {"-0.001", "100.001"}) {
    SCOPED_TRACE(k);
    f.toolkit.shown.clear();
    f.window.type(ID_STAKE, k);
    dialog.onAddStake();
    EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"输入的桩号超出了范围!"});
  }
  // Setting-out mode, station dialog cancelled.
  f.toolkit.shown.clear();
  f.window.setChecked(ID_COORDINATES_MODE, false);
  f.window.setChecked(ID_SETTING_OUT_MODE, true);
  f.window.type(ID_STAKE, "50");
  dialog.onAddStake();
  EXPECT_EQ(f.toolkit.modalRuns, std::vector<int>{ui::STATION_DIALOG});
  EXPECT_TRUE(f.toolkit.shown.empty());
  EXPECT_EQ(results(), (std::vector<std::string>{COORDINATE_HEADER, "an old line"}));
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "0");
  EXPECT_EQ(dialog.resultsSaved, 1);
}

TEST_F(AddStake, SettingOutStakeOnTheStationTellsOnce) {
  addEastStraight();
  clickSettingOut();
  answerStation("S", "1000", "1050", "O", "1100", "1050");
  f.window.type(ID_STAKE, "50");
  dialog.onAddStake();
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"计算方位角时出错!"});
  ASSERT_EQ(results().size(), 2u);
  EXPECT_TRUE(results()[1].starts_with("50.000      ")) << results()[1];
  EXPECT_TRUE(results()[1].ends_with("0.000     S         O         ")) << results()[1];
}

}  // namespace
}  // namespace kelvane
