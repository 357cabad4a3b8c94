/*
 * Runs the LandXML import and export commands of the main dialog on a fake toolkit, with real
 * files in a temporary folder. A test queues what the user would do (file choices, message
 * answers, scripts for modal dialogs), calls the command, then checks what the toolkit recorded,
 * the list rows and the files on disk. The queues must be filled first, because a command runs to
 * its end within the call. An import of several alignments asks for one of them before it asks for
 * the control file to write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AlignmentDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::AlignmentXml;
using testing::LandXmlFile;
using testing::RoadRecords;
using testing::ShortRecords;

// Reading road.xml raises this message, so a test that queues message answers must put one for it
// ahead of the answer to the save question.
const char* const ROAD_FINDINGS = "导入时发现以下情况：\n半径“INF”按无穷大(∞)读入。";

// The codec is set through a free function and not through the dialog, so the constructor sets it
// and the destructor takes it back for each test.
class LandXmlCommands : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the folder and the window can be used
  // here. road.xml is imported without a question, while two.xml holds two alignments and makes
  // the import ask which one to take.
  LandXmlCommands() {
    SetLandXmlCodec(&xml::QtLandXmlCodec());
    dialog.onInitDialog(f.window);
    std::ofstream(dir / "road.xml", std::ios::binary) << testing::RoadFile();
    std::ofstream(dir / "two.xml", std::ios::binary)
        << LandXmlFile(AlignmentXml("G1", testing::ROAD_ELEMENTS) +
                       AlignmentXml("G2", testing::SHORT_ELEMENTS, "1000"));
  }
  ~LandXmlCommands() override { SetLandXmlCodec(nullptr); }

  // Queues the answer to one file dialog. Answers are used in the order queued, so an import needs
  // the file to read first and the file to write second; a dialog that finds no answer left counts
  // as cancelled.
  void choose(const std::string& name, int filter = 1) {
    f.toolkit.fileChoices.push_back({dir / name, name, filter});
  }
  // Row 0 of the list is the column header, so it is dropped before the rows are compared with
  // records.
  std::vector<std::string> records() const {
    std::vector<std::string> rows = f.window.rows(ID_CONTROL_LIST);
    rows.erase(rows.begin());
    return rows;
  }
  /// Opens a control data file holding `content` as the user does.
  void open(const std::string& name, const std::vector<std::string>& content) {
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the dialog reads it.
    std::ofstream(dir / name, std::ios::binary) << ComposeControlFile(0, content);
    choose(name);
    dialog.onOpenCreate();
  }

  testing::TempFolder dir;
  testing::MainWindowFixture f;
  // Declared after the window fixture because it is built from that fixture's toolkit; it is also
  // destroyed before it.
  StakeDialog dialog{f.toolkit};
};

TEST_F(LandXmlCommands, MenuItemsSendTheirCommands) {
  const std::vector<ui::MenuResource>& bar = ui::FindMenuBar(ui::MAIN_DIALOG);
  // An assertion that stops the test, since the loop below reads the first menu.
  ASSERT_FALSE(bar.empty());
  std::vector<std::string> names;
  for (const ui::MenuItemResource& item : bar[0].items)
    if (item.command == ui::MENU_IMPORT_LANDXML || item.command == ui::MENU_EXPORT_LANDXML)
      names.push_back(item.objectName);
  EXPECT_EQ(names, (std::vector<std::string>{"actionImportLandXml", "actionExportLandXml"}));
  // No file choice is queued, so the import ends at its open dialog. That is the single request
  // counted below; the export adds none.
  dialog.onCommand(ui::MENU_IMPORT_LANDXML);
  dialog.onCommand(ui::MENU_EXPORT_LANDXML);
  ASSERT_EQ(f.toolkit.fileRequests.size(), 1u);
  EXPECT_TRUE(f.toolkit.fileRequests[0].open);
  EXPECT_EQ(f.toolkit.fileRequests[0].filter, "LandXML 文件 (*.xml)|*.xml||");
  // The export has nothing to write from an empty list and says so before any dialog.
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"控制数据少于两条记录，无法导出!"});
}

TEST_F(LandXmlCommands, ImportWritesANewFileNamedAfterTheAlignment) {
  choose("road.xml");
  choose("G1.kvd");
  dialog.onCommand(ui::MENU_IMPORT_LANDXML);
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{ROAD_FINDINGS});
  ASSERT_EQ(f.toolkit.fileRequests.size(), 2u);
  EXPECT_FALSE(f.toolkit.fileRequests[1].open);
  EXPECT_EQ(f.toolkit.fileRequests[1].filter, "控制数据文件 (*.kvd)|*.kvd||");
  EXPECT_EQ(f.toolkit.fileRequests[1].defaultName, "G1.kvd");
  EXPECT_EQ(records(), RoadRecords());
  // The list and the file are checked separately: the same records must be in the window and in
  // the bytes written to disk.
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "G1.kvd")), RoadRecords());
  EXPECT_EQ(dialog.controlSaved, 1);
  EXPECT_EQ(dialog.fileName, "G1.kvd");
  EXPECT_EQ(f.window.title, "G1.kvd - 道路中/边桩计算");
  EXPECT_EQ(f.window.text(ID_FILE_NAME), "G1.kvd");
  EXPECT_EQ(f.window.text(ID_SEGMENT_COUNT), "10");
  EXPECT_TRUE(f.window.isEnabled(ID_SAVE_CONTROL));
}

// Slashes and backslashes become underscores, and spaces and dots in front are dropped, so "
// ..hidden " gives hidden.kvd. If nothing is left, as with " . " or an empty name, the name of the
// XML file is used: other.xml gives other.kvd.
TEST_F(LandXmlCommands, ProposedNameComesFromTheAlignmentOrTheFile) {
  struct Case {
    const char* alignment;
    const char* proposed;
  } const cases[] = {
      {"G1", "G1.kvd"},
      {"", "other.kvd"},
      {"A/B\\C", "A_B_C.kvd"},
      {" . ", "other.kvd"},
      {"  ..hidden ", "hidden.kvd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    std::ofstream(dir / "other.xml", std::ios::binary)
        << LandXmlFile(AlignmentXml(c.alignment, testing::ROAD_ELEMENTS));
    // Cleared in each round so that index 0 is the open dialog and index 1 the save dialog of this
    // case.
    f.toolkit.fileRequests.clear();
    choose("other.xml");
    dialog.onImportLandXml();  // the save dialog is cancelled
    ASSERT_EQ(f.toolkit.fileRequests.size(), 2u);
    EXPECT_EQ(f.toolkit.fileRequests[1].defaultName, c.proposed);
  }
}

TEST_F(LandXmlCommands, CancellingTheDialogsKeepsTheList) {
  open("old.kvd", ShortRecords());
  struct Case {
    const char* what;
    const char* file;
    // How far the import gets: 2 means that the save dialog was reached, 1 that the import ended
    // at the choice of the alignment.
    std::size_t fileDialogs;
  } cases[] = {
      {"no file to import into chosen", "road.xml", 2},
      {"the choice of the alignment cancelled", "two.xml", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.toolkit.fileRequests.clear();
    // Only the file to read is queued. For road.xml the save dialog is then cancelled; for two.xml
    // no modal script is queued, so the alignment dialog is the one cancelled.
    choose(c.file);
    dialog.onImportLandXml();
    EXPECT_EQ(f.toolkit.fileRequests.size(), c.fileDialogs);
    EXPECT_EQ(records(), ShortRecords());
    EXPECT_EQ(dialog.fileName, "old.kvd");
    EXPECT_EQ(dialog.controlSaved, 1);
  }
  // One run over both cases, because road.xml has a single alignment and brings up no choice.
  EXPECT_EQ(f.toolkit.modalRuns, std::vector<int>{ui::ALIGNMENT_DIALOG});
}

TEST_F(LandXmlCommands, TheOpenFileIsLeftAsItIsAndItsEditsAreOfferedForSaving) {
  const std::string edit = ControlRecord::compose("5", "直线", "∞", "1", "2");
  for (const int answer : {ui::IDNO, ui::IDYES}) {
    SCOPED_TRACE(answer);
    // Writes old.kvd anew in each round, so the edit saved after one answer cannot be taken for
    // the result of the other.
    open("old.kvd", ShortRecords());
    f.window.insertRow(ID_CONTROL_LIST, -1, edit);
    // The row was put straight into the fake list without a command, so the unsaved flag is set by
    // hand.
    dialog.controlSaved = 0;
    f.toolkit.shown.clear();
    f.toolkit.answers = {ui::IDOK, answer};  // the findings, then the save question
    choose("road.xml");
    choose("G1.kvd");
    dialog.onImportLandXml();
    EXPECT_EQ(f.toolkit.messages(),
              (std::vector<std::string>{ROAD_FINDINGS, "控制数据已经改变，需要保存吗?"}));
    EXPECT_EQ(records(), RoadRecords());
    EXPECT_EQ(dialog.fileName, "G1.kvd");
    EXPECT_EQ(dialog.controlSaved, 1);
    std::vector<std::string> old = ShortRecords();
    // Yes writes the edit to old.kvd before the import takes over the window; No leaves the file
    // with the records it was opened with.
    if (answer == ui::IDYES) old.push_back(edit);
    EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "old.kvd")), old);
  }
}

TEST_F(LandXmlCommands, SeveralAlignmentsAreListedToChooseFrom) {
  open("old.kvd", RoadRecords());
  std::vector<std::string> listed;
  // The script plays the user while the alignment dialog is open. It may capture the local by
  // reference because the import below runs it before this test returns.
  f.toolkit.modalScripts.push_back([&listed](testing::FakeWindow& w, ui::DialogHandler& h) {
    listed = w.rows(ID_ALIGNMENT_LIST);
    // This list has no header row: row 0 is the first alignment, G1, and is selected at the start.
    // Row 1 is G2.
    EXPECT_EQ(w.selectedRow(ID_ALIGNMENT_LIST), 0);
    w.selectRow(ID_ALIGNMENT_LIST, 1);
    h.onCommand(ID_ALIGNMENT_OK);
  });
  choose("two.xml");
  choose("G2.kvd");
  dialog.onImportLandXml();
  EXPECT_EQ(listed, (std::vector<std::string>{"G1", "G2"}));
  EXPECT_TRUE(f.toolkit.messages().empty());
  EXPECT_EQ(f.toolkit.fileRequests.back().defaultName, "G2.kvd");
  EXPECT_EQ(records(), ShortRecords());
  EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(dir / "old.kvd")), RoadRecords());
}

TEST_F(LandXmlCommands, AFileThatCannotBeWrittenKeepsTheOpenOne) {
  open("old.kvd", ShortRecords());
  choose("road.xml");
  // The folder does not exist, so the write fails after the findings were shown. The list and the
  // file name must still be those of old.kvd.
  choose("no/such/folder/G1.kvd");
  dialog.onImportLandXml();
  EXPECT_EQ(f.toolkit.messages(), (std::vector<std::string>{ROAD_FINDINGS, "文件保存失败!"}));
  EXPECT_EQ(records(), ShortRecords());
  EXPECT_EQ(dialog.fileName, "old.kvd");
}

// Names that occur twice get a number in file order. The two emoji names are spelled with their
// code points, which keeps them apart, and the alignment without a name shows its position, here
// 5.
TEST_F(LandXmlCommands, AlignmentsOfOneNameAreListedApart) {
  // The u8 literals make the names UTF-8 whatever encoding ordinary literals have. Their element
  // type is char8_t in C++20, hence the casts.
  std::ofstream(dir / "same.xml", std::ios::binary) << LandXmlFile(
      AlignmentXml("R1", testing::ROAD_ELEMENTS) +
      AlignmentXml("R1", testing::SHORT_ELEMENTS, "1000") +
      AlignmentXml(reinterpret_cast<const char*>(u8"路线\U0001F600"), testing::SHORT_ELEMENTS) +
      AlignmentXml(reinterpret_cast<const char*>(u8"路线\U0001F642"), testing::SHORT_ELEMENTS) +
      AlignmentXml("", testing::SHORT_ELEMENTS));
  open("old.kvd", RoadRecords());
  std::vector<std::string> listed;
  f.toolkit.modalScripts.push_back([&listed](testing::FakeWindow& w, ui::DialogHandler& h) {
    listed = w.rows(ID_ALIGNMENT_LIST);
    // Row 1 is the second R1, which has the short elements. Had the choice been looked up by name,
    // the first R1 and its road records could have come back.
    w.selectRow(ID_ALIGNMENT_LIST, 1);
    h.onCommand(ID_ALIGNMENT_OK);
  });
  choose("same.xml");
  choose("R1.kvd");
  dialog.onImportLandXml();
  EXPECT_EQ(listed, (std::vector<std::string>{"R1#1", "R1#2", "路线<U+1F600>", "路线<U+1F642>",
                                              "(未命名5)"}));
  EXPECT_EQ(records(), ShortRecords());
}

// Each file fails at a different stage: an element that cannot be converted, a document without
// alignments, and a name that is never written to the folder.
TEST_F(LandXmlCommands, RefusedFilesChangeNothing) {
  open("old.kvd", ShortRecords());
  std::ofstream(dir / "cubic.xml", std::ios::binary) << LandXmlFile(
      AlignmentXml("G1",
                   "<Spiral length=\"10\" radiusStart=\"INF\" radiusEnd=\"100\" "
                   "spiType=\"cubic\"><Start>0 0</Start><End>10 0.2</End></Spiral>"));
  std::ofstream(dir / "empty.xml", std::ios::binary) << LandXmlFile("");
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"cubic.xml",
       "第1个几何元素(Spiral)的缓和曲线类型“cubic”不受支持，只能导入回旋线(clothoid)!"},
      {"empty.xml", "文件中没有线路(Alignment)!"},
      {"missing.xml", "无法读取文件!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    f.toolkit.shown.clear();
    choose(c.file);
    dialog.onImportLandXml();
    EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(records(), ShortRecords());
  }
}

TEST_F(LandXmlCommands, ExportWritesTheListAsOneAlignmentNamedAfterTheFile) {
  open("road.kvd", RoadRecords());
  // The export stamps the file with the toolkit's clock. Single digits are padded, so 9, 8 and 7
  // appear as 09:08:07.
  f.toolkit.clock = testing::LocalTime(2026, 12, 22, 9, 8, 7);
  choose("out.xml");
  dialog.onExportLandXml();
  // Request 0 belongs to open() above; request 1 is the save dialog of the export.
  ASSERT_EQ(f.toolkit.fileRequests.size(), 2u);
  EXPECT_FALSE(f.toolkit.fileRequests[1].open);
  EXPECT_EQ(f.toolkit.fileRequests[1].defaultName, "road.xml");
  EXPECT_TRUE(f.toolkit.shown.empty());
  const std::string written = testing::ReadFileBytes(dir / "out.xml");
  EXPECT_NE(written.find("date=\"2026-12-22\" time=\"09:08:07\""), std::string::npos);
  LandXmlDocument document;
  std::string error;
  ASSERT_TRUE(xml::ReadLandXml(written, document, error));
  ASSERT_EQ(document.alignments.size(), 1u);
  EXPECT_EQ(document.alignments[0].name, "road");
  // The round trip is compared as records, so the test does not depend on how the XML is laid out.
  EXPECT_EQ(ImportLandXmlAlignment(document, document.alignments[0]).records, RoadRecords());
  EXPECT_EQ(dialog.controlSaved, 1);
}

}  // namespace
}  // namespace kelvane
