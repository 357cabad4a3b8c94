// The main window's start-up, result-mode switch and close sequence, on the fake toolkit.
#include <gtest/gtest.h>

#include <cstring>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/support/FakeToolkit.hpp"

namespace kelvane {
namespace {

using testing::MainWindowFixture;

// The window fixture is a base class and is therefore built before the dialog member, whose
// initializer needs its toolkit.
struct MainWindow : MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  void SetUp() override { dialog.onInitDialog(window); }
};

TEST_F(MainWindow, StartsWithItsDefaults) {
  EXPECT_FALSE(window.isEnabled(ID_DELETE));
  EXPECT_FALSE(window.isEnabled(ID_SAVE_CONTROL));
  EXPECT_TRUE(window.isEnabled(ID_ADD_MODIFY));
  // Both lists hold their header as row 0 from the start, so an empty list has one row and data
  // begins at row 1.
  EXPECT_EQ(window.rows(ID_RESULT_LIST), std::vector<std::string>{COORDINATE_HEADER});
  EXPECT_EQ(window.rows(ID_CONTROL_LIST), std::vector<std::string>{CONTROL_HEADER});
  // After the last transfer the empty selection texts select the header rows.
  EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), 0);
  EXPECT_EQ(window.selectedRow(ID_RESULT_LIST), 0);
  EXPECT_TRUE(window.isChecked(ID_COORDINATES_MODE));
  EXPECT_FALSE(window.isChecked(ID_SETTING_OUT_MODE));

  // Fields that hold numbers are compared as text, so the exact form counts: the deflection must
  // read 90.0000 and not 90.
  const std::pair<int, const char*> fields[] = {
      {ID_INTERVAL, "50"}, {ID_DEFLECTION, "90.0000"}, {ID_START, "0"},     {ID_END, "0"},
      {ID_OFFSET, "0"},    {ID_STAKE, "0"},            {ID_SEGMENT_COUNT, "0"},
      {ID_RESULT_COUNT, "0"}, {ID_CHAINAGE, ""},       {ID_FILE_NAME, ""},
      {ID_LINE_TYPE, "缓和曲线"}, {ID_RADIUS, "∞"},
  };
  for (const auto& [id, text] : fields) {
    SCOPED_TRACE(id);
    EXPECT_EQ(window.text(id), text);
  }
  // Sorted by GBK bytes, which is pinyin order.
  const std::vector<std::string> types = window.control(ID_LINE_TYPE).entries;
  EXPECT_EQ(types, (std::vector<std::string>{"缓和曲线", "圆曲线", "直线", "终点"}));
  ASSERT_EQ(window.systemMenu.size(), 1u);
  EXPECT_EQ(window.systemMenu[0].first, ui::ABOUT_COMMAND);
  EXPECT_EQ(window.systemMenu[0].second, "关于 Kelvane(&A)...");
  EXPECT_TRUE(toolkit.shown.empty());
}

// The lengths are in bytes, two for each Chinese character: the four bytes from offset 12 are the
// two characters of the line type heading, and six bytes make three characters.
TEST_F(MainWindow, HeadersHaveTheirColumnWidths) {
  EXPECT_EQ(std::strlen(CONTROL_HEADER), 58u);
  EXPECT_EQ(std::strlen(COORDINATE_HEADER), 58u);
  EXPECT_EQ(std::strlen(SETTING_OUT_HEADER), 54u);
  // The control header's columns start where the record fields do.
  EXPECT_EQ(std::string(CONTROL_HEADER).substr(12, 4), "线型");
  EXPECT_EQ(std::string(COORDINATE_HEADER).substr(38, 6), "方位角");
  EXPECT_EQ(std::string(SETTING_OUT_HEADER).substr(44, 6), "定向点");
}

TEST_F(MainWindow, RadioButtonsEmptyTheResultsAndSwitchTheHeader) {
  window.insertRow(ID_RESULT_LIST, -1, "line one");
  window.insertRow(ID_RESULT_LIST, -1, "line two");
  window.setText(ID_RESULT_COUNT, "2");
  // Forgets earlier positions, so the trail holds just those of the next command.
  window.progressTrail.clear();

  // The test sets both buttons itself before it sends the command that a click would send.
  window.setChecked(ID_COORDINATES_MODE, false);
  window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onCommand(ID_SETTING_OUT_MODE);
  // Rows are removed one at a time and the bar shows the share that is left. The header and two
  // lines make three rows: 100, 66, 33, 0.
  EXPECT_EQ(window.progressTrail, (std::vector<int>{100, 66, 33, 0}));
  EXPECT_EQ(window.rows(ID_RESULT_LIST), std::vector<std::string>{SETTING_OUT_HEADER});
  // The count field is not touched by the switch and keeps the text set above, although the lines
  // are gone.
  EXPECT_EQ(window.text(ID_RESULT_COUNT), "2");
  EXPECT_EQ(dialog.resultMode, 0);  // only a transfer reads the radio buttons
  EXPECT_EQ(dialog.resultsSaved, 1);

  // Clicking the button that is already checked empties the list all the same.
  window.insertRow(ID_RESULT_LIST, -1, "line three");
  window.progressTrail.clear();
  dialog.onCommand(ID_SETTING_OUT_MODE);
  // The header and one line make two rows this time, so the steps are 100, 50 and 0.
  EXPECT_EQ(window.progressTrail, (std::vector<int>{100, 50, 0}));
  EXPECT_EQ(window.rows(ID_RESULT_LIST), std::vector<std::string>{SETTING_OUT_HEADER});

  dialog.onCommand(ID_COORDINATES_MODE);
  EXPECT_EQ(window.rows(ID_RESULT_LIST), std::vector<std::string>{COORDINATE_HEADER});
  EXPECT_EQ(window.progress(ID_PROGRESS), 0);
}

// An unsaved flag of 0 adds its save question, control data first and results second, and the quit
// question always comes last. Answering No to a save question goes on without saving; only the
// answer to the last question decides whether the window ends.
TEST_F(MainWindow, CloseAsksTheQuestionsOfTheUnsavedFlags) {
  struct Case {
    const char* name;
    int controlSaved, resultsSaved;
    // One answer for each entry of asked, in the same order. With both flags unsaved, No, No, Yes
    // skips both saves and then quits.
    std::deque<int> answers;
    std::vector<std::string> asked;
    bool ends;
  };
  const char* quit = "确实要退出程序吗?";
  const char* control = "控制数据已经改变，需要保存吗?";
  const char* results = "计算结果已经改变，需要保存吗?";
  const Case cases[] = {
      {"saved, yes", 1, 1, {ui::IDYES}, {quit}, true},
      {"saved, no", 1, 1, {ui::IDNO}, {quit}, false},
      {"control unsaved", 0, 1, {ui::IDNO, ui::IDYES}, {control, quit}, true},
      {"results unsaved", 1, 0, {ui::IDNO, ui::IDNO}, {results, quit}, false},
      {"both unsaved", 0, 0, {ui::IDNO, ui::IDNO, ui::IDYES}, {control, results, quit}, true},
  };
  for (const Case& c : cases) {
    for (bool esc : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (esc ? " (Esc)" : " (close box)"));
      // A window of its own for each run, since an ended window or a used answer would carry over
      // into the next case.
      testing::MainWindowFixture f;
      StakeDialog d(f.toolkit);
      d.onInitDialog(f.window);
      // Set after onInitDialog so that the start-up cannot overwrite the values of the case.
      d.controlSaved = c.controlSaved;
      d.resultsSaved = c.resultsSaved;
      f.toolkit.answers = c.answers;
      if (esc)
        d.onCancel();  // Esc is a close request too, never an exit without asking
      else
        d.onClose();
      EXPECT_EQ(f.toolkit.messages(), c.asked);
      for (const testing::ShownMessage& m : f.toolkit.shown) {
        EXPECT_EQ(m.caption, "温馨提示!");
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
      }
      EXPECT_EQ(f.window.ended, c.ends);
      if (c.ends) {
        // The result is checked only for a window that has ended. It is the cancel code for both
        // ways of closing.
        EXPECT_EQ(f.window.result, ui::IDCANCEL);
      }
    }
  }
}

TEST_F(MainWindow, AboutItemOpensTheAboutBox) {
  toolkit.modalScripts.push_back([](testing::FakeWindow& w, ui::DialogHandler& h) {
    // Checks that the box has a control with the id 1, the id whose command is sent next to close
    // it.
    EXPECT_NO_THROW(w.control(1));
    h.onCommand(1);
  });
  dialog.onSysCommand(ui::ABOUT_COMMAND | 0x3);  // the low four bits do not count
  dialog.onSysCommand(0xF060);                   // another command is left to the toolkit
  EXPECT_EQ(toolkit.modalRuns, std::vector<int>{ui::ABOUT_DIALOG});
}

}  // namespace
}  // namespace kelvane
