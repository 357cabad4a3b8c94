// The control data group of the main window on the fake toolkit: open/create, save,
// add/modify, selection and delete, with files in a folder of the test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowFixture;

// The file's two header lines written out by hand: the date line (8 + 24 bytes) and the two
// sets of heads.
const std::string OLD_DATE_LINE = "日  期： - 01 Jan 24 00:00:00 - \r\n";
const std::string CREATION_HEADS =
    std::string("  里  程    ") + " 线型     " + " 半径       " + "  X 坐 标   " + "  Y 坐 标   ";
const std::string SAVE_HEADS =
    std::string("里  程      ") + "线型      " + "半径        " + "X 坐 标     " + "Y 坐 标     ";

const std::string R50 = ControlRecord::compose("50", "直线", "∞", "3000.000", "4000.000");
const std::string R100 = ControlRecord::compose("100", "圆曲线", "-500", "3050.000", "4000.000");
const std::string R200 = ControlRecord::compose("200", "缓和曲线", "∞", "3100.5", "4010.25");
const std::string R300 = ControlRecord::compose("300", "终点", "∞", "3200", "4020");

/// A control file as another run would have saved it.
std::string FileWith(const std::vector<std::string>& records) {
  std::string bytes = OLD_DATE_LINE + SAVE_HEADS + "\r\n";
  for (const std::string& r : records) bytes += r + "\r\n";
  return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}


const std::string NEW_DATE_LINE = "日  期： - 05 Mar 24 07:08:09 - \r\n";

const char* const SAVE_QUESTION = "控制数据已经改变，需要保存吗?";
const char* const CREATE_QUESTION = "该文件不存在，是否创建？";

struct ControlEditing : MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  testing::TempFolder folder;
  const fs::path& dir = folder.path();

  void SetUp() override {
    toolkit.clock = testing::LocalTime(2024, 3, 5, 7, 8, 9);
    dialog.onInitDialog(window);
  }

  /// Runs open/create with `name` chosen in the test's folder.
  void open(const std::string& name) { openPath(dir / name, name); }
  void openPath(const fs::path& path, const std::string& name) {
    toolkit.fileChoices.push_back({path, name, 1});
    dialog.onOpenCreate();
  }
  /// Writes a fixture file and opens it.
  void load(const std::string& name, const std::vector<std::string>& records) {
    WriteBytes(dir / name, FileWith(records));
    open(name);
  }
  /// Fills the five entries as the user would.
  void enter(const char* chainage, const char* type, const char* radius, const char* x,
             const char* y) {
    window.type(ID_CHAINAGE, chainage);
    window.selectComboEntry(ID_LINE_TYPE, window.findPrefix(ID_LINE_TYPE, type));
    window.type(ID_RADIUS, radius);
    window.type(ID_X, x);
    window.type(ID_Y, y);
  }
  void select(int row) {
    window.selectRow(ID_CONTROL_LIST, row);
    dialog.onCommand(ID_CONTROL_LIST);
  }
  /// Rows of the control list after its header.
  std::vector<std::string> records() const {
    std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
    EXPECT_FALSE(rows.empty());
    if (rows.empty() || rows[0] != CONTROL_HEADER) ADD_FAILURE() << "row 0 is not the header";
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
  }
  std::vector<std::string> entries() const {
    return {window.text(ID_CHAINAGE), window.text(ID_LINE_TYPE), window.text(ID_RADIUS),
            window.text(ID_X), window.text(ID_Y)};
  }
};

// ---- Open and create --------------------------------------------------------------------

TEST_F(ControlEditing, OpenDialogOffersControlFilesAndCancelChangesNothing) {
  load("a.kvd", {R50});
  dialog.controlSaved = 0;  // not asked about: no name was chosen
  window.type(ID_CHAINAGE, "77");
  dialog.onOpenCreate();  // no choice queued: cancelled

  ASSERT_EQ(toolkit.fileRequests.size(), 2u);
  const ui::FileDialogRequest& r = toolkit.fileRequests[1];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.filter, "Data Files (*.kvd)|*.kvd||");
  EXPECT_EQ(r.defaultExtension, "");
  EXPECT_EQ(r.defaultName, "");
  EXPECT_TRUE(r.hideReadOnly);
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(records(), std::vector<std::string>{R50});
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_EQ(window.text(ID_CHAINAGE), "77");
}

TEST_F(ControlEditing, CreatingAppendsTheExtensionAndWritesTheCreationHeader) {
  struct Case {
    fs::path chosen;
    std::string name;
    fs::path created;
    std::string shown;
  };
  const Case cases[] = {
      {"road", "road", "road.kvd", "road.kvd"},
      {"road.kvd", "road.kvd", "road.kvd.kvd", "road.kvd.kvd"},
      // The path is the file system's (UTF-8), the name the window's (GBK).
      {fs::path(u8"道路"), "道路", fs::path(u8"道路.kvd"), "道路.kvd"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const fs::path folder = dir / std::to_string(++index);  // no case finds another's file
    fs::create_directory(folder);
    MainWindowFixture f;
    StakeDialog d(f.toolkit);
    d.onInitDialog(f.window);
    f.toolkit.clock = testing::LocalTime(2024, 3, 5, 7, 8, 9);
    f.toolkit.fileChoices.push_back({folder / c.chosen, c.name, 1});
    d.onOpenCreate();

    ASSERT_EQ(f.toolkit.shown.size(), 1u);
    EXPECT_EQ(f.toolkit.shown[0].text, CREATE_QUESTION);
    EXPECT_EQ(f.toolkit.shown[0].caption, f.toolkit.appTitle());
    EXPECT_EQ(f.toolkit.shown[0].buttons, ui::Buttons::OkCancel);
    EXPECT_FALSE(fs::exists(folder / c.chosen));
    EXPECT_EQ(testing::ReadFileBytes(folder / c.created), NEW_DATE_LINE + CREATION_HEADS + "\r\n");
    EXPECT_EQ(d.controlPath, folder / c.created);
    EXPECT_EQ(f.window.text(ID_FILE_NAME), c.shown);
    EXPECT_EQ(f.window.text(ID_SEGMENT_COUNT), "0");
    EXPECT_EQ(f.window.rows(ID_CONTROL_LIST), std::vector<std::string>{CONTROL_HEADER});
    EXPECT_FALSE(f.window.isEnabled(ID_SAVE_CONTROL));  // stays as it was
    EXPECT_EQ(d.controlSaved, 1);
  }
}

TEST_F(ControlEditing, LoadsTheWholeRecordsInFileOrder) {
  window.insertRow(ID_RESULT_LIST, -1, "a result");
  dialog.resultsSaved = 0;
  load("a.kvd", {R200, R50, R100});
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(records(), (std::vector<std::string>{R200, R50, R100}));  // not sorted
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "3");
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_TRUE(window.isEnabled(ID_SAVE_CONTROL));
  EXPECT_EQ(dialog.controlSaved, 1);
  EXPECT_EQ(dialog.resultsSaved, 0);
  EXPECT_EQ(window.rowCount(ID_RESULT_LIST), 2);

  open("a.kvd");  // again: the list is replaced, not added to
  EXPECT_EQ(records(), (std::vector<std::string>{R200, R50, R100}));

  // A last record without its CR LF is read with the others, line by line.
  WriteBytes(dir / "cut.kvd", FileWith({R50, R100}) + R200);
  toolkit.shown.clear();
  open("cut.kvd");
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R100, R200}));
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "3");
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{
                                    "文件不是标准格式，已按行读取3条记录，保存时将写为标准格式。"});
}

TEST_F(ControlEditing, FileNoLongerThanItsHeaderLoadsNoRecords) {
  for (std::size_t size : {0, 20, 34, 93, 94}) {
    SCOPED_TRACE(size);
    MainWindowFixture f;
    StakeDialog d(f.toolkit);
    d.onInitDialog(f.window);
    WriteBytes(dir / "short.kvd", FileWith({}).substr(0, size));
    f.toolkit.fileChoices.push_back({dir / "short.kvd", "short.kvd", 1});
    d.onOpenCreate();
    EXPECT_TRUE(f.toolkit.shown.empty());  // it exists, so nothing is created
    EXPECT_EQ(f.window.rows(ID_CONTROL_LIST), std::vector<std::string>{CONTROL_HEADER});
    EXPECT_EQ(f.window.text(ID_SEGMENT_COUNT), "0");
    EXPECT_EQ(f.window.text(ID_FILE_NAME), "short.kvd");
    EXPECT_FALSE(f.window.isEnabled(ID_SAVE_CONTROL));
    EXPECT_EQ(testing::ReadFileBytes(dir / "short.kvd").size(), size);
  }
}

// ---- Save -------------------------------------------------------------------------------

TEST_F(ControlEditing, SaveWritesTheSaveHeadsAndTheRowsAndLoadsBackTheSame) {
  // Bytes that are not valid GBK stay as they are, in the list and in the file.
  const std::string odd = std::string("\x80\xFF") + R300.substr(2);
  load("a.kvd", {R100, odd});
  enter("50", "直线", "∞", "3000.000", "4000.000");
  dialog.onAddModify();
  ASSERT_EQ(dialog.controlSaved, 0);

  dialog.onCommand(ID_SAVE_CONTROL);
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(dialog.controlSaved, 1);
  const std::string expected =
      NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R100 + "\r\n" + odd + "\r\n" + R50 + "\r\n";
  EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"), expected);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), {}),
            std::vector<fs::path>{dir / "a.kvd"});  // no temporary file left

  MainWindowFixture f;
  StakeDialog d(f.toolkit);
  d.onInitDialog(f.window);
  f.toolkit.fileChoices.push_back({dir / "a.kvd", "a.kvd", 1});
  d.onOpenCreate();
  EXPECT_EQ(f.window.rows(ID_CONTROL_LIST), window.rows(ID_CONTROL_LIST));
}

TEST_F(ControlEditing, SavingANewFileWithoutRecordsWritesItsHeaderOnly) {
  open("new");
  dialog.onSaveControl();
  EXPECT_EQ(testing::ReadFileBytes(dir / "new.kvd"), NEW_DATE_LINE + SAVE_HEADS + "\r\n");
}

TEST_F(ControlEditing, CloseSequenceSavesTheControlData) {
  load("a.kvd", {R50});
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  toolkit.answers = {ui::IDYES, ui::IDNO};  // save, then do not quit
  dialog.onClose();
  EXPECT_EQ(toolkit.messages(), (std::vector<std::string>{SAVE_QUESTION, "确实要退出程序吗?"}));
  EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"),
            NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R50 + "\r\n" + R100 + "\r\n");
  EXPECT_EQ(dialog.controlSaved, 1);
  EXPECT_FALSE(window.ended);
}

// ---- Guards against losing data --------------------------------------------------------

// Emptying the list before the question would keep the old name and the enabled Save
// button: one save would then write an empty table over the old file.
TEST_F(ControlEditing, DecliningToCreateKeepsTheOpenFile) {
  load("a.kvd", {R50, R100});
  select(1);
  toolkit.answers = {ui::IDCANCEL};
  open("missing");
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{CREATE_QUESTION});
  EXPECT_FALSE(fs::exists(dir / "missing.kvd"));
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R100}));
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "2");

  dialog.onSaveControl();
  EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"),
            NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R50 + "\r\n" + R100 + "\r\n");
}

/// Lowers the largest file size the process may write, for the life of the object.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
    if (!ok_) return;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, not kills
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
  bool ok_ = false;
};

// Writing in place and setting the flag first would leave a cut file after a failed write,
// and no close question.
TEST_F(ControlEditing, FailedSaveKeepsTheOldFileAndTheFlag) {
  const std::string before = FileWith({R50, R100});
  load("a.kvd", {R50, R100});
  enter("200", "缓和曲线", "∞", "3100.5", "4010.25");
  dialog.onAddModify();
  ASSERT_EQ(dialog.controlSaved, 0);
  {
    // The new file needs 274 bytes; a disk that takes only 100 fails the write (even for
    // root, whom permissions would not stop). Nothing may be printed while it holds.
    FileSizeLimit limit(100);
    if (!limit.ok()) GTEST_SKIP() << "cannot lower the file size limit";
    dialog.onSaveControl();
  }
  EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"), before);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), {}),
            std::vector<fs::path>{dir / "a.kvd"});
  EXPECT_EQ(dialog.controlSaved, 0);
  ASSERT_EQ(toolkit.shown.size(), 1u);
  EXPECT_EQ(toolkit.shown[0].text, "文件保存失败!");
  EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(toolkit.shown[0].buttons, ui::Buttons::Ok);

  // A folder that has gone away fails too, and closing still asks about the data.
  fs::remove_all(dir);
  toolkit.shown.clear();
  toolkit.answers = {ui::IDYES, ui::IDNO};
  dialog.onClose();
  EXPECT_EQ(toolkit.messages(),
            (std::vector<std::string>{SAVE_QUESTION, "文件保存失败!", "确实要退出程序吗?"}));
  EXPECT_EQ(dialog.controlSaved, 0);
}

// A file that could not be created must not empty the list nor take the file field.
TEST_F(ControlEditing, FileThatCannotBeCreatedChangesNothing) {
  load("a.kvd", {R50});
  openPath(dir / "no such folder" / "new", "new");  // answered OK
  ASSERT_EQ(toolkit.messages(), (std::vector<std::string>{CREATE_QUESTION, "无法创建文件!"}));
  EXPECT_EQ(toolkit.shown[1].caption, "温馨提示!");
  EXPECT_EQ(toolkit.shown[1].buttons, ui::Buttons::Ok);
  EXPECT_EQ(records(), std::vector<std::string>{R50});
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_EQ(dialog.controlPath, dir / "a.kvd");
}

// "road" does not exist; creating "road.kvd" would empty the existing file.
TEST_F(ControlEditing, ExistingFileWithTheExtensionIsLoadedNotReplaced) {
  WriteBytes(dir / "road.kvd", FileWith({R50, R100}));
  open("road");
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(testing::ReadFileBytes(dir / "road.kvd"), FileWith({R50, R100}));
  EXPECT_FALSE(fs::exists(dir / "road"));
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R100}));
  EXPECT_EQ(window.text(ID_FILE_NAME), "road.kvd");
  EXPECT_EQ(dialog.controlPath, dir / "road.kvd");
}

// Opening another file replaces the list, so unsaved edits are offered for saving first.
TEST_F(ControlEditing, OpeningAnotherFileFirstOffersToSaveTheEdits) {
  for (int answer : {ui::IDYES, ui::IDNO}) {
    SCOPED_TRACE(answer == ui::IDYES ? "Yes" : "No");
    MainWindowFixture f;
    StakeDialog d(f.toolkit);
    d.onInitDialog(f.window);
    f.toolkit.clock = testing::LocalTime(2024, 3, 5, 7, 8, 9);
    WriteBytes(dir / "a.kvd", FileWith({R50}));
    WriteBytes(dir / "b.kvd", FileWith({R200}));
    f.toolkit.fileChoices.push_back({dir / "a.kvd", "a.kvd", 1});
    d.onOpenCreate();
    f.window.type(ID_CHAINAGE, "100");
    f.window.type(ID_RADIUS, "-500");
    f.window.type(ID_X, "3050.000");
    f.window.type(ID_Y, "4000.000");
    f.window.selectComboEntry(ID_LINE_TYPE, f.window.findPrefix(ID_LINE_TYPE, "圆曲线"));
    d.onAddModify();

    f.toolkit.answers = {answer};
    f.toolkit.fileChoices.push_back({dir / "b.kvd", "b.kvd", 1});
    d.onOpenCreate();
    ASSERT_EQ(f.toolkit.messages(), std::vector<std::string>{SAVE_QUESTION});
    EXPECT_EQ(f.toolkit.shown[0].caption, "温馨提示!");
    EXPECT_EQ(f.toolkit.shown[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"), answer == ui::IDYES ? NEW_DATE_LINE + SAVE_HEADS + "\r\n" +
                                                                  R50 + "\r\n" + R100 + "\r\n"
                                                            : FileWith({R50}));
    EXPECT_EQ(f.window.rows(ID_CONTROL_LIST), (std::vector<std::string>{CONTROL_HEADER, R200}));
    EXPECT_EQ(f.window.text(ID_FILE_NAME), "b.kvd");
    // Opening itself leaves the flag alone; only the save sets it.
    EXPECT_EQ(d.controlSaved, answer == ui::IDYES ? 1 : 0);
  }
}

TEST_F(ControlEditing, FailedSaveBeforeOpeningKeepsTheEdits) {
  fs::create_directories(dir / "gone");
  WriteBytes(dir / "gone" / "a.kvd", FileWith({R50}));
  WriteBytes(dir / "b.kvd", FileWith({R200}));
  openPath(dir / "gone" / "a.kvd", "a.kvd");
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  fs::remove_all(dir / "gone");

  toolkit.answers = {ui::IDYES};
  open("b.kvd");
  EXPECT_EQ(toolkit.messages(), (std::vector<std::string>{SAVE_QUESTION, "文件保存失败!"}));
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R100}));
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_EQ(dialog.controlSaved, 0);
}

// An over-long text would make a record of more than 58 bytes, and the saved file would
// shift every later record. The window limits typing; the command checks again.
TEST_F(ControlEditing, OverlongEntryIsRefusedAfterTheEmptyTest) {
  load("a.kvd", {R50});
  const std::string thirteen = "1234567890123";
  for (int id : {ID_CHAINAGE, ID_RADIUS, ID_X, ID_Y}) {
    SCOPED_TRACE(id);
    toolkit.shown.clear();
    enter("100", "圆曲线", "-500", "3050.000", "4000.000");
    window.setText(id, thirteen);  // set past the typing limit: the command checks itself
    const std::vector<std::string> typed = entries();
    dialog.onAddModify();
    ASSERT_EQ(toolkit.messages(), std::vector<std::string>{"输入内容过长!"});
    EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
    EXPECT_EQ(toolkit.shown[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(records(), std::vector<std::string>{R50});
    EXPECT_EQ(entries(), typed);
    EXPECT_EQ(dialog.controlSaved, 1);
  }
  // Twelve bytes fit exactly.
  toolkit.shown.clear();
  enter("123456.78901", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(records().back().size(), CONTROL_RECORD_SIZE);

  // An empty entry is reported first.
  toolkit.shown.clear();
  enter("100", "圆曲线", "-500", "", "4000.000");
  window.setText(ID_CHAINAGE, thirteen);
  dialog.onAddModify();
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"所有各项必须填写!"});
}

// ---- Add and modify ---------------------------------------------------------------------

TEST_F(ControlEditing, AddingToAnEmptyListAppendsRowOne) {
  open("new");  // created, no records
  toolkit.shown.clear();
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onCommand(ID_ADD_MODIFY);
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(records(), std::vector<std::string>{R100});
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "1");
  EXPECT_TRUE(window.isEnabled(ID_SAVE_CONTROL));
  EXPECT_EQ(dialog.controlSaved, 0);
  // Emptied; the lists then show their first entries, as the transfer selects them.
  EXPECT_EQ(entries(), (std::vector<std::string>{"", "缓和曲线", "∞", "", ""}));
  EXPECT_EQ(dialog.lineTypeText, "");
}

TEST_F(ControlEditing, AddingWithoutAFileEmptiesTheEntriesAndStoresNothing) {
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  ASSERT_EQ(toolkit.messages(), std::vector<std::string>{"文件没有打开!"});
  EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(records(), std::vector<std::string>{});
  EXPECT_EQ(entries(), (std::vector<std::string>{"", "缓和曲线", "∞", "", ""}));
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "0");
  EXPECT_FALSE(window.isEnabled(ID_SAVE_CONTROL));
  EXPECT_EQ(dialog.controlSaved, 1);
}

TEST_F(ControlEditing, EveryEntryMustBeFilled) {
  load("a.kvd", {R50});
  for (int empty : {ID_CHAINAGE, ID_LINE_TYPE, ID_RADIUS, ID_X, ID_Y}) {
    SCOPED_TRACE(empty);
    toolkit.shown.clear();
    enter("100", "圆曲线", "-500", "3050.000", "4000.000");
    if (empty == ID_LINE_TYPE)
      window.selectComboEntry(ID_LINE_TYPE, -1);
    else
      window.type(empty, "");
    const std::vector<std::string> typed = entries();
    dialog.onAddModify();
    ASSERT_EQ(toolkit.messages(), std::vector<std::string>{"所有各项必须填写!"});
    EXPECT_EQ(toolkit.shown[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(records(), std::vector<std::string>{R50});
    EXPECT_EQ(entries(), typed);
    EXPECT_EQ(dialog.controlSaved, 1);
  }
  // Spaces are not empty, but no number either.
  toolkit.shown.clear();
  enter(" ", "直线", "∞", "  ", "   ");
  dialog.onAddModify();
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"里程、半径、X、Y必须是数字!"});
  EXPECT_EQ(window.focus, ID_CHAINAGE);
  EXPECT_EQ(records(), std::vector<std::string>{R50});
}

TEST_F(ControlEditing, SameChainageKeyAsksBeforeReplacingInPlace) {
  // Two rows with key 100 (a file can hold them): only the first is looked at.
  const std::string another100 = ControlRecord::compose("100", "直线", "∞", "1", "2");
  const std::vector<std::string> loaded = {R50, R100, R200, another100};
  const std::string replaced = ControlRecord::compose("100", "直线", "∞", "3051", "4001");
  struct Case {
    const char* chainage;
    bool asked;
  };
  const Case cases[] = {{"100", true}, {"100 ", true}, {"100.0", false}, {" 100", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.chainage + "'");
    toolkit.shown.clear();
    load("a.kvd", loaded);
    enter(c.chainage, "直线", "∞", "3051", "4001");
    dialog.onAddModify();
    const std::string record = ControlRecord::compose(c.chainage, "直线", "∞", "3051", "4001");
    if (c.asked) {
      ASSERT_EQ(toolkit.messages(), std::vector<std::string>{"该桩号已存在，是否覆盖?"});
      EXPECT_EQ(toolkit.shown[0].buttons, ui::Buttons::YesNo);
      EXPECT_EQ(record, replaced);
      EXPECT_EQ(records(), (std::vector<std::string>{R50, replaced, R200, another100}));
      EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "4");
    } else {
      EXPECT_TRUE(toolkit.shown.empty());
      EXPECT_EQ(records(), (std::vector<std::string>{R50, R100, R200, another100, record}));
      EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "5");
    }
    EXPECT_EQ(dialog.controlSaved, 0);
    dialog.controlSaved = 1;
  }

  // No leaves the list, the flag and the entries as they were.
  toolkit.shown.clear();
  load("a.kvd", loaded);
  enter("100", "直线", "∞", "3051", "4001");
  const std::vector<std::string> typed = entries();
  toolkit.answers = {ui::IDNO};
  dialog.onAddModify();
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"该桩号已存在，是否覆盖?"});
  EXPECT_EQ(records(), loaded);
  EXPECT_EQ(entries(), typed);
  EXPECT_EQ(dialog.controlSaved, 1);
}

// ---- Selection and delete ---------------------------------------------------------------

TEST_F(ControlEditing, SelectingARowShowsItsTextsAndEnablesDelete) {
  load("a.kvd", {R50, R100, R200});
  select(2);
  EXPECT_EQ(entries(), (std::vector<std::string>{"100", "圆曲线", "-500", "3050.000", "4000.000"}));
  EXPECT_TRUE(window.isEnabled(ID_DELETE));
  EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), 2);

  select(0);  // the header
  EXPECT_EQ(window.text(ID_CHAINAGE), "");
  EXPECT_EQ(window.text(ID_X), "");
  EXPECT_EQ(window.text(ID_Y), "");
  EXPECT_EQ(dialog.lineTypeText, "");
  EXPECT_EQ(dialog.radiusText, "");
  EXPECT_FALSE(window.isEnabled(ID_DELETE));

  select(3);
  EXPECT_EQ(entries(), (std::vector<std::string>{"200", "缓和曲线", "∞", "3100.5", "4010.25"}));
  select(-1);
  EXPECT_EQ(window.text(ID_CHAINAGE), "");
  EXPECT_FALSE(window.isEnabled(ID_DELETE));
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(dialog.controlSaved, 1);
}

TEST_F(ControlEditing, DeleteRemovesTheSelectedRowAfterAsking) {
  load("a.kvd", {R50, R100, R200});
  select(2);
  const std::vector<std::string> shown = entries();

  toolkit.answers = {ui::IDNO};
  dialog.onCommand(ID_DELETE);
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R100, R200}));
  EXPECT_EQ(dialog.controlSaved, 1);

  dialog.onCommand(ID_DELETE);  // Yes
  ASSERT_EQ(toolkit.messages(),
            (std::vector<std::string>{"确实要删除该条记录吗?", "确实要删除该条记录吗?"}));
  EXPECT_EQ(toolkit.shown[1].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(records(), (std::vector<std::string>{R50, R200}));
  EXPECT_EQ(dialog.controlSaved, 0);
  EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "2");
  EXPECT_EQ(entries(), shown);
  EXPECT_FALSE(window.isEnabled(ID_DELETE));
  EXPECT_EQ(window.selectedRow(ID_CONTROL_LIST), -1);

  // Without a selected record row it neither asks nor removes anything.
  for (int row : {-1, 0}) {
    SCOPED_TRACE(row);
    dialog.controlSaved = 1;
    toolkit.shown.clear();
    window.setEnabled(ID_DELETE, true);
    window.selectRow(ID_CONTROL_LIST, row);  // as a transfer or the view may leave it
    dialog.onDeleteRecord();
    EXPECT_TRUE(toolkit.shown.empty());
    EXPECT_EQ(records(), (std::vector<std::string>{R50, R200}));
    EXPECT_EQ(dialog.controlSaved, 1);
    EXPECT_FALSE(window.isEnabled(ID_DELETE));
  }
}

// ---- Hostile files -----------------------------------------------------------------------

// What text editors leave of a saved file: every record must still load, in step.
TEST_F(ControlEditing, FileNotInTheExactLayoutIsReadLineByLine) {
  const std::string saved = FileWith({R50, R100, R200, R300});
  auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"last CR LF lost", saved.substr(0, saved.size() - 2)},
      {"LF line ends", replaceAll(saved, "\r\n", "\n")},
      {"trailing spaces trimmed", replaceAll(replaceAll(saved, "  \r\n", "\r\n"), " \r\n", "\r\n")},
      {"trimmed, LF, no last line end",
       replaceAll(replaceAll(replaceAll(saved, "  \r\n", "\r\n"), " \r\n", "\r\n"), "\r\n", "\n")
           .substr(0, saved.size() - 4 * 3 - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit.shown.clear();
    WriteBytes(dir / "edited.kvd", c.bytes);
    open("edited.kvd");
    EXPECT_EQ(records(), (std::vector<std::string>{R50, R100, R200, R300}));
    EXPECT_EQ(window.text(ID_SEGMENT_COUNT), "4");
    ASSERT_EQ(
        toolkit.messages(),
        std::vector<std::string>{"文件不是标准格式，已按行读取4条记录，保存时将写为标准格式。"});
    EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
  }
  // The next save writes the standard layout with every record.
  dialog.onSaveControl();
  EXPECT_EQ(testing::ReadFileBytes(dir / "edited.kvd"), NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R50 +
                                                            "\r\n" + R100 + "\r\n" + R200 + "\r\n" +
                                                            R300 + "\r\n");
}

TEST_F(ControlEditing, OverlongLineRefusesTheWholeFile) {
  load("a.kvd", {R50});
  const std::string bytes = FileWith({R100, R200}) + R300 + "x\r\n" + R50 + "\r\n";
  WriteBytes(dir / "long.kvd", bytes);
  toolkit.shown.clear();
  open("long.kvd");
  ASSERT_EQ(toolkit.messages(), std::vector<std::string>{"文件格式错误：第5行过长!"});
  EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(records(), std::vector<std::string>{R50});
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  EXPECT_EQ(dialog.controlPath, dir / "a.kvd");
  EXPECT_EQ(testing::ReadFileBytes(dir / "long.kvd"), bytes);
}

TEST_F(ControlEditing, OnlyRegularFilesOfBoundedSizeAreOpened) {
  load("a.kvd", {R50});
  ASSERT_EQ(::mkfifo((dir / "fifo.kvd").c_str(), 0600), 0);
  fs::create_directory(dir / "folder.kvd");
  {
    // A sparse file one byte over the limit takes no room on the disk.
    std::ofstream(dir / "huge.kvd", std::ios::binary) << FileWith({R100});
    fs::resize_file(dir / "huge.kvd", (std::uintmax_t{256} << 20) + 1);
  }
  const struct {
    fs::path path;
    const char* message;
  } cases[] = {{dir / "fifo.kvd", "无法打开文件!"},
               {dir / "folder.kvd", "无法打开文件!"},
               {"/dev/null", "无法打开文件!"},
               {dir / "huge.kvd", "文件过大，无法打开!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    toolkit.shown.clear();
    // Opening a FIFO must not wait for a writer: give it a few seconds, then play the writer
    // so that a blocked open comes back and the test can fail.
    auto opened =
        std::async(std::launch::async, [&] { openPath(c.path, c.path.filename().string()); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "open blocked";
      const int writer = ::open((dir / "fifo.kvd").c_str(), O_WRONLY);
      if (writer >= 0) ::close(writer);
    }
    opened.wait();
    EXPECT_EQ(toolkit.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(records(), std::vector<std::string>{R50});
    EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
  }
}

/// Runs the process without root's right to read and write any file, for the life of the
/// object (a process that is not root has no such right anyway).
class WithoutRootRights {
 public:
  WithoutRootRights() : was_(::geteuid()) {
    if (was_ == 0 && ::seteuid(NOBODY) != 0) ADD_FAILURE() << "seteuid";
  }
  ~WithoutRootRights() {
    if (was_ == 0 && ::seteuid(0) != 0) ADD_FAILURE() << "seteuid back";
  }
  static constexpr uid_t NOBODY = 65534;

 private:
  uid_t was_;
};

TEST_F(ControlEditing, ExistingFileThatCannotBeReadIsNotTakenAsMissing) {
  load("a.kvd", {R50});
  WriteBytes(dir / "secret.kvd", FileWith({R100}));
  fs::permissions(dir / "secret.kvd", fs::perms::owner_write);
  fs::permissions(dir, fs::perms::all);  // whoever runs may create files beside it
  toolkit.shown.clear();
  {
    WithoutRootRights user;
    open("secret.kvd");
  }
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"无法打开文件!"});
  EXPECT_FALSE(fs::exists(dir / "secret.kvd.kvd"));
  EXPECT_EQ(records(), std::vector<std::string>{R50});
  EXPECT_EQ(window.text(ID_FILE_NAME), "a.kvd");
}

// ---- Saving into what the name stands for ----------------------------------------------

TEST_F(ControlEditing, SaveThroughALinkWritesItsTarget) {
  fs::create_directory(dir / "data");
  WriteBytes(dir / "data" / "road.kvd", FileWith({R50}));
  fs::create_symlink(fs::path("data") / "road.kvd", dir / "link.kvd");
  open("link.kvd");
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  dialog.onSaveControl();
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_TRUE(fs::is_symlink(dir / "link.kvd"));
  EXPECT_EQ(testing::ReadFileBytes(dir / "data" / "road.kvd"),
            NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R50 + "\r\n" + R100 + "\r\n");
}

TEST_F(ControlEditing, ReadOnlyFileIsNotReplaced) {
  load("a.kvd", {R50});
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  fs::permissions(dir / "a.kvd",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  dialog.onSaveControl();
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"文件保存失败!"});
  EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"), FileWith({R50}));
  EXPECT_EQ(dialog.controlSaved, 0);
}

TEST_F(ControlEditing, SavedFileKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  load("a.kvd", {R50});
  ASSERT_EQ(::chown((dir / "a.kvd").c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod((dir / "a.kvd").c_str(), 0640), 0);
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  dialog.onSaveControl();
  EXPECT_TRUE(toolkit.shown.empty());
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.kvd").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dialog.controlSaved, 1);
}

TEST_F(ControlEditing, FileWithALongNameCanBeSaved) {
  const std::string name = std::string(246, 'n') + ".kvd";  // 250 bytes, the folder allows 255
  load(name, {R50});
  enter("100", "圆曲线", "-500", "3050.000", "4000.000");
  dialog.onAddModify();
  dialog.onSaveControl();
  EXPECT_TRUE(toolkit.shown.empty());
  EXPECT_EQ(testing::ReadFileBytes(dir / name),
            NEW_DATE_LINE + SAVE_HEADS + "\r\n" + R50 + "\r\n" + R100 + "\r\n");
  EXPECT_EQ(dialog.controlSaved, 1);
}

// ---- Refused fields and records ----------------------------------------------------------

TEST_F(ControlEditing, RecordEntriesMustHoldNumbers) {
  const struct {
    const char* chainage;
    const char* radius;
    const char* x;
    const char* y;
    int refused;  ///< the field that gets the focus, 0 when the record is taken
  } cases[] = {
      {"15O", "-500", "3050", "4000", ID_CHAINAGE},
      {"100", "-500", "abc", "4000", ID_X},
      {"100", "-500", "3050", "1e309", ID_Y},
      {"100", "abc", "3050", "4000", ID_RADIUS},
      {"100", "∞∞", "3050", "4000", ID_RADIUS},
      {"100", "nan", "3050", "4000", ID_RADIUS},
      {"100", "inf", "3050", "4000", ID_RADIUS},
      {"1,5", "abc", "x", "y", ID_CHAINAGE},
      {"100", "-500", "12abc", "4000x", ID_X},
      {"100", "-500", "3050", "0x10", ID_Y},
      {"100", "∞", "3050", "4000", 0},
      {"100.5", "-∞", "-3.5e3", " 4000 ", 0},
      {"100", "-500", "3050", "4000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chainage) + "|" + c.radius + "|" + c.x + "|" + c.y);
    dialog.controlSaved = 1;  // the last case's addition is not to be saved
    load("a.kvd", {R50});
    toolkit.shown.clear();
    window.focus = 0;
    enter(c.chainage, "圆曲线", c.radius, c.x, c.y);
    const std::vector<std::string> typed = entries();
    dialog.onAddModify();
    if (c.refused) {
      EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"里程、半径、X、Y必须是数字!"});
      EXPECT_EQ(window.focus, c.refused);
      EXPECT_EQ(records(), std::vector<std::string>{R50});
      EXPECT_EQ(entries(), typed);
      EXPECT_EQ(dialog.controlSaved, 1);
    } else {
      EXPECT_TRUE(toolkit.shown.empty());
      EXPECT_EQ(records(),
                (std::vector<std::string>{
                    R50, ControlRecord::compose(c.chainage, "圆曲线", c.radius, c.x, c.y)}));
    }
  }
}

// A refused field ends the command at once: no member changes, no field is rewritten, the
// focus stays on the refused field, and the command does nothing else.
TEST_F(ControlEditing, RefusedFieldEndsTheControlCommands) {
  const struct {
    int id;
    const char* text;
  } fields[] = {{ID_START, "abc"},    {ID_END, "1e309"},      {ID_STAKE, "-1e999"},
                {ID_OFFSET, "1e309"}, {ID_INTERVAL, "1e999"}, {ID_INTERVAL, "inf"}};
  const int commands[] = {ID_OPEN_CREATE, ID_ADD_MODIFY, ID_CONTROL_LIST, ID_SAVE_CONTROL};
  for (const auto& field : fields)
    for (int command : commands) {
      SCOPED_TRACE(std::to_string(command) + " with " + field.text + " in " +
                   std::to_string(field.id));
      MainWindowFixture f;
      StakeDialog d(f.toolkit);
      d.onInitDialog(f.window);
      WriteBytes(dir / "a.kvd", FileWith({R50, R100}));
      f.toolkit.fileChoices.push_back({dir / "a.kvd", "a.kvd", 1});
      d.onOpenCreate();
      f.window.selectRow(ID_CONTROL_LIST, 1);
      d.onCommand(ID_CONTROL_LIST);
      // The user selects row 2, edits the entries and an earlier and a later numeric field.
      f.window.selectRow(ID_CONTROL_LIST, 2);
      f.window.type(ID_CHAINAGE, "200");
      f.window.type(ID_X, "3100");
      f.window.type(ID_START, "60");
      f.window.type(ID_STAKE, "70");
      f.window.type(field.id, field.text);
      f.window.setChecked(ID_COORDINATES_MODE, false);
      f.window.setChecked(ID_SETTING_OUT_MODE, true);
      const StakeDialog before = d;
      const std::vector<std::string> texts = {f.window.text(ID_CHAINAGE), f.window.text(ID_X),
                                              f.window.text(ID_START), f.window.text(ID_STAKE),
                                              f.window.text(field.id)};
      f.toolkit.fileChoices.push_back({dir / "a.kvd", "a.kvd", 1});
      f.toolkit.shown.clear();

      d.onCommand(command);
      EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"请输入一个数字。"});
      EXPECT_EQ(f.window.focus, field.id);
      EXPECT_TRUE(f.toolkit.fileRequests.size() == 1u);  // only the first open asked
      EXPECT_EQ(d.chainageText, before.chainageText);
      EXPECT_EQ(d.xText, before.xText);
      EXPECT_EQ(d.startChainage, before.startChainage);
      EXPECT_EQ(d.stakeChainage, before.stakeChainage);
      EXPECT_EQ(d.lateralOffset, before.lateralOffset);
      EXPECT_EQ(d.stakeInterval, before.stakeInterval);
      EXPECT_EQ(d.resultMode, before.resultMode);
      EXPECT_EQ(d.selectedControlRow, before.selectedControlRow);
      EXPECT_EQ(d.controlSaved, before.controlSaved);
      EXPECT_EQ((std::vector<std::string>{f.window.text(ID_CHAINAGE), f.window.text(ID_X),
                                          f.window.text(ID_START), f.window.text(ID_STAKE),
                                          f.window.text(field.id)}),
                texts);
      EXPECT_TRUE(f.window.isChecked(ID_SETTING_OUT_MODE));
      EXPECT_EQ(f.window.selectedRow(ID_CONTROL_LIST), 2);
      EXPECT_EQ(f.window.rows(ID_CONTROL_LIST),
                (std::vector<std::string>{CONTROL_HEADER, R50, R100}));
      EXPECT_EQ(testing::ReadFileBytes(dir / "a.kvd"), FileWith({R50, R100}));
    }
}

}  // namespace
}  // namespace kelvane
