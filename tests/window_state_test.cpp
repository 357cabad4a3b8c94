// What the main window keeps across a change of road: the file it shows, the title, the plan
// view's marks, and the files it refuses to open; on the fake toolkit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/CheckDialog.hpp"
#include "app/ReverseDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "stakes/ResultExport.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeWindow;
using testing::RoadRecords;
using testing::ShortRecords;

// The whole title while no file is open; otherwise the file name, a star for unsaved changes and "
// - " stand before it.
const std::string TITLE = "道路中/边桩计算";

// The toolkit and the window come from a base class, so they exist before the dialog is built on
// them and outlive it. Each test has its own folder.
struct WindowState : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  testing::TempFolder dir;

  void SetUp() override { dialog.onInitDialog(window); }
  // Queues the answer to the next file dialog. A command that asks for two files, as the LandXML
  // import does, needs two calls in the order of its questions.
  void choose(const fs::path& path, const std::string& name) {
    toolkit.fileChoices.push_back({path, name, 1});
  }
  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // next line opens it. Binary mode keeps the bytes as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  void open(const std::string& name) {
    // The answer has to be in the queue before the command runs, since the file dialog is answered
    // during the command.
    choose(dir / name, name);
    dialog.onCommand(ID_OPEN_CREATE);
  }
  // Enters a full record of a straight and presses 添加/修改. Only the chainage varies, as the tests
  // need some edit of the list and not a sensible road.
  void add(const char* chainage) {
    window.type(ID_CHAINAGE, chainage);
    window.selectComboEntry(ID_LINE_TYPE, 2);  // 直线
    window.type(ID_RADIUS, "∞");
    window.type(ID_X, "1");
    window.type(ID_Y, "2");
    dialog.onCommand(ID_ADD_MODIFY);
  }
  std::vector<std::string> records() const {
    std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
    // Row 0 is the list's heading; without it the rows compare directly with RoadRecords().
    rows.erase(rows.begin());
    return rows;
  }
};

// Runs each command on an open road with findings and reverse points in the plan view. Commands
// that change the road must clear both and fit the view; a refused edit and a computation must
// leave both and the view alone.
TEST_F(WindowState, ChangesOfTheRoadDropTheMarksOfTheOldOneAndFitThePlanView) {
  // The import needs a codec; it is taken out again at the end so that it does not stay for other
  // tests.
  SetLandXmlCodec(&xml::QtLandXmlCodec());
  write("road.kvd", ComposeControlFile(0, RoadRecords()));
  write("short.kvd", ComposeControlFile(0, ShortRecords()));
  write("road.xml", testing::RoadFile());
  struct Case {
    const char* what;
    std::function<void()> command;
    bool changesRoad;
  } const cases[] = {
      {"打开/创建 of another file", [&] { open("short.kvd"); }, true},
      {"LandXML import",
       [&] {
         choose(dir / "road.xml", "road.xml");
         choose(dir / "G1.kvd", "G1.kvd");
         dialog.onCommand(ui::MENU_IMPORT_LANDXML);
       },
       true},
      {"添加/修改", [&] { add("1200"); }, true},
      {"删除",
       [&] {
         window.selectRow(ID_CONTROL_LIST, 3);
         dialog.onCommand(ID_CONTROL_LIST);
         dialog.onCommand(ID_DELETE);
       },
       true},
      {"a refused 添加/修改",
       [&] {
         // An empty chainage makes the dialog refuse the record, so the road stays as it was.
         window.type(ID_CHAINAGE, "");
         dialog.onCommand(ID_ADD_MODIFY);
       },
       false},
      {"计算",
       [&] {
         window.type(ID_END, "100");
         dialog.onCommand(ID_COMPUTE);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, so that the edits of one case do not reach the next.
    open("road.kvd");
    dialog.onCommand(ui::MENU_PLAN_VIEW);
    dialog.setPlanFindings({{3, "kink"}});
    dialog.setPlanReversePoints({{"P1", 3401000.0, 501000.0, true, 3401000.0, 501000.0}});
    // Opening the file and setting the marks have already updated the view. The logs are emptied
    // here so that what follows comes from the command alone.
    toolkit.planUpdates.clear();
    toolkit.planFits.clear();
    toolkit.shown.clear();
    c.command();
    // Commands that leave the road alone update the view as well; back() below needs at least one
    // entry.
    ASSERT_FALSE(toolkit.planUpdates.empty());
    const PlanData& shown = toolkit.planUpdates.back();
    // Tested both ways: empty after a change of road, still filled otherwise.
    EXPECT_EQ(shown.findings.empty(), c.changesRoad);
    EXPECT_EQ(shown.reversePoints.empty(), c.changesRoad);
    EXPECT_EQ(dialog.planData().findings.empty(), c.changesRoad);
    // Fitted once, after the view got the new data.
    EXPECT_EQ(toolkit.planFits, c.changesRoad ? std::vector<std::size_t>{toolkit.planUpdates.size()}
                                              : std::vector<std::size_t>{});
  }
  SetLandXmlCodec(nullptr);
}

// The finding is set before the file is opened, so it belongs to the old road and must not appear
// when the view opens later.
TEST_F(WindowState, AChangeWhileThePlanViewIsClosedFitsItWhenItOpens) {
  write("road.kvd", ComposeControlFile(0, RoadRecords()));
  dialog.setPlanFindings({{2, "gap"}});
  open("road.kvd");
  // With the view closed there is nothing to fit yet; the fit is kept for the opening.
  EXPECT_TRUE(toolkit.planFits.empty());
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  ASSERT_EQ(toolkit.planShows.size(), 1u);
  EXPECT_TRUE(toolkit.planShows[0].findings.empty());
  EXPECT_EQ(toolkit.planFits.size(), 1u);
  dialog.onCommand(ui::MENU_PLAN_VIEW);  // raised again: the user's view stays
  EXPECT_EQ(toolkit.planFits.size(), 1u);
}

// Tries random bytes, plain text and a short piece of the random bytes, in the window and on the
// command line. Files without any records are then opened to show that empty is not the same as
// refused.
TEST_F(WindowState, ContentThatIsNoControlDataIsRefusedAndTheListStays) {
  write("road.kvd", ComposeControlFile(0, RoadRecords()));
  // A fixed seed, so every run tests the same bytes.
  std::mt19937 random(17);
  std::string noise(4096, '\0');
  for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
  write("noise.kvd", noise);
  write("notes.kvd", "道路设计说明\r\n第二版\r\n");
  write("short-noise.kvd", noise.substr(0, 40));
  for (const char* name : {"noise.kvd", "notes.kvd", "short-noise.kvd"}) {
    SCOPED_TRACE(name);
    // A good road is loaded before each bad file, so that a list emptied or half replaced by the
    // refused file would show.
    open("road.kvd");
    toolkit.shown.clear();
    open(name);
    EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"不是控制数据文件!"});
    // Records, file name and the name field all still belong to road.kvd.
    EXPECT_EQ(records(), RoadRecords());
    EXPECT_EQ(dialog.fileName, "road.kvd");
    EXPECT_EQ(window.text(ID_FILE_NAME), "road.kvd");

    // The command line reads with the same reader.
    const testing::CliRun check = testing::RunCliGbk({"check", (dir / name).string()});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("不是控制数据文件"), std::string::npos) << check.err;
    const testing::CliRun stakes = testing::RunCliGbk(
        {"stakes", (dir / name).string(), "--from", "0", "--to", "10", "--step", "5"});
    // The stakes command stops at the file as well, although its range is valid.
    EXPECT_EQ(stakes.status, 1);
    EXPECT_NE(stakes.err.find("不是控制数据文件"), std::string::npos) << stakes.err;
  }
  // An empty file and a new file's header still open as an empty road.
  write("empty.kvd", "");
  // The header comes from the program's own function, so this file has the content of a newly
  // created one.
  write("new.kvd", ControlFileHeader(0, ControlHeads::Creation));
  for (const char* name : {"empty.kvd", "new.kvd"}) {
    SCOPED_TRACE(name);
    toolkit.shown.clear();
    open(name);
    EXPECT_TRUE(toolkit.shown.empty());
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(dialog.fileName, name);
  }
}

// Follows the star through an edit, a save, a deletion and a save on closing. The steps build on
// each other, so their order matters.
TEST_F(WindowState, TitleShowsTheFileAndAStarWhileItIsUnsaved) {
  write("road.kvd", ComposeControlFile(0, RoadRecords()));
  EXPECT_EQ(window.title, TITLE);
  open("road.kvd");
  EXPECT_EQ(window.title, "road.kvd - " + TITLE);
  add("1200");
  EXPECT_EQ(window.title, "road.kvd* - " + TITLE);
  dialog.onCommand(ID_SAVE_CONTROL);
  EXPECT_EQ(window.title, "road.kvd - " + TITLE);
  window.selectRow(ID_CONTROL_LIST, 2);
  dialog.onCommand(ID_CONTROL_LIST);
  toolkit.answers = {ui::IDYES};
  dialog.onCommand(ID_DELETE);
  EXPECT_EQ(window.title, "road.kvd* - " + TITLE);
  // Saved from the close questions, then staying: the star goes.
  toolkit.answers = {ui::IDYES, ui::IDNO};
  // The first answer saves the file and the second keeps the window open, which is why the title
  // can still be checked.
  dialog.onClose();
  EXPECT_FALSE(window.ended);
  EXPECT_EQ(window.title, "road.kvd - " + TITLE);
}

TEST_F(WindowState, SaveAsWritesTheListIntoANewFileThatBecomesTheOpenOne) {
  write("road.kvd", ComposeControlFile(0, RoadRecords()));
  // The bytes before the edit. They are compared twice below to show that neither saving as a new
  // file nor a later 保存 touches the old one.
  const std::string before = testing::ReadFileBytes(dir / "road.kvd");
  open("road.kvd");
  add("1200");
  const std::vector<std::string> edited = records();

  toolkit.fileRequests.clear();
  // No file choice is queued, which the toolkit treats as a cancelled dialog, but the request is
  // still recorded.
  dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);  // cancelled
  ASSERT_EQ(toolkit.fileRequests.size(), 1u);
  // A reference into the log, so it is read before the next command adds a request and may move
  // the entries.
  const ui::FileDialogRequest& request = toolkit.fileRequests[0];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.filter, "控制数据文件 (*.kvd)|*.kvd||");
  EXPECT_EQ(request.defaultExtension, "kvd");
  EXPECT_EQ(request.defaultName, "road.kvd");
  EXPECT_TRUE(request.overwritePrompt);
  // 0 while there are unsaved changes, 1 after a save. Cancelling saves nothing, so it stays 0.
  EXPECT_EQ(dialog.controlSaved, 0);

  // The folder "no" does not exist, so the write fails. The old name and the unsaved state must
  // survive that.
  choose(dir / "no" / "copy.kvd", "copy.kvd");
  dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"文件保存失败!"});
  EXPECT_EQ(dialog.fileName, "road.kvd");
  EXPECT_EQ(dialog.controlSaved, 0);

  choose(dir / "copy.kvd", "copy.kvd");
  dialog.onCommand(ui::MENU_SAVE_CONTROL_AS);
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "copy.kvd")), edited);
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvd"), before);
  EXPECT_EQ(dialog.fileName, "copy.kvd");
  EXPECT_EQ(window.text(ID_FILE_NAME), "copy.kvd");
  EXPECT_EQ(dialog.controlSaved, 1);
  EXPECT_EQ(window.title, "copy.kvd - " + TITLE);
  // 保存 writes the new file from now on.
  add("1300");
  dialog.onCommand(ID_SAVE_CONTROL);
  // 1300 is a new chainage, so the saved file has one record more than the list had at the first
  // copy.
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "copy.kvd")).size(), edited.size() + 1);
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvd"), before);

  const std::vector<ui::MenuItemResource>& file = ui::FindMenuBar(ui::MAIN_DIALOG)[0].items;
  // Guards the index 2 below: the command is expected as the third entry of the first menu.
  ASSERT_GT(file.size(), 2u);
  EXPECT_EQ(file[2].command, ui::MENU_SAVE_CONTROL_AS);
  EXPECT_EQ(std::string(file[2].objectName), "actionSaveControlAs");
  EXPECT_EQ(std::string(file[2].text), "另存为(&A)…");
}

// Drives the check and the reverse dialog by scripts and looks at their file proposals and
// refusals, then compares the export filters of the two result modes.
TEST_F(WindowState, DialogsBeyondTheBaseSpeakChinese) {
  const std::vector<std::string> road = RoadRecords();
  for (const std::string& r : road) window.insertRow(ID_CONTROL_LIST, -1, r);

  // The check: its export proposes a name, and its number refusal bears the usual caption.
  toolkit.modalScripts.push_back([](FakeWindow& w, ui::DialogHandler& h) {
    // The script runs while the dialog is open, so it is queued before the menu command. No file
    // is chosen, so the export ends after its request is recorded.
    h.onCommand(ID_EXPORT_FINDINGS);
    w.type(ID_KINK_TOLERANCE, "abc");
    h.onCommand(ID_RECHECK);
    h.onClose();
  });
  dialog.onCommand(ui::MENU_CHECK_ALIGNMENT);
  ASSERT_EQ(toolkit.fileRequests.size(), 1u);
  EXPECT_EQ(toolkit.fileRequests[0].filter, "文本文件 (*.txt)|*.txt||");
  EXPECT_EQ(toolkit.fileRequests[0].defaultName, "线形检查.txt");
  // The reverse computation's refusals of a field and of a number out of range.
  toolkit.modalScripts.push_back([](FakeWindow& w, ui::DialogHandler& h) {
    w.setText(ID_REVERSE_X, "abc");
    h.onCommand(ID_REVERSE_COMPUTE);
    // Well formed, but beyond the largest double, so it is refused with the same message as "abc".
    w.setText(ID_REVERSE_X, "1e999");
    h.onCommand(ID_REVERSE_COMPUTE);
    h.onClose();
  });
  dialog.onCommand(ui::MENU_REVERSE);
  // One refusal from the check dialog and two from the reverse dialog; the log is not emptied
  // between them.
  ASSERT_EQ(toolkit.shown.size(), 3u);
  for (const testing::ShownMessage& m : toolkit.shown) {
    SCOPED_TRACE(m.text);
    EXPECT_EQ(m.text, "请输入一个数字。");
    EXPECT_EQ(m.caption, "温馨提示!");
  }

  // Setting-out lines hold no coordinates: the export offers no drawing and no point list.
  struct Case {
    int mode, other;
    bool pointForms;
  } const cases[] = {{ID_SETTING_OUT_MODE, ID_COORDINATES_MODE, false},
                     {ID_COORDINATES_MODE, ID_SETTING_OUT_MODE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The fake window's two mode buttons are set by hand, one off and one on, before the dialog
    // hears of the change.
    window.setChecked(c.other, false);
    window.setChecked(c.mode, true);
    dialog.onCommand(c.mode);
    toolkit.fileRequests.clear();
    dialog.onCommand(ID_SAVE_RESULTS);
    ASSERT_EQ(toolkit.fileRequests.size(), 1u);
    const std::string& filter = toolkit.fileRequests[0].filter;
    EXPECT_EQ(filter.find("*.dxf") != std::string::npos, c.pointForms) << filter;
    EXPECT_EQ(filter.find("*.dat") != std::string::npos, c.pointForms) << filter;
    // rfind from position 0 tests only the start. In setting-out mode the filter begins with the
    // plain result file, while in coordinates mode something else comes first.
    EXPECT_EQ(filter.rfind(RESULT_FILE_FILTER, 0) == 0, !c.pointForms) << filter;
  }
}

}  // namespace
}  // namespace kelvane
