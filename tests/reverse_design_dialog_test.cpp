// 坐标反算 with a profile: point file formats, the design columns, 填挖 and 超限 in the dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ReverseDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "road/Profile.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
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

const std::string HEADER = "点名        X坐标         Y坐标         桩号        偏距      ";
const std::string DESIGN_HEADER = "实测高程    中桩高程    填挖        超限";

struct ReverseDesignWindow : ::testing::Test {
  ReverseDesignWindow() {
    // A grade of 2 % from 100.000 at chainage 0.
    EXPECT_TRUE(profile.assign({{0, 100, 0}, {150, 103, 0}}).message.empty());
  }
  /// Runs the dialog over ROAD with `script`; with the profile unless `plain`.
  void run(std::function<void(FakeWindow&, ui::DialogHandler&)> script, bool plain = false) {
    ReverseDialog dialog(toolkit, ROAD, session);
    if (!plain) dialog.setDesign(&profile, nullptr);
    toolkit.modalScripts.push_back(std::move(script));
    toolkit.runModal(ui::REVERSE_DIALOG, dialog);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  testing::FakeToolkit toolkit;
  testing::TempFolder folder;
  Profile profile;
  ReverseSession session;
};

TEST_F(ReverseDesignWindow, PointsGetTheDesignAtTheirFootAndAreCheckedAgainstTheTarget) {
  // GSI-16 in mm: A at chainage 50, offset 3.5, 5 cm below the design; B at 60 on the design.
  const std::string gsi = file("m.gsi",
                               "*110001+000000000000000A 81..10+0000000002003500 "
                               "82..10+0000000001050000 83..10+0000000000100950 \r\n"
                               "*110002+000000000000000B 81..10+0000000002003510 "
                               "82..10+0000000001060000 83..10+0000000000101200 \r\n"
                               "*110003+000000000000000C 81..10+0000000002003510 \r\n");
  toolkit.fileChoices.push_back({gsi, "m.gsi", 1});
  toolkit.fileChoices.push_back({folder / "out.txt", "out.txt", 1});
  std::vector<std::string> rows, checkedAgain;
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    EXPECT_EQ(w.rows(ID_REVERSE_LIST), std::vector<std::string>{HEADER + DESIGN_HEADER});
    w.selectComboEntry(ID_REVERSE_FORMAT, 3);  // GSI
    w.setText(ID_REVERSE_TARGET_OFFSET, "3.5");
    w.setText(ID_REVERSE_TOLERANCE, "20");
    h.onCommand(ID_REVERSE_IMPORT);
    w.setText(ID_REVERSE_X, "1070");
    w.setText(ID_REVERSE_Y, "1996.5");
    w.setText(ID_REVERSE_H, "101.1");
    h.onCommand(ID_REVERSE_COMPUTE);
    rows = w.rows(ID_REVERSE_LIST);
    h.onCommand(ID_REVERSE_EXPORT);
    // A wider tolerance checks every point again.
    w.setText(ID_REVERSE_TOLERANCE, "60");
    w.setText(ID_REVERSE_H, "");
    h.onCommand(ID_REVERSE_COMPUTE);
    checkedAgain = w.rows(ID_REVERSE_LIST);
  });
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"点文件第3行无法识别，已跳过!"});
  EXPECT_EQ(rows, (std::vector<std::string>{
                      HEADER + DESIGN_HEADER,
                      "A           1050.000      2003.500      50.000      3.500     "
                      "100.9500    101.0000    0.0500      超限",
                      "B           1060.000      2003.510      60.000      3.510     "
                      "101.2000    101.2000    0.0000          ",
                      "P3          1070.000      1996.500      70.000      -3.500    "
                      "101.1000    101.4000    0.3000      超限",
                  }));
  // The export holds the rows as the list shows them.
  const std::string exported = testing::ReadFileBytes(folder / "out.txt");
  for (const std::string& r : rows) EXPECT_NE(exported.find(r + "\r\n"), std::string::npos) << r;
  ASSERT_EQ(checkedAgain.size(), 5u);
  EXPECT_EQ(checkedAgain[1].substr(checkedAgain[1].size() - 4), "    ");  // 5 cm is within 6
  EXPECT_EQ(checkedAgain[3].substr(checkedAgain[3].size() - 4), "超限");  // 7 m off its offset
  EXPECT_EQ(checkedAgain[4].substr(62), "            101.4000                超限");
  EXPECT_EQ(session.pointsFormat, 3);
  EXPECT_EQ(session.target, (CutFillTarget{true, 3.5, true, 60}));

  // Opened again without a profile: the kept tolerance still shows its column; without it
  // the rows are as they always were.
  std::vector<std::string> plain;
  run(
      [&](FakeWindow& w, ui::DialogHandler& h) {
        EXPECT_EQ(w.text(ID_REVERSE_FORMAT), REVERSE_FORMAT_ENTRIES[3]);
        EXPECT_EQ(w.text(ID_REVERSE_TOLERANCE), "60");
        EXPECT_EQ(w.rows(ID_REVERSE_LIST)[0], HEADER + DESIGN_HEADER);
        w.setText(ID_REVERSE_TOLERANCE, "");
        w.setText(ID_REVERSE_X, "1050");
        w.setText(ID_REVERSE_Y, "2003");
        h.onCommand(ID_REVERSE_COMPUTE);
        plain = w.rows(ID_REVERSE_LIST);
      },
      true);
  EXPECT_EQ(plain, (std::vector<std::string>{
                       HEADER,
                       "A           1050.000      2003.500      50.000      3.500     ",
                       "B           1060.000      2003.510      60.000      3.510     ",
                       "P3          1070.000      1996.500      70.000      -3.500    ",
                       "P4          1070.000      1996.500      70.000      -3.500    ",
                       "P5          1050.000      2003.000      50.000      3.000     ",
                   }));
}

TEST_F(ReverseDesignWindow, AFieldThatIsNoNumberIsToldAndNothingIsAdded) {
  for (const int id : {ID_REVERSE_H, ID_REVERSE_TARGET_OFFSET, ID_REVERSE_TOLERANCE}) {
    toolkit.shown.clear();
    run([&](FakeWindow& w, ui::DialogHandler& h) {
      w.setText(ID_REVERSE_X, "1050");
      w.setText(ID_REVERSE_Y, "2003");
      w.setText(id, "x");
      h.onCommand(ID_REVERSE_COMPUTE);
      EXPECT_EQ(w.rowCount(ID_REVERSE_LIST), 1);
      EXPECT_EQ(w.focus, id);
    });
    EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"请输入一个数字。"});
  }
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    w.setText(ID_REVERSE_TOLERANCE, "-5");
    h.onCommand(ID_REVERSE_IMPORT);
  });
  EXPECT_EQ(toolkit.messages().back(), "限差不能为负数!");
  EXPECT_TRUE(toolkit.fileRequests.empty());
}

// The main window's 坐标反算 takes the profile NAME.kvz and the cross-section NAME.kvc beside
// the control data file NAME.kvd.
class ReverseBesideTheControlFile : public StakeCommands {
 protected:
  void SetUp() override {
    std::ofstream(kvd, std::ios::binary) << ComposeControlFile(0, ROAD);
    std::ofstream(folder / "road.kvz", std::ios::binary) << "0,100,0\n150,103,0\n";
  }
  /// Opens road.kvd and computes (1050, 2003.5) with H 100.95 in the reverse dialog.
  std::vector<std::string> reverseRows() {
    f.toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
    dialog.onCommand(ID_OPEN_CREATE);
    std::vector<std::string> rows;
    f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
      w.setText(ID_REVERSE_X, "1050");
      w.setText(ID_REVERSE_Y, "2003.5");
      w.setText(ID_REVERSE_H, "100.95");
      h.onCommand(ID_REVERSE_COMPUTE);
      rows = w.rows(ID_REVERSE_LIST);
    });
    dialog.onCommand(ui::MENU_REVERSE);
    return rows;
  }
  testing::TempFolder folder;
  std::filesystem::path kvd = folder / "road.kvd";
};

TEST_F(ReverseBesideTheControlFile, DesignAtTheOffsetWithACrossSectionElseTheCentreLines) {
  std::vector<std::string> rows = reverseRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], HEADER + DESIGN_HEADER);
  EXPECT_EQ(rows[1].substr(62), "100.9500    101.0000    0.0500          ");
  // Falling 2 % to the right: 3.5 m out the design is 7 cm lower.
  std::ofstream(folder / "road.kvc", std::ios::binary) << "0,7,7,2,-2\n150,7,7,2,-2\n";
  dialog.reverse.points.clear();
  rows = reverseRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], HEADER + "实测高程    设计高程    填挖        超限");
  EXPECT_EQ(rows[1].substr(62), "100.9500    100.9300    -0.0200         ");
  // A table that does not read is told, and the centre line's design is used.
  std::ofstream(folder / "road.kvc", std::ios::binary) << "0,7,7,2,-2\nnot a station\n";
  dialog.reverse.points.clear();
  f.toolkit.shown.clear();
  rows = reverseRows();
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  EXPECT_EQ(f.toolkit.messages()[0].rfind("横断面文件未使用: ", 0), 0u);
  EXPECT_EQ(rows[1].substr(62), "100.9500    101.0000    0.0500          ");
}

}  // namespace
}  // namespace kelvane
