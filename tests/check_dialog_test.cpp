// The check dialog from the main window's menu, on the fake toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CheckDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

// Row 4 (chainage 50, a straight with a radius) lies between rows 1 and 2; the last point
// lies 6 mm beyond its chainage.
const std::vector<std::string> kRecords = {
    ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
    ControlRecord::compose("100", "直线", "∞", "1100", "1000"),
    ControlRecord::compose("200", "终点", "∞", "1200.006", "1000"),
    ControlRecord::compose("50", "直线", "600", "1050", "1000"),
};
// Row, chainage, kind, the size found and the tolerance it broke. The element of row 2 starts at X
// 1100 and runs 100 m to 1200, but the last point is at 1200.006, so 0.0060m stands against the
// default 0.0050m. The finding goes to the element's start record, not to the end point.
const char* const GAP_LINE = "2     100         端点偏离  0.0060m     0.0050m";
// A wrong radius has no size or tolerance, so the line ends after the kind. Row 4 is the record's
// place in the control list, although its chainage 50 comes second along the road.
const char* const RADIUS_LINE = "4     50          半径错误";

// The bases are constructed before the members, so the toolkit exists by the time the dialog takes
// it.
struct CheckFromMenu : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  // The records go straight into the list after the dialog is initialised, without opening a file.
  // They land on rows 1 to 4, below the row 0 that is already there. The file name is set by hand
  // because the export prints it.
  void SetUp() override {
    dialog.onInitDialog(window);
    dialog.fileName = "a.kvd";
    for (const std::string& r : kRecords) window.insertRow(ID_CONTROL_LIST, -1, r);
  }
  // The script has to be queued before the command, since it plays the user while the modal dialog
  // runs. The comparison expects exactly one modal run in total, so a test can call this only
  // once.
  void runCheck(testing::FakeToolkit::Script script) {
    toolkit.modalScripts.push_back(std::move(script));
    dialog.onCommand(ui::MENU_CHECK_ALIGNMENT);
    EXPECT_EQ(toolkit.modalRuns, std::vector<int>{ui::CHECK_DIALOG});
  }
};

TEST_F(CheckFromMenu, FindingsSelectTheirRecords) {
  runCheck([this](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.rows(ID_FINDING_LIST), (std::vector<std::string>{GAP_LINE, RADIUS_LINE}));
    EXPECT_EQ(w.text(ID_GAP_TOLERANCE), "0.005");
    EXPECT_EQ(w.text(ID_KINK_TOLERANCE), "20");
    // As a click on row 4 of the control list: selected, entries filled, 删除 enabled.
    w.selectRow(ID_FINDING_LIST, 1);
    // Selecting a row is followed by the list's command, as a click would do. Index 1 is the
    // second finding: this list has no heading row, unlike the control list.
    h.onCommand(ID_FINDING_LIST);
    EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), 4);
    const std::pair<int, const char*> entries[] = {{ID_CHAINAGE, "50"},
                                                   {ID_LINE_TYPE, "直线"},
                                                   {ID_RADIUS, "600"},
                                                   {ID_X, "1050"},
                                                   {ID_Y, "1000"}};
    for (const auto& [id, text] : entries) EXPECT_EQ(window.text(id), text) << id;
    EXPECT_TRUE(window.isEnabled(ID_DELETE));
    w.selectRow(ID_FINDING_LIST, 0);
    h.onCommand(ID_FINDING_LIST);
    // A second click moves the selection back, and the dialog stays open until its close button is
    // used.
    EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), 2);
    EXPECT_EQ(window.text(ID_CHAINAGE), "100");
    EXPECT_FALSE(w.ended);
    h.onCommand(ID_CHECK_CLOSE);
    EXPECT_TRUE(w.ended);
  });
  EXPECT_TRUE(toolkit.shown.empty());
}

TEST_F(CheckFromMenu, PlanViewMarksTheFindingsOfTheLastCheck) {
  runCheck([](FakeWindow&, ui::DialogHandler& h) { h.onCommand(ID_CHECK_CLOSE); });
  // Read after the dialog has closed: the findings must outlive it for the plan view to mark them.
  const std::vector<PlanFinding> marks = dialog.planData().findings;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].row, 2);
  EXPECT_EQ(marks[0].kind, "端点偏离");
  EXPECT_EQ(marks[1].row, 4);
  EXPECT_EQ(marks[1].kind, "半径错误");
}

TEST_F(CheckFromMenu, RecheckWithNewTolerances) {
  runCheck([this](FakeWindow& w, ui::DialogHandler& h) {
    // 0.01 is above the 0.006 gap, so that finding goes. The radius finding depends on no
    // tolerance and stays.
    w.type(ID_GAP_TOLERANCE, "0.01");
    h.onCommand(ID_RECHECK);
    EXPECT_EQ(w.rows(ID_FINDING_LIST), std::vector<std::string>{RADIUS_LINE});
    // Refused tolerances leave the list and its tolerances as they were.
    struct Case {
      // The field that gets the bad text, and the one expected to hold the focus afterwards.
      int id;
      const char* text;
      const char* message;
    } refused[] = {
        {ID_GAP_TOLERANCE, "-0.001", "容许值必须是不小于0的数字!"},
        {ID_KINK_TOLERANCE, "abc", "请输入一个数字。"},
        {ID_KINK_TOLERANCE, "1e999", "请输入一个数字。"},  // not finite: refused by the field
    };
    for (const Case& c : refused) {
      SCOPED_TRACE(c.text);
      // A valid gap of 0.001 is typed before each bad text. Were it applied while the kink is
      // refused, the 6 mm gap would come back into the list; both values must be accepted or
      // neither.
      w.type(ID_GAP_TOLERANCE, "0.001");
      w.type(c.id, c.text);
      toolkit.shown.clear();
      h.onCommand(ID_RECHECK);
      EXPECT_EQ(toolkit.messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(w.focus, c.id);
      EXPECT_EQ(w.rows(ID_FINDING_LIST), std::vector<std::string>{RADIUS_LINE});
      // The script sees only the handler interface; the cast reaches the tolerances in use, as
      // opposed to the texts in the fields.
      const auto* check = dynamic_cast<CheckDialog*>(&h);
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->gapTolerance, 0.01);
      EXPECT_EQ(check->kinkTolerance, 20.0);
    }
    // The kink field still holds 1e999 from the last case. With 20 back in it, the 0.001 left in
    // the gap field takes effect, and the finding returns with that tolerance.
    w.type(ID_KINK_TOLERANCE, "20");
    h.onCommand(ID_RECHECK);
    EXPECT_EQ(
        w.rows(ID_FINDING_LIST),
        (std::vector<std::string>{"2     100         端点偏离  0.0060m     0.0010m", RADIUS_LINE}));
    h.onCancel();
    EXPECT_TRUE(w.ended);
  });
}

TEST_F(CheckFromMenu, ExportWritesTheList) {
  testing::TempFolder folder;
  // The choices are used in order, one for each export: a cancel, a good path, and a path in a
  // folder that does not exist.
  toolkit.fileChoices.push_back({});  // cancelled
  toolkit.fileChoices.push_back({folder / "check.txt", "check.txt", 1});
  toolkit.fileChoices.push_back({folder / "missing" / "check.txt", "check.txt", 1});
  runCheck([](FakeWindow&, ui::DialogHandler& h) {
    for (int i = 0; i < 3; ++i) h.onCommand(ID_EXPORT_FINDINGS);
    h.onClose();
  });
  EXPECT_EQ(testing::ReadFileBytes(folder / "check.txt"),
            std::string("线形检查：a.kvd\r\n"
                        "端点偏差容许值：0.005米  折角容许值：20秒\r\n") +
                FINDING_HEADS + "\r\n" + GAP_LINE + "\r\n" + RADIUS_LINE + "\r\n");
  // One message for three exports: cancelling and succeeding are both silent.
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"文件保存失败!"});
  ASSERT_EQ(toolkit.fileRequests.size(), 3u);
  EXPECT_FALSE(toolkit.fileRequests[0].open);
  EXPECT_EQ(toolkit.fileRequests[0].defaultExtension, "txt");
}

TEST_F(CheckFromMenu, NoFindingIsOneLine) {
  // Keeps row 0 and drops the records. The two added next form a straight of 100 m whose end point
  // fits its chainage exactly.
  window.truncateRows(ID_CONTROL_LIST, 1);
  window.insertRow(ID_CONTROL_LIST, -1, kRecords[0]);
  window.insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose("100", "终点", "∞", "1100", "1000"));
  window.selectRow(ID_CONTROL_LIST, 1);
  runCheck([this](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.rows(ID_FINDING_LIST), std::vector<std::string>{NO_FINDING_TEXT});
    EXPECT_EQ(NO_FINDING_TEXT, std::string("未发现问题"));
    // The line shown here stands for no record, so clicking it must leave row 1 selected.
    w.selectRow(ID_FINDING_LIST, 0);
    h.onCommand(ID_FINDING_LIST);
    EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), 1);
  });
}

TEST_F(CheckFromMenu, NeedsControlRecords) {
  window.truncateRows(ID_CONTROL_LIST, 1);
  // Called directly because runCheck expects a modal run, and here the dialog must not open.
  dialog.onCommand(ui::MENU_CHECK_ALIGNMENT);
  EXPECT_TRUE(toolkit.modalRuns.empty());
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"请检查是否打开控制文件!"});
}

TEST(CheckResources, MenuAndDialog) {
  const std::vector<ui::MenuResource>& menus = ui::FindMenuBar(ui::MAIN_DIALOG);
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(std::string(menus[1].title), "工具(&T)");
  ASSERT_GE(menus[1].items.size(), 1u);
  EXPECT_EQ(menus[1].items[0].command, ui::MENU_CHECK_ALIGNMENT);
  EXPECT_EQ(std::string(menus[1].items[0].shortcut), "F7");
  EXPECT_EQ(std::string(menus[1].items[0].objectName), "actionCheckAlignment");

  const ui::DialogResource* check = ui::FindDialog(ui::CHECK_DIALOG);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(std::string(check->caption), "线形检查");
  std::vector<int> ids;
  bool heads = false;
  for (const ui::ControlResource& c : check->controls) {
    // Labels share one id, so they are left out; the other ids are compared in the order of the
    // resource.
    if (c.id != ui::STATIC_ID) ids.push_back(c.id);
    heads = heads || std::string(c.caption) == FINDING_HEADS;
  }
  EXPECT_EQ(ids, (std::vector<int>{1101, 1102, 1103, 1104, 1105, 2}));
  EXPECT_TRUE(heads);  // the label over the list
}

}  // namespace
}  // namespace kelvane
