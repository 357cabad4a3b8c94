// Dialog 交点法 from the main window's menu, on the fake toolkit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/IntersectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "road/JdFile.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

struct IntersectionWindow : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  testing::TempFolder folder;
  void SetUp() override { dialog.onInitDialog(window); }
  void open(std::function<void(FakeWindow&, ui::DialogHandler&)> script) {
    toolkit.modalScripts.push_back(std::move(script));
    dialog.onCommand(ui::MENU_INTERSECTION_POINTS);
    ASSERT_EQ(toolkit.modalRuns.back(), ui::INTERSECTION_DIALOG);
  }
  static void add(FakeWindow& w, ui::DialogHandler& h, const char* name, const char* x,
                  const char* y, const char* r = "", const char* ls1 = "", const char* ls2 = "") {
    w.setText(ID_JD_NAME, name);
    w.setText(ID_JD_X, x);
    w.setText(ID_JD_Y, y);
    w.setText(ID_JD_RADIUS, r);
    w.setText(ID_JD_LS1, ls1);
    w.setText(ID_JD_LS2, ls2);
    h.onCommand(ID_JD_ADD);
  }
  std::vector<std::string> control() {
    std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
    rows.erase(rows.begin());
    return rows;
  }
};

TEST_F(IntersectionWindow, TypedTableGivesTheCurveTableAndReplacesTheControlList) {
  window.insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose("0", "直线", "∞", "0", "0"));
  dialog.controlSaved = 0;
  const auto kvd = folder / "road.kvd";
  toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
  JdTable expected;
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    w.setText(ID_JD_START, "K10+765.43");
    add(w, h, "QD", "3456000", "501000");
    add(w, h, "ZD", "3457500", "502700");
    // A JD typed with its first row selected goes after it.
    w.selectRow(ID_JD_LIST, 1);
    add(w, h, "JD1", "3456866.025", "501500", "450", "100");
    EXPECT_EQ(w.rows(ID_JD_LIST),
              (std::vector<std::string>{JdListHeader(), "QD        3456000       501000        起点",
                                        "JD1       3456866.025   501500        450       100      100",
                                        "ZD        3457500       502700        终点"}));
    // Selecting a row shows it in the fields.
    w.selectRow(ID_JD_LIST, 2);
    h.onCommand(ID_JD_LIST);
    EXPECT_EQ(w.text(ID_JD_RADIUS), "450");
    const std::vector<std::string> table = w.rows(ID_JD_TABLE);
    ASSERT_GE(table.size(), 9u);
    EXPECT_EQ(table[0], CurveTableHeader());
    EXPECT_EQ(table[2].substr(0, 34), "JD1       K11+765.430   右32°09′");
    EXPECT_NE(table[3].find("  ZH      K11+585.502"), std::string::npos) << table[3];
    expected.startChainage = 10765.43;
    expected.points = {{"QD", 3456000, 501000, 0, 0, 0},
                       {"JD1", 3456866.025, 501500, 450, 100, 100},
                       {"ZD", 3457500, 502700, 0, 0, 0}};
    // 导出转角表… writes the table as the list shows it, with its title.
    toolkit.fileChoices.push_front({folder / "table.txt", "table.txt", 1});
    h.onCommand(ID_JD_EXPORT);
    const std::string exported = testing::ReadFileBytes(folder / "table.txt");
    EXPECT_EQ(exported, CurveTableExport(expected, ComputeCurveTable(expected), ""));
    EXPECT_NE(exported.find("\r\n" + table[3] + "\r\n"), std::string::npos);
    toolkit.answers = {ui::IDYES, ui::IDNO};  // replace, do not save the old data
    h.onCommand(ID_JD_GENERATE);
    EXPECT_TRUE(w.ended);
  });
  CurveTable curves;
  EXPECT_EQ(control(), JdControlRecords(expected, curves));
  EXPECT_EQ(dialog.controlSaved, 0);
  EXPECT_EQ(dialog.controlPath, kvd);
  EXPECT_EQ(toolkit.messages(),
            (std::vector<std::string>{"将用交点法生成的7条记录替换控制数据，是否继续?",
                                      "控制数据已经改变，需要保存吗?"}));
  EXPECT_EQ(toolkit.fileRequests.back().defaultName, "交点.kvd");
  // The table stays for the next opening, unsaved; closing asks to save it.
  toolkit.fileChoices.push_back({folder / "road.kvj", "road.kvj", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.rows(ID_JD_LIST).size(), 4u);
    h.onCommand(ID_JD_CLOSE);
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(testing::ReadFileBytes(folder / "road.kvj"), ComposeJdFile(dialog.intersection.table));
  EXPECT_FALSE(dialog.intersection.modified);
}

TEST_F(IntersectionWindow, RefusedTableAndDeclinedQuestionLeaveTheControlList) {
  const std::string record = ControlRecord::compose("0", "直线", "∞", "0", "0");
  window.insertRow(ID_CONTROL_LIST, -1, record);
  const auto kvj = folder / "bad.kvj";
  std::ofstream(kvj, std::ios::binary) << "QD,0,0\nJD1,100,0,300,200\nJD2,150,60,300\nZD,300,60\n";
  toolkit.fileChoices.push_back({kvj, "bad.kvj", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    h.onCommand(ID_JD_OPEN);
    EXPECT_EQ(w.rows(ID_JD_LIST).size(), 5u);
    const std::vector<std::string> table = w.rows(ID_JD_TABLE);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_NE(table[1].find("JD1"), std::string::npos) << table[1];
    h.onCommand(ID_JD_GENERATE);
    EXPECT_FALSE(w.ended);
    // Mended: JD1 without transitions and JD2 further on; declined at the question.
    w.selectRow(ID_JD_LIST, 2);
    add(w, h, "JD2", "200", "100", "100");
    w.selectRow(ID_JD_LIST, 4);
    h.onCommand(ID_JD_DELETE);
    w.selectRow(ID_JD_LIST, 2);
    w.setText(ID_JD_NAME, "JD1");
    w.setText(ID_JD_X, "100");
    w.setText(ID_JD_Y, "0");
    w.setText(ID_JD_RADIUS, "50");
    w.setText(ID_JD_LS1, "");
    w.setText(ID_JD_LS2, "");
    h.onCommand(ID_JD_MODIFY);
    w.setText(ID_JD_X, "abc");
    h.onCommand(ID_JD_MODIFY);  // refused
    EXPECT_EQ(w.rows(ID_JD_LIST)[2], "JD1       100           0             50");
    toolkit.answers = {ui::IDNO};
    h.onCommand(ID_JD_GENERATE);
    EXPECT_FALSE(w.ended);
    toolkit.answers = {ui::IDNO};  // do not save the changed table
    h.onCancel();
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(control(), std::vector<std::string>{record});
  const std::vector<std::string> said = toolkit.messages();
  ASSERT_EQ(said.size(), 4u);
  EXPECT_NE(said[0].find("JD1"), std::string::npos);
  EXPECT_EQ(said[1], "X必须是数字!");
  EXPECT_EQ(said[2], "将用交点法生成的7条记录替换控制数据，是否继续?");
  EXPECT_EQ(said[3], "交点数据已经改变，需要保存吗?");
  EXPECT_TRUE(dialog.intersection.modified);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST_F(IntersectionWindow, PlanMarksTheJdsWhileTheirRecordsStand) {
  toolkit.fileChoices.push_back({folder / "road.kvd", "road.kvd", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    add(w, h, "QD", "3456000", "501000");
    add(w, h, "JD1", "3456866.025", "501500", "450", "100");
    add(w, h, "ZD", "3457500", "502700");
    toolkit.answers = {ui::IDYES};
    h.onCommand(ID_JD_GENERATE);
  });
  const PlanData made = dialog.planData();
  ASSERT_EQ(made.intersections.size(), 3u);
  EXPECT_EQ(made.intersections[1].name, "JD1");
  EXPECT_EQ(made.intersections[1].point.x, 3456866.025);
  EXPECT_EQ(made.intersections[2].point.y, 502700.0);
  // Records of another making no longer belong to the table.
  window.selectRow(ID_CONTROL_LIST, 2);
  dialog.onCommand(ID_CONTROL_LIST);
  toolkit.answers = {ui::IDYES};
  dialog.onCommand(ID_DELETE);
  EXPECT_TRUE(dialog.planData().intersections.empty());
}

}  // namespace
}  // namespace kelvane
