// The stake commands of the main window when a field, the control data or memory fails them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {


// The stake commands' refusals and failures, over a short straight.
class StakeCommandFailures : public StakeCommands {
 protected:
  // A straight heading east from (1000, 1000), chainage 0 to 200.
  void addEastStraight() {
    addRecord("0", "直线", "∞", "1000", "1000");
    addRecord("200", "终点", "∞", "1000", "1200");
  }
};

TEST_F(StakeCommandFailures, ARefusedFieldEndsTheCommandAtOnce) {
  addEastStraight();
  range("0", "100", "50");
  clickSettingOut();
  f.window.type(ID_START, "abc");
  f.window.type(ID_OFFSET, "7");  // a later field, typed but not taken
  f.window.type(ID_STAKE, "20");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"请输入一个数字。"});
  EXPECT_TRUE(f.toolkit.modalRuns.empty());  // no station dialog
  EXPECT_EQ(f.window.focus, ID_START);
  EXPECT_EQ(f.window.text(ID_START), "abc");  // no field rewritten
  EXPECT_EQ(dialog.startChainage, 0.0);
  EXPECT_EQ(dialog.stakeChainage, 0.0);  // earlier fields did not reach their members
  EXPECT_EQ(dialog.lateralOffset, 0.0);
  EXPECT_EQ(dialog.resultMode, Coordinates);
  EXPECT_TRUE(f.window.isChecked(ID_SETTING_OUT_MODE));  // the radio button stays
  EXPECT_EQ(results(), std::vector<std::string>{SETTING_OUT_HEADER});

  // The added stake and the export end the same way.
  f.toolkit.shown.clear();
  f.window.type(ID_START, "0");
  f.window.type(ID_STAKE, "x20");
  dialog.onCommand(ID_ADD_STAKE);
  dialog.onCommand(ID_SAVE_RESULTS);
  EXPECT_EQ(f.toolkit.messages(),
            (std::vector<std::string>{"请输入一个数字。", "请输入一个数字。"}));
  EXPECT_TRUE(f.toolkit.modalRuns.empty());
  EXPECT_TRUE(f.toolkit.fileRequests.empty());
  EXPECT_EQ(results(), std::vector<std::string>{SETTING_OUT_HEADER});
  EXPECT_EQ(dialog.startChainage, 0.0);
}

TEST_F(StakeCommandFailures, AStakeCountThatIsNotANumberIsRefused) {
  // -1e308 to 1e308 is an infinite length; over an infinite interval the count is inf / inf.
  addRecord("-1e308", "直线", "∞", "0", "0");
  addRecord("1e308", "终点", "∞", "0", "1");
  range("-1e308", "1e308", "1e999");
  f.window.insertRow(ID_RESULT_LIST, -1, "an old line");
  dialog.onCommand(ID_COMPUTE);
  // The interval is refused as a number where the fields refuse infinite values, and as too
  // many stakes where they take it.
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  const std::string said = f.toolkit.messages()[0];
  EXPECT_TRUE(said == "桩数过多，请增大桩间距!" || said == "请输入一个数字。") << said;
  EXPECT_EQ(results(), std::vector<std::string>{COORDINATE_HEADER});
  EXPECT_EQ(dialog.resultsSaved, 1);
}

TEST_F(StakeCommandFailures, DeflectionMustBeAnAngleText) {
  addEastStraight();
  range("50", "50", "1");
  f.window.type(ID_OFFSET, "5");
  f.window.type(ID_STAKE, "50");
  struct Case {
    const char* text;
    bool accepted;
    const char* line;  // when accepted
  } cases[] = {
      {"", false, nullptr},
      {"abc", false, nullptr},
      {"nan", false, nullptr},
      {"1e309", false, nullptr},
      {"1,5", false, nullptr},
      {"12abc", false, nullptr},
      {"90.6000", false, nullptr},
      {"90.0060", false, nullptr},
      {"90.5a", false, nullptr},
      {"1.5e2", false, nullptr},
      {"90.00599", true, "50.000      995.000       1050.000    90.0000   直线段    "},
      {"270", true, "50.000      1005.000      1050.000    90.0000   直线段    "},
      {" -90.0000 ", true, "50.000      1005.000      1050.000    90.0000   直线段    "},
      {"90.5", true, "50.000      995.000       1050.000    90.0000   直线段    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int command : {ID_COMPUTE, ID_ADD_STAKE}) {
      f.toolkit.shown.clear();
      f.window.focus = 0;
      dialog.onCommand(ID_COORDINATES_MODE);
      f.window.type(ID_DEFLECTION, c.text);
      dialog.onCommand(command);
      if (c.accepted) {
        EXPECT_TRUE(f.toolkit.shown.empty());
        ASSERT_EQ(results().size(), 2u);
        EXPECT_EQ(results()[1].substr(0, 26), std::string(c.line).substr(0, 26));
      } else {
        ASSERT_EQ(f.toolkit.messages(), std::vector<std::string>{"请输入正确的角度（度.分秒）!"});
        EXPECT_TRUE(f.toolkit.shown[0].owned);
        EXPECT_EQ(f.window.focus, ID_DEFLECTION);
        EXPECT_EQ(results(), std::vector<std::string>{COORDINATE_HEADER});
        EXPECT_EQ(f.window.text(ID_DEFLECTION), c.text);
      }
    }
  }
}

TEST_F(StakeCommandFailures, AnElementThatCannotBeComputedStopsTheRun) {
  // Row 3 begins an arc of radius 0 at chainage 100.
  addRecord("0", "直线", "∞", "1000", "1000");
  addRecord("200", "终点", "∞", "1200", "1000");
  addRecord("100", "圆曲线", "0", "1100", "1000");
  range("0", "200", "25");
  dialog.onCommand(ID_COMPUTE);
  ASSERT_EQ(f.toolkit.messages(),
            std::vector<std::string>{"第3行开始的线元无法计算，请检查控制数据!"});
  EXPECT_TRUE(f.toolkit.shown[0].owned);
  const std::vector<std::string> expected = {
      COORDINATE_HEADER,
      "0.000       1000.000      1000.000    0.0000    直线段    ",
      "25.000      1025.000      1000.000    0.0000    直线段    ",
      "50.000      1050.000      1000.000    0.0000    直线段    ",
      "75.000      1075.000      1000.000    0.0000    直线段    ",
  };
  EXPECT_EQ(results(), expected);
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "4");

  // The CAD export holds the four points and nothing made of the failed element.
  testing::TempFolder dir;
  f.toolkit.fileChoices.push_back({dir / "cad.txt", "cad.txt", 2});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::string file = testing::ReadFileBytes(dir / "cad.txt");
  EXPECT_TRUE(
      file.ends_with("X坐标         Y坐标\r\n1000.000,1000.000\r\n1025.000,1000.000\r\n"
                     "1050.000,1000.000\r\n1075.000,1000.000\r\n"))
      << file;

  // An added stake on the element is refused the same way and adds nothing.
  f.toolkit.shown.clear();
  f.window.type(ID_STAKE, "150");
  dialog.onCommand(ID_ADD_STAKE);
  EXPECT_EQ(f.toolkit.messages(),
            std::vector<std::string>{"第3行开始的线元无法计算，请检查控制数据!"});
  EXPECT_EQ(results(), expected);
}

TEST_F(StakeCommandFailures, CadExportOfOverflowedColumnsTakesTheRightFields) {
  addEastStraight();
  range("50", "50", "1");
  f.window.type(ID_OFFSET, "-3e20");  // to the left: north, far beyond the X column
  dialog.onCommand(ID_COMPUTE);
  ASSERT_EQ(results().size(), 2u);
  ASSERT_GT(results()[1].size(), COORDINATE_LINE_SIZE);  // the columns overflowed
  const StakePosition at =
      EvaluateSegment(Straight, 1, 0, PlanePoint(1000, 1000), INFINITE_RADIUS, 200,
                      PlanePoint(1000, 1200), INFINITE_RADIUS, 50, -3e20, ScanDouble("1.570796"));
  testing::TempFolder dir;
  f.toolkit.fileChoices.push_back({dir / "cad.txt", "cad.txt", 2});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::string file = testing::ReadFileBytes(dir / "cad.txt");
  EXPECT_TRUE(file.ends_with("\r\n" + FormatFixed(at.x, 3) + "," + FormatFixed(at.y, 3) + "\r\n"))
      << file;
}

TEST(ResultExportCad, FieldsOfAnOverflowedLineAreSplitAtBlanksAndAfterTheDecimals) {
  struct Case {
    const char* row;
    const char* line;
  } cases[] = {
      // Columns exactly full are still read at their places.
      {"12345678.123123456789.12312345678.12344.5960   直线段    ", "123456789.123,12345678.123"},
      // X overflowed into Y, and Y into the azimuth, with no blank between them.
      {"50.000      -300000000000000000000.000-1.000  89.5960   直线段    ",
       "-300000000000000000000.000,-1.000"},
      {"50.000      1000.000      12345678901.67889.5960   直线段    ", "1000.000,12345678901.678"},
      // The chainage overflowed and pushed X and Y along.
      {"1234567890123.000 1000.000      2000.000    0.0000    直线段    ", "1000.000,2000.000"},
      {"-5.000      -12.5         7           0.0000              ", "-12.500,7.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::string out;
    AppendResultExportLine(out, ResultLayout::Cad, c.row);
    EXPECT_EQ(out, std::string(c.line) + "\r\n");
  }
}

TEST_F(StakeCommandFailures, ACommandOutOfMemoryPutsTheListsBack) {
  addEastStraight();
  range("0", "100", "25");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> before = results();
  ASSERT_EQ(before.size(), 6u);
  dialog.resultsSaved = 1;
  const std::vector<std::string> control = f.window.rows(ID_CONTROL_LIST);

  struct Case {
    const char* name;
    int command;
    int insertsBefore;  // inserts that still succeed
  } cases[] = {
      {"range run, midway", ID_COMPUTE, 2},
      {"range run, first line", ID_COMPUTE, 0},
      {"added stake", ID_ADD_STAKE, 0},
      {"add a record", ID_ADD_MODIFY, 0},
  };
  f.window.type(ID_STAKE, "10");
  f.window.setText(ID_FILE_NAME, "a.kvd");  // as after 打开/创建
  f.window.type(ID_CHAINAGE, "300");
  f.window.selectComboEntry(ID_LINE_TYPE, 1);
  f.window.type(ID_RADIUS, "∞");
  f.window.type(ID_X, "1000");
  f.window.type(ID_Y, "1300");
  range("0", "200", "10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.toolkit.shown.clear();
    f.window.insertsBeforeFailure = c.insertsBefore;
    dialog.onCommand(c.command);
    f.window.insertsBeforeFailure = -1;
    EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"内存不足，操作已停止!"});
    EXPECT_EQ(results(), before);
    EXPECT_EQ(f.window.rows(ID_CONTROL_LIST), control);
    EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "5");
    EXPECT_EQ(dialog.resultsSaved, 1);
  }
}

}  // namespace
}  // namespace kelvane
