// 工具 → 横断面 and the cross-section file of the main window, over the test toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CrossSectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "road/CrossSectionFile.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

// Puts a straight road from chainage 0 to 500 in a temporary folder and runs the main dialog on
// the fake window. Each test writes the cross-section or profile it needs beside road.kvd and then
// calls open(). The dialog is built from the fixture's toolkit, so f has to be declared before
// dialog.
class CrossSectionWindow : public ::testing::Test {
 protected:
  CrossSectionWindow() {
    testing::WriteFileBytes(
        dir / "road.kvd",
        ComposeControlFile(0, {ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
                               ControlRecord::compose("500", "终点", "∞", "1000", "1500")}));
    dialog.onInitDialog(f.window);
  }
  void open() {
    // The choice is queued before the command because the command asks for the file while it runs.
    // Calling open() again reads the files beside the road afresh, which the tests use after
    // changing them.
    f.toolkit.fileChoices.push_back({dir / "road.kvd", "road.kvd", 1});
    dialog.onCommand(ID_OPEN_CREATE);
  }
  std::string status() const { return f.window.text(ID_CROSS_SECTION_STATUS); }
  bool pictureHas(const ui::Picture& p, const std::string& text) {
    // The whole text has to match, so "-0.75%" is not found inside a longer label.
    return std::any_of(p.texts.begin(), p.texts.end(),
                       [&](const ui::PictureText& t) { return t.text == text; });
  }

  testing::TempFolder dir;
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
};

TEST_F(CrossSectionWindow, StatusLineTellsTheFileBesideTheControlData) {
  open();
  EXPECT_EQ(status(), "横断面: 无");
  testing::WriteFileBytes(dir / "road.kvc", "0,3.75,3.75,-2,-2\r\n100,3.75,3.75,4,-4\r\n");
  open();
  EXPECT_EQ(status(), "横断面: 2个断面");
  ASSERT_NE(dialog.stakeCrossSection(), nullptr);
  testing::WriteFileBytes(dir / "road.kvc", "0,3.75,3.75,-2,-2\r\n100,-1,3.75,4,-4\r\n");
  open();
  EXPECT_EQ(status(), "横断面: 横断面文件第2行的幅宽为负!");
  // A refused file also drops the cross-section loaded by the previous open(), so stale values are
  // not used for staking.
  EXPECT_EQ(dialog.stakeCrossSection(), nullptr);
}

TEST_F(CrossSectionWindow, TheDialogAddsModifiesDeletesSavesAndDraws) {
  open();
  ui::Picture drawn;
  // The script plays the user: it runs inside the modal dialog that the menu command further down
  // opens, so it must be queued first. The picture is copied into drawn to be checked after the
  // dialog has closed.
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    const auto enter = [&](const char* k, const char* lw, const char* rw, const char* ls,
                           const char* rs, int transition) {
      w.type(ID_CS_CHAINAGE, k);
      w.type(ID_CS_LEFT_WIDTH, lw);
      w.type(ID_CS_RIGHT_WIDTH, rw);
      w.type(ID_CS_LEFT_SLOPE, ls);
      w.type(ID_CS_RIGHT_SLOPE, rs);
      w.selectComboEntry(ID_CS_TRANSITION, transition);
      h.onCommand(ID_CS_ADD_MODIFY);
    };
    // The stations are entered out of order, yet the list is sorted by chainage: row 0 is 100, row
    // 1 is K0+160 and row 2 is K0+200. The four accepted entries leave three rows because the
    // second K0+160 replaces the first.
    enter("K0+160", "3.75", "3.75", "6", "-2", 1);
    enter("100", "3.75", "3.75", "-2", "-2", 0);
    enter("K0+200", "3.75", "3.75", "-2", "-2", 0);
    enter("K0+160", "3.75", "3.75", "6", "-2", 1);  // the same chainage: modified, not added
    enter("50", "3.75", "-1", "-2", "-2", 0);       // refused: a negative width
    enter("50", "3.75", "3.75", "-25", "-2", 0);    // refused: beyond 20 %
    EXPECT_EQ(w.rows(ID_CS_LIST).size(), 3u);
    EXPECT_EQ(w.rows(ID_CS_LIST)[0], "100               3.750    3.750   -2.000   -2.000  线性");
    w.selectRow(ID_CS_LIST, 2);
    // Selecting a row alone does nothing here; the list's command copies the row into the edit
    // boxes, with the chainage as it was typed.
    h.onCommand(ID_CS_LIST);
    EXPECT_EQ(w.text(ID_CS_CHAINAGE), "K0+200");
    h.onCommand(ID_CS_DELETE);
    EXPECT_EQ(w.rows(ID_CS_LIST).size(), 2u);
    // The worked example: 15 m into the cubic change the left edge lies 0.028 m below.
    w.type(ID_CS_AT, "K0+115");
    h.onCommand(ID_CS_SHOW);
    drawn = w.pictures[ID_CS_PICTURE];
    EXPECT_EQ(w.text(ID_CS_STATUS).substr(0, 11), "K0+115.000:");
    // Saving first means that closing has no changes to ask about: the messages checked below are
    // just the two refusals.
    h.onCommand(ID_CS_SAVE);
    h.onCommand(ID_CS_CLOSE);
  });
  dialog.onCommand(ui::MENU_CROSS_SECTION);
  EXPECT_EQ(f.toolkit.messages(), (std::vector<std::string>{"幅宽必须是不小于0的数字!",
                                                            "横坡必须是-20%到+20%之间的数字!"}));
  // Chainages are written the way they were typed, "100" beside "K0+160", while the other numbers
  // get six decimals. The refused entries at 50 left no trace.
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvc"),
            "桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\r\n"
            "100,3.750000,3.750000,-2.000000,-2.000000,L\r\n"
            "K0+160,3.750000,3.750000,6.000000,-2.000000,C\r\n");
  EXPECT_EQ(status(), "横断面: 2个断面");  // the window uses what was saved
  // At 115 the left slope is -2 + 8 × 0.15625 = -0.75 %, and over 3.75 m that gives -0.028. The
  // right side stays at -2 %, which gives -0.075.
  EXPECT_TRUE(pictureHas(drawn, "-0.75%"));
  EXPECT_TRUE(pictureHas(drawn, "Δh -0.028"));
  EXPECT_TRUE(pictureHas(drawn, "Δh -0.075"));  // the right side keeps its crown
}

TEST_F(CrossSectionWindow, TheViewsTakeTheCrossSectionAsSaved) {
  testing::WriteFileBytes(dir / "road.kvc", "0,3.75,3.75,-2,-2\r\n");
  open();
  // Both views are opened before the edit, so the save has to reach windows that are already
  // showing.
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  dialog.onCommand(ui::MENU_PROFILE_VIEW);
  ASSERT_EQ(f.toolkit.planShows.size(), 1u);
  ASSERT_EQ(f.toolkit.profileShows.size(), 1u);
  EXPECT_EQ(f.toolkit.planShows[0].crossSection.stations().size(), 1u);
  EXPECT_EQ(f.toolkit.profileShows[0].crossSection.stations().size(), 1u);
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    w.type(ID_CS_CHAINAGE, "200");
    w.type(ID_CS_LEFT_WIDTH, "3.75");
    w.type(ID_CS_RIGHT_WIDTH, "4.5");
    w.type(ID_CS_LEFT_SLOPE, "4");
    w.type(ID_CS_RIGHT_SLOPE, "-4");
    h.onCommand(ID_CS_ADD_MODIFY);
    h.onCommand(ID_CS_SAVE);
    h.onCommand(ID_CS_CLOSE);
  });
  dialog.onCommand(ui::MENU_CROSS_SECTION);
  // Checked first because back() on an empty vector is undefined. Saving may send more than one
  // update, so only the latest counts.
  ASSERT_FALSE(f.toolkit.planUpdates.empty());
  ASSERT_FALSE(f.toolkit.profileUpdates.empty());
  for (const CrossSection* drawn : {&f.toolkit.planUpdates.back().crossSection,
                                    &f.toolkit.profileUpdates.back().crossSection}) {
    ASSERT_EQ(drawn->stations().size(), 2u);
    EXPECT_EQ(drawn->stations()[1].rightWidth, 4.5);
  }
  // Without a cross-section the views draw no edges.
  std::filesystem::remove(dir / "road.kvc");
  open();
  EXPECT_TRUE(f.toolkit.planUpdates.back().crossSection.empty());
  EXPECT_TRUE(f.toolkit.profileUpdates.back().crossSection.empty());
}

TEST_F(CrossSectionWindow, TheDrawingTakesTheProfilesElevation) {
  // The profile climbs 5 m in 500 m, so the centre at 200 lies at 102.000. The half width of 3.75
  // m then gives 102 - 0.075 on the left and 102 + 0.150 on the right. The single station at 0
  // holds for the whole road.
  testing::WriteFileBytes(dir / "road.kvz", "0,100,0\r\n500,105,0\r\n");
  testing::WriteFileBytes(dir / "road.kvc", "0,3.75,3.75,-2,4\r\n");
  open();
  ui::Picture drawn;
  f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
    w.type(ID_CS_AT, "200");
    h.onCommand(ID_CS_SHOW);
    drawn = w.pictures[ID_CS_PICTURE];
    h.onCommand(ID_CS_CLOSE);
  });
  dialog.onCommand(ui::MENU_CROSS_SECTION);
  EXPECT_TRUE(pictureHas(drawn, "102.000"));  // the centre at 1 %
  EXPECT_TRUE(pictureHas(drawn, "101.925"));  // left, -2 %
  EXPECT_TRUE(pictureHas(drawn, "102.150"));  // right, +4 %
}

TEST_F(CrossSectionWindow, ClosingWithChangesAsksToSave) {
  open();
  // The answer is queued ahead because the question comes while the dialog is closing. With No,
  // neither the file nor the main window's status changes.
  f.toolkit.answers.push_back(ui::IDNO);
  f.toolkit.modalScripts.push_back([](FakeWindow& w, ui::DialogHandler& h) {
    w.type(ID_CS_CHAINAGE, "0");
    w.type(ID_CS_LEFT_WIDTH, "3");
    w.type(ID_CS_RIGHT_WIDTH, "3");
    w.type(ID_CS_LEFT_SLOPE, "-2");
    w.type(ID_CS_RIGHT_SLOPE, "-2");
    h.onCommand(ID_CS_ADD_MODIFY);
    h.onCancel();
  });
  dialog.onCommand(ui::MENU_CROSS_SECTION);
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"横断面已修改，是否保存?"});
  EXPECT_FALSE(std::filesystem::exists(dir / "road.kvc"));
  EXPECT_EQ(status(), "横断面: 无");
}

TEST(CrossSectionPicture, EdgesCarryTheCentreElevation) {
  const ui::Picture p = CrossSectionPicture(115, {3.75, 3.75, 0.0, -2.0}, 100.0);
  std::vector<std::string> texts;
  for (const ui::PictureText& t : p.texts) texts.push_back(t.text);
  // The left edge is level with the centre at 0 %, while the right one lies 3.75 × 0.02 = 0.075
  // lower, at 99.925. The order of the texts is left open.
  for (const char* want : {"100.000", "99.925", "0.00%", "-2.00%", "左边桩", "右边桩", "中桩"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  // The surface runs from the left edge through the centre to the right edge.
  ASSERT_EQ(p.lines.front().points.size(), 3u);
  EXPECT_EQ(p.lines.front().points[0].x, -3.75);
  // Heights in the picture are measured from the centre and stretched by the exaggeration, while
  // widths keep their true size with the left side negative.
  EXPECT_EQ(p.lines.front().points[2].y, -0.075 * CROSS_SECTION_PICTURE_EXAGGERATION);
}

}  // namespace
}  // namespace kelvane
