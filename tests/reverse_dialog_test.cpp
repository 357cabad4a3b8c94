// Dialog 坐标反算 from the main window's menu, on the fake toolkit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ReverseDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

// A straight due north from (1000, 2000), then a right-hand curve of radius 100.
const std::vector<std::string> ROAD = {
    ControlRecord::compose("0", "直线", "∞", "1000", "2000"),
    ControlRecord::compose("100", "圆曲线", "100", "1100", "2000"),
    ControlRecord::compose("150", "终点", "100", "1147.943", "2012.242")};

// Widths in GBK bytes are 12, 14, 14, 12 and 10, and rows are padded to the same 62. A status such
// as 起点之前 takes the place of both chainage and offset, filling their 22 bytes.
const std::string HEADER = "点名        X坐标         Y坐标         桩号        偏距      ";

// Holds a main window whose dialog is the real one and whose toolkit is fake. The bases are built
// before the members, so toolkit exists when dialog is constructed from it. The reversed points
// live in dialog.reverse and last from one open() to the next within a test.
struct ReverseWindow : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  testing::TempFolder folder;
  void SetUp() override {
    dialog.onInitDialog(window);
    toolkit.clock = testing::LocalTime(2026, 12, 22, 10, 30, 5);
  }
  void load(const std::vector<std::string>& records) {
    for (const std::string& r : records) window.insertRow(ID_CONTROL_LIST, -1, r);
  }
  // Opens the dialog from the menu and runs `script` in it.
  void open(std::function<void(FakeWindow&, ui::DialogHandler&)> script) {
    // The script has to be queued before the menu command, which runs the dialog and the script in
    // it before returning. Locals captured by reference are therefore still alive, and checks
    // after open() see the finished state.
    toolkit.modalScripts.push_back(std::move(script));
    dialog.onCommand(ui::MENU_REVERSE);
    ASSERT_EQ(toolkit.modalRuns.back(), ui::REVERSE_DIALOG);
  }
  static void compute(FakeWindow& w, ui::DialogHandler& h, const char* x, const char* y) {
    w.setText(ID_REVERSE_X, x);
    w.setText(ID_REVERSE_Y, y);
    h.onCommand(ID_REVERSE_COMPUTE);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    // Binary mode keeps the given line ends, and the stream is closed by the end of this
    // statement, so the path can be opened at once.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// A point 20,000 km off the road has no chainage the computation could vouch for.
TEST_F(ReverseWindow, APointFarBeyondAnyRoadIsShownFar) {
  load(ROAD);
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    compute(w, h, "1050", "-19998000");
    EXPECT_EQ(w.rows(ID_REVERSE_LIST),
              (std::vector<std::string>{
                  HEADER, "P1          1050.000      -19998000.000 距线路过远            "}));
    h.onCommand(ID_REVERSE_CLOSE);
  });
  ASSERT_EQ(dialog.reverse.points.size(), 1u);
  EXPECT_EQ(dialog.reverse.points[0].result.status, ReverseStatus::Far);
  EXPECT_FALSE(dialog.planData().reversePoints.at(0).hasFoot);
}

TEST_F(ReverseWindow, TypedPointsAndAPointFileGiveRowsThatAreExportedAndKept) {
  load(ROAD);
  const std::string points = file("points.txt", "A,1050,1996.5\r\nnot a point\r\nB 1160 2020\r\n");
  const auto exported = folder / "out.txt";
  // Choices are used up in the order they are queued: the import takes the first, the export the
  // second.
  toolkit.fileChoices.push_back({points, "points.txt", 1});
  toolkit.fileChoices.push_back({exported, "out.txt", 1});
  // Typed points are named by number, imported ones by their file. (1050, 2003) lies 50 along the
  // straight and 3 to its right; X 990 is 10 before the start and gets a row without figures for
  // chainage and offset.
  const std::vector<std::string> rows = {
      HEADER,
      "P1          1050.000      2003.000      50.000      3.000     ",
      "P2          990.000       2000.000      起点之前              ",
      "A           1050.000      1996.500      50.000      -3.500    ",
      "B           1160.000      2020.000      终点之后              ",
  };
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), std::vector<std::string>{HEADER});
    compute(w, h, "1050", "2003");
    compute(w, h, "990", "2000");
    h.onCommand(ID_REVERSE_IMPORT);
    h.onCommand(ID_REVERSE_EXPORT);
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), rows);
    h.onCommand(ID_REVERSE_CLOSE);
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"点文件第2行无法识别，已跳过!"});
  EXPECT_TRUE(toolkit.fileRequests[0].open);
  EXPECT_FALSE(toolkit.fileRequests[1].open);
  EXPECT_EQ(toolkit.fileRequests[1].defaultName, "坐标反算.txt");

  // The title line takes the name from the file choice, and seconds are padded from 5 to 05.
  std::string expected = "工 程 名  out.txt\r\n计算日期：  2026年12月22日10时30分05秒\r\n";
  for (const std::string& r : rows) expected += r + "\r\n";
  EXPECT_EQ(testing::ReadFileBytes(exported), expected);

  // The points and their feet outlive the dialog, for the plan view.
  ASSERT_EQ(dialog.reverse.points.size(), 4u);
  EXPECT_EQ(dialog.reverse.points[0].name, "P1");
  // A right angle taken as 1.570796 is about 3.3e-7 rad short; at an offset of 3 that shifts the
  // foot along the road by just under 1e-6, which this bound still admits.
  EXPECT_NEAR(dialog.reverse.points[0].result.foot.x, 1050, 1e-6);
  EXPECT_NEAR(dialog.reverse.points[0].result.foot.y, 2000, 1e-9);
  EXPECT_EQ(dialog.reverse.points[1].result.status, ReverseStatus::BeyondStart);
  EXPECT_EQ(dialog.reverse.points[3].result.status, ReverseStatus::BeyondEnd);
  // The plan view marks them, with a foot point only where one lies on the road.
  const std::vector<PlanReversePoint> marks = dialog.planData().reversePoints;
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].name, "P1");
  EXPECT_EQ(marks[0].x, 1050.0);
  EXPECT_TRUE(marks[0].hasFoot);
  EXPECT_NEAR(marks[0].footY, 2000, 1e-9);
  EXPECT_FALSE(marks[1].hasFoot);
  EXPECT_FALSE(marks[3].hasFoot);

  // Opened again the list shows them; 清除 empties both.
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    // Nothing is computed in this script before the check, so the rows come from the kept points
    // alone.
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), rows);
    h.onCommand(ID_REVERSE_CLEAR);
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), std::vector<std::string>{HEADER});
    h.onCancel();
    EXPECT_TRUE(w.ended);
  });
  EXPECT_TRUE(dialog.reverse.points.empty());
  EXPECT_TRUE(dialog.planData().reversePoints.empty());
}

// Kept points follow the control data: computed again when it has changed, dropped when no
// road is left.
TEST_F(ReverseWindow, KeptPointsFollowChangedControlData) {
  load(ROAD);
  open([&](FakeWindow& w, ui::DialogHandler& h) { compute(w, h, "1050", "2003"); });
  // The straight now starts 10 m further south: the same point lies 10 m further on.
  window.deleteRow(ID_CONTROL_LIST, 1);
  window.insertRow(ID_CONTROL_LIST, 1, ControlRecord::compose("0", "直线", "∞", "990", "2000"));
  // No command is given: opening alone computes again, and the chainage becomes 1050 - 990 = 60.
  open([&](FakeWindow& w, ui::DialogHandler&) {
    EXPECT_EQ(w.rows(ID_REVERSE_LIST),
              (std::vector<std::string>{
                  HEADER, "P1          1050.000      2003.000      60.000      3.000     "}));
  });
  ASSERT_EQ(dialog.reverse.points.size(), 1u);
  EXPECT_NEAR(dialog.reverse.points[0].result.foot.x, 1050, 1e-6);  // 90.0000 is 1.570796
  window.truncateRows(ID_CONTROL_LIST, 2);                          // one record left
  open([&](FakeWindow& w, ui::DialogHandler&) {
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), std::vector<std::string>{HEADER});
  });
  // The points are dropped for good and without a message, so restoring the control data would not
  // bring them back.
  EXPECT_TRUE(dialog.reverse.points.empty());
  EXPECT_TRUE(toolkit.messages().empty());
}

TEST_F(ReverseWindow, RefusalsLeaveTheListAsItWas) {
  // Each case gives its command twice in one dialog, and rowsAdded counts the rows of a single
  // run. 1e999 is too large for a double and is refused like text. The last case is no refusal: a
  // bad second element is told, yet the point on the straight before it gets its row each time, so
  // two runs end with three rows, header included.
  struct Case {
    const char* what;
    std::vector<std::string> records;
    const char* x;
    const char* y;
    int command;
    std::string pointFile;  // name in the test folder chosen for 导入; none asks for no file
    std::vector<std::string> messages;
    int rowsAdded;
  } cases[] = {
      {"no control data", {}, "1", "2", ID_REVERSE_COMPUTE, "", {"请检查是否打开控制文件!"}, 0},
      {"no control data for a file",
       {ROAD[0]},
       "",
       "",
       ID_REVERSE_IMPORT,
       "",
       {"请检查是否打开控制文件!"},
       0},
      {"X not a number", ROAD, "abc", "2", ID_REVERSE_COMPUTE, "", {"请输入一个数字。"}, 0},
      {"Y infinite", ROAD, "1", "1e999", ID_REVERSE_COMPUTE, "", {"请输入一个数字。"}, 0},
      {"missing point file", ROAD, "", "", ID_REVERSE_IMPORT, "missing.txt", {"无法打开文件!"}, 0},
      {"element that cannot be computed",
       {ROAD[0], ControlRecord::compose("100", "圆曲线", "0", "1100", "2000"), ROAD[2]},
       "1050",
       "2003",
       ID_REVERSE_COMPUTE,
       "",
       {"第2行开始的线元无法计算，请检查控制数据!"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window and dialog for each case keep messages and points from carrying over; of the
    // test's own fixture only the folder is used.
    testing::MainWindowFixture f;
    StakeDialog d(f.toolkit);
    d.onInitDialog(f.window);
    for (const std::string& r : c.records) f.window.insertRow(ID_CONTROL_LIST, -1, r);
    // The command runs twice and each run uses up one choice, so two are queued.
    if (c.command == ID_REVERSE_IMPORT && !c.pointFile.empty())
      for (int i = 0; i < 2; ++i)
        f.toolkit.fileChoices.push_back({folder / c.pointFile, c.pointFile, 1});
    f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
      w.setText(ID_REVERSE_X, c.x);
      w.setText(ID_REVERSE_Y, c.y);
      h.onCommand(c.command);
      h.onCommand(c.command);  // each command tells its message once
      EXPECT_EQ(w.rowCount(ID_REVERSE_LIST), 1 + 2 * c.rowsAdded);
    });
    d.onCommand(ui::MENU_REVERSE);
    std::vector<std::string> twice = c.messages;
    twice.insert(twice.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(f.toolkit.messages(), twice);
    EXPECT_EQ(d.reverse.points.size(), static_cast<std::size_t>(2 * c.rowsAdded));
    // With fewer than two records the import stops before it asks for a file.
    if (c.command == ID_REVERSE_IMPORT && c.pointFile.empty()) {
      EXPECT_TRUE(f.toolkit.fileRequests.empty());
    }
  }
}

TEST_F(ReverseWindow, ExportThatCannotBeWrittenSaysSo) {
  load(ROAD);
  toolkit.fileChoices.push_back({folder / "no-such-folder" / "out.txt", "out.txt", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    compute(w, h, "1050", "2003");
    h.onCommand(ID_REVERSE_EXPORT);
    EXPECT_EQ(w.rowCount(ID_REVERSE_LIST), 2);
  });
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"文件保存失败!"});
}

TEST(ReverseMenu, ToolsMenuSitsBetweenFileAndHelpWithF8) {
  const std::vector<ui::MenuResource>& bar = ui::FindMenuBar(ui::MAIN_DIALOG);
  std::vector<std::string> titles;
  for (const ui::MenuResource& m : bar) titles.push_back(m.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"文件(&F)", "工具(&T)", "帮助(&H)"}));
  bool found = false;
  // The item is looked up by its command, so its place in the menu may change.
  for (const ui::MenuItemResource& item : bar[1].items)
    if (item.command == ui::MENU_REVERSE) {
      found = true;
      EXPECT_STREQ(item.text, "坐标反算(&R)…");
      EXPECT_STREQ(item.shortcut, "F8");
      EXPECT_STREQ(item.objectName, "actionReverse");
    }
  EXPECT_TRUE(found);
  const ui::DialogResource* d = ui::FindDialog(ui::REVERSE_DIALOG);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->caption, "坐标反算");
  // Labels share one id and are left out; the rest are compared in the order of the resource, so
  // moving a control fails this check as well.
  std::vector<int> ids;
  for (const ui::ControlResource& c : d->controls)
    if (c.id != ui::STATIC_ID) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<int>{1111, 1112, 1121, 1113, 1114, 1118, 1119, 1120, 1115, 1116,
                                    1117, 2}));
}

}  // namespace
}  // namespace kelvane
