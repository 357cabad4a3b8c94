// Dialog 交点法 from the main window's menu, on the fake toolkit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/IntersectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "road/JdFile.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

// Drives the intersection dialog through the main window's handler on a fake toolkit, from typed
// or opened points to curve table, control records, files and plan view. A test queues file
// choices and answers first; `open` then queues a script and sends the menu command, which runs
// the script as the modal dialog. Inside it the script sets fields and sends commands to the
// dialog's handler as a user would. The StakeDialog outlives each opening, so the intersection
// table and control list can be checked afterwards or in a second opening. Row 0 of the lists is
// the header, so data rows count from 1.
struct IntersectionWindow : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  testing::TempFolder folder;
  void SetUp() override { dialog.onInitDialog(window); }
  // The script has to be queued before the command, which runs it before returning. That is why
  // scripts may capture a test's locals by reference and the test may read them right after.
  void open(std::function<void(FakeWindow&, ui::DialogHandler&)> script) {
    toolkit.modalScripts.push_back(std::move(script));
    dialog.onCommand(ui::MENU_INTERSECTION_POINTS);
    ASSERT_EQ(toolkit.modalRuns.back(), ui::INTERSECTION_DIALOG);
  }
  // Sets all six fields each time, so that nothing from an earlier point or a selected row stays
  // in them. An empty `ls2` takes the value of `ls1`: "450", "100" is listed as 450, 100, 100.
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
  // One unsaved record stands in the list, so that generating has something to replace and both
  // questions come up.
  window.insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose("0", "直线", "∞", "0", "0"));
  dialog.controlSaved = 0;
  const auto kvd = folder / "road.kvd";
  // Queued for the new control data file that generating asks for; the export inside the script
  // must not use it up.
  toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
  testing::WriteFileBytes(folder / "road.kvz", "K10+800,50\r\nK11+800,60\r\n");
  testing::WriteFileBytes(folder / "road.kvc", "K10+800,3.75,3.75,-2,-2\r\n");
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
    // Selecting a row in the fake window only marks it; the list's command makes the dialog fill
    // the fields.
    h.onCommand(ID_JD_LIST);
    EXPECT_EQ(w.text(ID_JD_RADIUS), "450");
    const std::vector<std::string> table = w.rows(ID_JD_TABLE);
    ASSERT_GE(table.size(), 9u);
    EXPECT_EQ(table[0], CurveTableHeader());
    // JD1 lies 1000 m from QD, so 10765.43 becomes K11+765.430. The direction turns from 30° to
    // about 62°09′, which is 32°09′ to the right.
    EXPECT_EQ(table[2].substr(0, 34), "JD1       K11+765.430   右32°09′");
    // ZH lies one tangent before the JD: 11765.430 - 179.928 = 11585.502.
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
  // The generated records count as unsaved, although the path of their file is already set.
  EXPECT_EQ(dialog.controlSaved, 0);
  EXPECT_EQ(dialog.controlPath, kvd);
  // The road's files beside the new control data file are read with it.
  EXPECT_EQ(window.text(ID_PROFILE_STATUS), "纵断面: 2个变坡点");
  EXPECT_EQ(window.text(ID_CROSS_SECTION_STATUS), "横断面: 1个断面");
  EXPECT_EQ(toolkit.messages(),
            (std::vector<std::string>{"将用交点法生成的7条记录替换控制数据，是否继续?",
                                      "控制数据已经改变，需要保存吗?"}));
  EXPECT_EQ(toolkit.fileRequests.back().defaultName, "交点.kvd");
  // The table stays for the next opening, unsaved; closing asks to save it.
  toolkit.fileChoices.push_back({folder / "road.kvj", "road.kvj", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    // The header and the three points from the first opening.
    EXPECT_EQ(w.rows(ID_JD_LIST).size(), 4u);
    h.onCommand(ID_JD_CLOSE);
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(testing::ReadFileBytes(folder / "road.kvj"), ComposeJdFile(dialog.intersection.table));
  EXPECT_FALSE(dialog.intersection.modified);
}

TEST_F(IntersectionWindow, CurveTableWritesStationsThroughTheRoadsEquations) {
  // The road open in the window has a long chain of 70 m at length 870: K0+870 = K0+800, so
  // the stations K0+800 to K0+870 occur twice.
  const std::vector<std::string> records{ControlRecord::compose("0", "直线", "∞", "0", "0"),
                                         ControlRecord::compose("2000", "终点", "∞", "2000", "0")};
  std::ofstream(folder / "road.kvd", std::ios::binary) << ComposeControlFile(0, records);
  // The equation file shares the control file's name, so opening the road reads it too.
  std::ofstream(folder / "road.kvb", std::ios::binary) << "K0+870,K0+800\r\n";
  toolkit.fileChoices.push_back({folder / "road.kvd", "road.kvd", 1});
  dialog.onOpenCreate();
  ASSERT_EQ(dialog.equations.size(), 1u);
  JdTable expected;
  // JD1 is 1000 m from QD and the line turns by 45° there. With radius 300 and transitions of 50
  // the tangent is about 149.4 m, which puts ZH near 850.6 and HY near 900.6, on either side of
  // the break at 870.
  expected.points = {{"QD", 0, 0, 0, 0, 0}, {"JD1", 1000, 0, 300, 50, 50}, {"ZD", 1500, 500, 0, 0, 0}};
  const CurveTable curves = ComputeCurveTable(expected);
  ASSERT_TRUE(curves.error.empty()) << curves.error;
  const JdCurve& c = curves.curves.at(0);
  // Lengths on both sides of the chain: ZH before it (first occurrence), HY after it.
  ASSERT_TRUE(c.zh > 800 && c.zh < 870 && c.hy > 870 && c.hy - 70 < 870) << c.zh << " " << c.hy;
  // The rows without equations, to compare everything but the stations.
  const std::vector<std::string> plain = CurveTableRows(expected, curves);
  std::vector<std::string> table;
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    add(w, h, "QD", "0", "0");
    add(w, h, "ZD", "1500", "500");
    w.selectRow(ID_JD_LIST, 1);
    add(w, h, "JD1", "1000", "0", "300", "50");
    table = w.rows(ID_JD_TABLE);
    toolkit.fileChoices.push_front({folder / "table.txt", "table.txt", 1});
    h.onCommand(ID_JD_EXPORT);
    h.onCommand(ID_JD_CLOSE);
    toolkit.answers = {ui::IDNO};
  });
  ASSERT_EQ(table.size(), plain.size() + 1);
  // The name fills the first 10 columns; the station runs from there to the next space.
  const auto station = [](const std::string& row) {
    return row.substr(10, row.find(' ', 10) - 10);
  };
  EXPECT_EQ(station(table[1]), "K0+000.000");
  EXPECT_EQ(station(table[2]), dialog.equations.format(c.jd, 3));
  EXPECT_EQ(station(table[3]), dialog.equations.format(c.zh, 3));
  // Cuts out the six characters of the metres, as in K0+850.598#1, and keeps the prefix and the
  // mark of the first occurrence.
  EXPECT_EQ(station(table[3]).substr(0, 4) + station(table[3]).substr(10), "K0+8#1");
  EXPECT_EQ(station(table[4]), dialog.equations.format(c.hy, 3));
  // HY near length 900.6 is written 70 m lower, about K0+830.6. That station also exists before
  // the break, hence #2.
  EXPECT_EQ(station(table[4]).substr(0, 4) + station(table[4]).substr(10), "K0+8#2");
  EXPECT_EQ(station(table[5]), dialog.equations.format(c.qz, 3));
  EXPECT_EQ(station(table[8]), dialog.equations.format(curves.endChainage, 3));
  // Each station reads back to its length; the rest of every row is as without equations.
  for (std::size_t i = 1; i < table.size(); ++i) {
    double length = 0;
    std::string why;
    EXPECT_TRUE(dialog.equations.parseLength(station(table[i]), length, why)) << why;
    // Name and station take 24 columns. `plain` has no header, so its rows lie one index lower.
    EXPECT_EQ(table[i].substr(24), plain[i - 1].substr(24)) << i;
  }
  const std::string exported = testing::ReadFileBytes(folder / "table.txt");
  EXPECT_NE(exported.find("\r\n" + table[4] + "\r\n"), std::string::npos);
  EXPECT_EQ(exported, CurveTableExport(expected, curves, "", &dialog.equations));
}

TEST_F(IntersectionWindow, RefusedTableAndDeclinedQuestionLeaveTheControlList) {
  const std::string record = ControlRecord::compose("0", "直线", "∞", "0", "0");
  window.insertRow(ID_CONTROL_LIST, -1, record);
  const auto kvj = folder / "bad.kvj";
  // JD1 cannot be built: with radius 300 and transitions of 200 its tangent is about 243 m, but QD
  // is only 100 m away.
  std::ofstream(kvj, std::ios::binary) << "QD,0,0\nJD1,100,0,300,200\nJD2,150,60,300\nZD,300,60\n";
  toolkit.fileChoices.push_back({kvj, "bad.kvj", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    h.onCommand(ID_JD_OPEN);
    EXPECT_EQ(w.rows(ID_JD_LIST).size(), 5u);
    const std::vector<std::string> table = w.rows(ID_JD_TABLE);
    // In place of a curve table there is the header and one row with the error, which names the JD
    // at fault.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_NE(table[1].find("JD1"), std::string::npos) << table[1];
    // With a table in error, generating gives a message and keeps the dialog open; the replace
    // question does not come up.
    h.onCommand(ID_JD_GENERATE);
    EXPECT_FALSE(w.ended);
    // Mended: JD1 without transitions and JD2 further on; declined at the question.
    w.selectRow(ID_JD_LIST, 2);
    // The new JD2 goes in after JD1 as row 3 and moves the old one to row 4, which is deleted
    // next.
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
    // Row 2 is still selected, so this would overwrite JD1; the check of its row shows that a
    // refused change leaves all its values.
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
  // The messages in order: the table in error, the X that is no number, the declined replacement
  // and the save question on cancelling.
  const std::vector<std::string> said = toolkit.messages();
  ASSERT_EQ(said.size(), 4u);
  EXPECT_NE(said[0].find("JD1"), std::string::npos);
  EXPECT_EQ(said[1], "X必须是数字!");
  EXPECT_EQ(said[2], "将用交点法生成的7条记录替换控制数据，是否继续?");
  EXPECT_EQ(said[3], "交点数据已经改变，需要保存吗?");
  // Declining to save closes the dialog but keeps the table marked as changed.
  EXPECT_TRUE(dialog.intersection.modified);
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

TEST_F(IntersectionWindow, PlanMarksTheJdsWhileTheirRecordsStand) {
  // The plan view must be open before generating, or there is no view to receive the new road.
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  toolkit.fileChoices.push_back({folder / "road.kvd", "road.kvd", 1});
  open([&](FakeWindow& w, ui::DialogHandler& h) {
    add(w, h, "QD", "3456000", "501000");
    add(w, h, "JD1", "3456866.025", "501500", "450", "100");
    add(w, h, "ZD", "3457500", "502700");
    toolkit.answers = {ui::IDYES};
    h.onCommand(ID_JD_GENERATE);
  });
  // The open plan view gets the new road once, and is fitted to it.
  ASSERT_EQ(toolkit.planUpdates.size(), 1u);
  EXPECT_EQ(toolkit.planUpdates[0].intersections.size(), 3u);
  EXPECT_EQ(toolkit.planFits, std::vector<std::size_t>{1});
  const PlanData made = dialog.planData();
  ASSERT_EQ(made.intersections.size(), 3u);
  EXPECT_EQ(made.intersections[1].name, "JD1");
  // Compared exactly: the coordinate must come through from the typed text without rounding.
  EXPECT_EQ(made.intersections[1].point.x, 3456866.025);
  EXPECT_EQ(made.intersections[2].point.y, 502700.0);
  // Records of another making no longer belong to the table.
  window.selectRow(ID_CONTROL_LIST, 2);
  // The list's command tells the dialog of the selection before the delete command acts on it.
  dialog.onCommand(ID_CONTROL_LIST);
  toolkit.answers = {ui::IDYES};
  dialog.onCommand(ID_DELETE);
  // Deleting a single record is enough to take all three marks away, not just the one nearest to
  // it.
  EXPECT_TRUE(dialog.planData().intersections.empty());
}

}  // namespace
}  // namespace kelvane
