// 工具 → 纵断面: the PVI list, the element table and their file, over the test toolkit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ProfileDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "road/ProfileFile.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeWindow;

class ProfileDialogTest : public ::testing::Test {
 protected:
  ProfileDialogTest() {
    std::ofstream(kvd, std::ios::binary)
        << ComposeControlFile(0, {ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
                                  ControlRecord::compose("2000", "终点", "∞", "1000", "3000")});
    // PVI 2's curve (T 37.5) reaches before the first PVI.
    std::ofstream(kvz, std::ios::binary) << "0,10\r\n30,10.6,2500\r\n300,7.9\r\n";
    dialog.onInitDialog(f.window);
    f.toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
    dialog.onCommand(ID_OPEN_CREATE);
  }
  // Runs the profile dialog with `script` acting as the user.
  void run(testing::FakeToolkit::Script script) {
    f.toolkit.modalScripts.push_back(std::move(script));
    dialog.onCommand(ui::MENU_PROFILE);
  }
  static void enter(FakeWindow& w, const char* chainage, const char* elevation, const char* radius,
                    int type = 0, const char* in = "", const char* out = "") {
    w.type(ID_PVI_CHAINAGE, chainage);
    w.type(ID_PVI_ELEVATION, elevation);
    w.type(ID_PVI_RADIUS, radius);
    w.selectComboEntry(ID_PVI_TYPE, type);
    w.type(ID_PVI_LENGTH_IN, in);
    w.type(ID_PVI_LENGTH_OUT, out);
  }

  testing::TempFolder folder;
  std::filesystem::path kvd = folder / "road.kvd";
  std::filesystem::path kvz = folder / "road.kvz";
  testing::MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
};

TEST_F(ProfileDialogTest, EditsRecomputeAndSaveThePvis) {
  ASSERT_EQ(dialog.profile.state, ProfileLoad::Refused);
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    // The refusal above the rows it names.
    EXPECT_EQ(w.text(ID_PROFILE_CHECK),
              "纵断面: 第2个变坡点(K0+030.000)的竖曲线超出了纵断面起点第1个变坡点(K0+000.000)!");
    std::vector<std::string> rows = w.rows(ID_PVI_LIST);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], PviListHeader());
    EXPECT_TRUE(rows[1].ends_with("←"));
    EXPECT_TRUE(rows[2].ends_with("←"));
    EXPECT_FALSE(rows[3].ends_with("←"));
    EXPECT_EQ(w.rows(ID_PROFILE_TABLE).size(), 1u);  // no table of a refused profile

    // Selecting a row shows it; a smaller radius replaced after the question mends it.
    w.selectRow(ID_PVI_LIST, 2);
    h.onCommand(ID_PVI_LIST);
    EXPECT_EQ(w.text(ID_PVI_CHAINAGE), "K0+030.000");
    EXPECT_EQ(w.text(ID_PVI_RADIUS), "2500");
    EXPECT_TRUE(w.isEnabled(ID_PVI_DELETE));
    w.type(ID_PVI_RADIUS, "1000");
    h.onCommand(ID_PVI_ADD_MODIFY);
    EXPECT_EQ(f.toolkit.shown.back().text, "该桩号的变坡点已存在，是否覆盖?");
    EXPECT_EQ(w.text(ID_PROFILE_CHECK), "纵断面: 3个变坡点");
    rows = w.rows(ID_PROFILE_TABLE);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2],
              "2    K0+030.000    10.600    1000.000   2.000    -1.000   -3.000   凸   30.000   "
              "15.000            0.112  K0+015.000    K0+045.000");

    // A new PVI in station notation goes into chainage order; an unsymmetric curve takes its
    // two lengths.
    enter(w, "K0+200", "8.9", "", 2, "20", "30");
    h.onCommand(ID_PVI_ADD_MODIFY);
    rows = w.rows(ID_PVI_LIST);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[3].starts_with("3    K0+200.000    8.900"));
    EXPECT_EQ(w.text(ID_PROFILE_CHECK), "纵断面: 4个变坡点");
    // A bad number is refused with the focus on its field, and nothing changes.
    enter(w, "K0+100", "abc", "");
    h.onCommand(ID_PVI_ADD_MODIFY);
    EXPECT_EQ(w.focus, ID_PVI_ELEVATION);
    EXPECT_EQ(w.rows(ID_PVI_LIST).size(), 5u);

    h.onCommand(ID_PROFILE_SAVE);
    h.onCommand(ID_PROFILE_CLOSE);
    EXPECT_TRUE(w.ended);
  });
  // The main window reads the saved file again.
  EXPECT_EQ(dialog.profile.state, ProfileLoad::Loaded);
  EXPECT_EQ(f.window.text(ID_PROFILE_STATUS), "纵断面: 4个变坡点");
  EXPECT_EQ(testing::ReadFileBytes(kvz),
            "变坡点桩号,高程,竖曲线半径,类型,前长,后长\r\n"
            "0.000000,10.000000,0.000000\r\n"
            "30.000000,10.600000,1000.000000,P\r\n"
            "200.000000,8.900000,,U,20.000000,30.000000\r\n"
            "300.000000,7.900000,0.000000\r\n");
}

TEST_F(ProfileDialogTest, WithStationEquationsTheChainagesAreStations) {
  // A long chain of 20 m at 100 m: the stations K0+080 to K0+100 occur twice.
  std::ofstream(folder / "road.kvb", std::ios::binary) << "K0+100,K0+080\r\n";
  std::ofstream(kvz, std::ios::binary) << "0,10\r\n110,10.5\r\n300,7.9\r\n";
  f.toolkit.fileChoices.push_back({kvd, "road.kvd", 1});
  dialog.onCommand(ID_OPEN_CREATE);
  ASSERT_EQ(dialog.equations.size(), 1u);
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    std::vector<std::string> rows = w.rows(ID_PVI_LIST);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[2].starts_with("2    K0+090.000#2  10.500")) << rows[2];
    w.selectRow(ID_PVI_LIST, 2);
    h.onCommand(ID_PVI_LIST);
    EXPECT_EQ(w.text(ID_PVI_CHAINAGE), "K0+090.000#2");
    // A station that occurs twice needs its occurrence; with it the PVI lies at its length.
    enter(w, "K0+085", "10.2", "");
    h.onCommand(ID_PVI_ADD_MODIFY);
    EXPECT_NE(f.toolkit.shown.back().text.find("K0+085.000#1"), std::string::npos);
    EXPECT_EQ(w.focus, ID_PVI_CHAINAGE);
    EXPECT_EQ(w.rows(ID_PVI_LIST).size(), 4u);
    enter(w, "K0+085#1", "10.2", "");
    h.onCommand(ID_PVI_ADD_MODIFY);
    rows = w.rows(ID_PVI_LIST);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[2].starts_with("2    K0+085.000#1  10.200")) << rows[2];
    h.onCommand(ID_PROFILE_SAVE);
    h.onCommand(ID_PROFILE_CLOSE);
  });
  // The file holds the lengths along the road.
  EXPECT_NE(testing::ReadFileBytes(kvz).find("\r\n85.000000,10.200000"), std::string::npos);
  EXPECT_NE(testing::ReadFileBytes(kvz).find("\r\n110.000000,10.500000"), std::string::npos);
}

TEST_F(ProfileDialogTest, ClosingWithUnsavedPvisAsks) {
  const std::string before = testing::ReadFileBytes(kvz);
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    w.selectRow(ID_PVI_LIST, 2);
    h.onCommand(ID_PVI_LIST);
    h.onCommand(ID_PVI_DELETE);  // answered Yes
    EXPECT_EQ(w.rows(ID_PVI_LIST).size(), 3u);
    EXPECT_EQ(w.text(ID_PROFILE_CHECK), "纵断面: 2个变坡点");
    f.toolkit.answers = {ui::IDNO};
    h.onCancel();
    EXPECT_EQ(f.toolkit.shown.back().text, "纵断面数据已经改变，需要保存吗?");
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(testing::ReadFileBytes(kvz), before);
  EXPECT_EQ(dialog.profile.state, ProfileLoad::Refused);

  // Yes saves before closing; the element table goes to a file of its own.
  run([&](FakeWindow& w, ui::DialogHandler& h) {
    w.selectRow(ID_PVI_LIST, 2);
    h.onCommand(ID_PVI_LIST);
    h.onCommand(ID_PVI_DELETE);
    f.toolkit.fileChoices.push_back({folder / "table.txt", "table.txt", 1});
    h.onCommand(ID_PROFILE_EXPORT);
    h.onClose();
    EXPECT_TRUE(w.ended);
  });
  EXPECT_EQ(dialog.profile.state, ProfileLoad::Loaded);
  const std::string table = testing::ReadFileBytes(folder / "table.txt");
  EXPECT_TRUE(table.starts_with("工 程 名  table.txt\r\n计算日期：")) << table;
  EXPECT_NE(table.find("\r\n" + ProfileElementHeader() + "\r\n1    K0+000.000    10.000"),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace kelvane
