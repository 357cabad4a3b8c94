/*
 * Checks how stake results are saved as text, first through the two functions that choose a layout
 * and turn a list row into a line, then through the dialog's save command on a fake toolkit. The
 * command tests share a fixture with one dialog, one temporary folder and a fixed clock, so the
 * saved file can be compared byte for byte. A test fills the list, queues a file choice and only
 * then saves, because a save without a queued choice counts as cancelled. Some also look at
 * resultsSaved, which is 1 after a successful save and must stay 0 otherwise.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowFixture;

// These lines repeat the name given by chooseFile and the fixture's clock, with month, day and
// time padded to two digits, so a change to either must be made here too.
const char* const TITLE_AND_DATE =
    "工 程 名  result.txt\r\n"
    "计算日期：  2005年06月07日08时09分10秒\r\n";

TEST(ResultExport, LayoutFollowsModeThenFilter) {
  struct Case {
    int mode, filter;
    ResultLayout layout;
  } cases[] = {
      {SettingOut, 1, ResultLayout::SettingOutTable},
      {SettingOut, 2, ResultLayout::SettingOutTable},  // the CAD choice is ignored
      {Coordinates, 1, ResultLayout::CoordinateTable},
      {Coordinates, 2, ResultLayout::Cad},
      {Coordinates, 3, ResultLayout::Cad},     // any entry but the first
      {-1, 1, ResultLayout::CoordinateTable},  // no radio checked: not setting-out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.filter));
    EXPECT_EQ(ChooseResultLayout(c.mode, c.filter), c.layout);
  }
}

// Numbers are taken at fixed places, not split at blanks. In a well-formed row Y starts at
// character 26 counted from zero; in the overflowed row that place lies inside the decimals of X
// and holds "000.000", which still reads as 0.000. A row too short to reach the columns gives
// zeros.
TEST(ResultExport, CadLinesReadTheCoordinateColumns) {
  struct Case {
    const char* row;
    const char* line;
  } cases[] = {
      {"0.000       3456789.123   501234.567  0.0000    直线段    ", "3456789.123,501234.567"},
      {"1.000       -12.5         7           0.0000              ", "-12.500,7.000"},
      // Overflowed columns: whatever stands at the fixed places is read.
      {"0.000       123456789012.0000.000       0.0000    直线段    ", "123456789012.000,0.000"},
      {"short", "0.000,0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::string out;
    AppendResultExportLine(out, ResultLayout::Cad, c.row);
    EXPECT_EQ(out, std::string(c.line) + "\r\n");
  }
}

class ResultExportCommand : public ::testing::Test {
 protected:
  ResultExportCommand() {
    dialog.onInitDialog(f.window);
    f.toolkit.clock = testing::LocalTime(2005, 6, 7, 8, 9, 10);
  }
  // Filter entries count from 1: entry 1 is the plain table and entry 2 the CAD form.
  void chooseFile(int filterIndex) {
    f.toolkit.fileChoices.push_back({dir.path() / "result.txt", "result.txt", filterIndex});
  }
  // A straight heading north from (3456789.123, 501234.567), staked 0 to 10 at 5.
  void computeNorthStraight() {
    f.window.insertRow(ID_CONTROL_LIST, -1,
                       ControlRecord::compose("0", "直线", "∞", "3456789.123", "501234.567"));
    f.window.insertRow(ID_CONTROL_LIST, -1,
                       ControlRecord::compose("100", "终点", "∞", "3456889.123", "501234.567"));
    // Stakes fall at 0, 5 and 10, so computing leaves a header and three rows in the list.
    f.window.type(ID_START, "0");
    f.window.type(ID_END, "10");
    f.window.type(ID_INTERVAL, "5");
    dialog.onCompute();
  }
  std::string written() const { return testing::ReadFileBytes(dir.path() / "result.txt"); }

  testing::TempFolder dir;
  MainWindowFixture f;
  // Declared after f, because it is built from f.toolkit and must be destroyed before it.
  StakeDialog dialog{f.toolkit};
};

TEST_F(ResultExportCommand, AsksWithTheDefaultNameAndWritesNothingWhenCancelled) {
  f.window.type(ID_END, "1000");
  f.window.type(ID_INTERVAL, "20");
  f.window.type(ID_OFFSET, "-7.5");
  dialog.resultsSaved = 0;
  dialog.onSaveResults();  // no choice queued: cancelled
  ASSERT_EQ(f.toolkit.fileRequests.size(), 1u);
  const ui::FileDialogRequest& r = f.toolkit.fileRequests[0];
  EXPECT_FALSE(r.open);
  // The two table forms keep their entries; the drawing, the point list and the instrument
  // files follow them.
  EXPECT_EQ(r.filter,
            "普通格式 (*.txt)|*.txt|CAD 格式 (*.txt)|*.txt|DXF 图形 (*.dxf)|*.dxf|"
            "坐标点列表 (*.dat)|*.dat|"
            "GSI-16 毫米 (*.gsi)|*.gsi|GSI-16 0.1毫米 (*.gsi)|*.gsi|GSI-8 毫米 (*.gsi)|*.gsi|"
            "GSI-8 0.1毫米 (*.gsi)|*.gsi|PNEZD (*.csv)|*.csv||");
  EXPECT_EQ(r.defaultExtension, "txt");
  // The start was not typed, so 0.000 is what the dialog began with; the typed values are shown
  // with three decimals.
  EXPECT_EQ(r.defaultName, "0.000-1000.000间20.000米偏-7.500米桩.txt");
  EXPECT_TRUE(r.hideReadOnly);
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_EQ(dialog.resultsSaved, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(f.toolkit.shown.empty());
}

TEST_F(ResultExportCommand, CoordinateTableCopiesTheListUnderTitleAndDate) {
  computeNorthStraight();
  chooseFile(1);
  dialog.onSaveResults();
  std::string expected = TITLE_AND_DATE;
  // The expected text comes from the list itself, so this proves a faithful copy and not right
  // coordinates; the CAD test below checks the numbers.
  for (const std::string& row : f.window.rows(ID_RESULT_LIST)) expected += row + "\r\n";
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(f.window.rows(ID_RESULT_LIST)[0], COORDINATE_HEADER);
  EXPECT_EQ(f.window.rows(ID_RESULT_LIST).size(), 4u);
  EXPECT_EQ(dialog.resultsSaved, 1);
  EXPECT_TRUE(f.toolkit.shown.empty());
}

TEST_F(ResultExportCommand, CadFormWritesPlainPoints) {
  computeNorthStraight();
  chooseFile(2);
  dialog.onSaveResults();
  EXPECT_EQ(written(), std::string(TITLE_AND_DATE) +
                           "X坐标         Y坐标\r\n"
                           "3456789.123,501234.567\r\n"
                           "3456794.123,501234.567\r\n"
                           "3456799.123,501234.567\r\n");
  EXPECT_EQ(dialog.resultsSaved, 1);
}

TEST_F(ResultExportCommand, SettingOutModeAlwaysWritesTheSettingOutTable) {
  f.window.setChecked(ID_COORDINATES_MODE, false);
  f.window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onSettingOutMode();
  // Only a data row is inserted here; the setting-out header in the file has to come from the
  // program.
  const std::string line = "0.000       89.59599    100.000   S1        O1        ";
  f.window.insertRow(ID_RESULT_LIST, -1, line);
  chooseFile(2);  // CAD chosen
  dialog.onSaveResults();
  EXPECT_EQ(written(), std::string(TITLE_AND_DATE) + SETTING_OUT_HEADER + "\r\n" + line + "\r\n");
}

TEST_F(ResultExportCommand, HeaderOnlyGivesThreeLinesAndReplacesAnOldFile) {
  { std::ofstream(dir.path() / "result.txt") << "an older and much longer file\n"; }
  chooseFile(1);
  dialog.onSaveResults();
  // Comparing the whole file would show old text left at the end or kept in front.
  EXPECT_EQ(written(), std::string(TITLE_AND_DATE) + COORDINATE_HEADER + "\r\n");
}

TEST_F(ResultExportCommand, FailureToSaveIsToldAndKeepsTheFlag) {
  computeNorthStraight();
  const fs::path missing = dir.path() / "no such folder" / "result.txt";
  f.toolkit.fileChoices.push_back({missing, "result.txt", 1});
  dialog.onSaveResults();
  ASSERT_EQ(f.toolkit.messages(), std::vector<std::string>{"文件保存失败!"});
  EXPECT_EQ(f.toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(f.toolkit.shown[0].buttons, ui::Buttons::Ok);
  EXPECT_EQ(dialog.resultsSaved, 0);
  EXPECT_FALSE(fs::exists(missing));

  // The chosen name is a folder: nothing replaces it.
  fs::create_directory(dir.path() / "taken");
  f.toolkit.fileChoices.push_back({dir.path() / "taken", "taken", 1});
  dialog.onSaveResults();
  // Messages add up over the test, so this second failure brings the count to two.
  EXPECT_EQ(f.toolkit.messages().size(), 2u);
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
  EXPECT_EQ(dialog.resultsSaved, 0);
}

}  // namespace
}  // namespace kelvane
