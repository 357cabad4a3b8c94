// The LandXML import through the real widgets, offscreen: the menu item, the file dialog,
// the list of alignments and the new control data file the records go into.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AlignmentDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "exchange/LandXml.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::OnModal;

// Literals here are UTF-8 while control records are GBK bytes, so Chinese fields are converted
// before records are composed.
std::string G(const char* utf8) {
  return ui::qt::ToGbk(QString::fromUtf8(utf8));
}

// Returns the rows as displayed, header included. The window must own a list view whose object
// name is the id.
QStringList Rows(QWidget* w, int id) {
  QStringList rows;
  const QAbstractItemModel* model = w->findChild<QListView*>(QString::number(id))->model();
  for (int i = 0; i < model->rowCount(); ++i) rows << model->index(i, 0).data().toString();
  return rows;
}

// Answers the next file dialog with `path`, choosing filter entry `filter` (0-based).
void ChooseFile(QWidget* main, const fs::path& path, std::function<void()> then = {},
                int filter = 0) {
  // This only arranges the answer; the caller must then click or trigger whatever opens the
  // dialog. The lambda copies its captures because it runs after ChooseFile has returned.
  OnModal<QFileDialog>(
      [path, then, filter](QFileDialog* dialog) {
        // An index past the last filter gives an empty string from value() instead of failing.
        dialog->selectNameFilter(dialog->nameFilters().value(filter));
        testing::SelectFile(dialog, QString::fromStdString(path.string()));
        // Runs before accept(), so then can arrange answers for dialogs that open as soon as this
        // one closes.
        if (then) then();
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
      },
      main);
}

// Three dialogs follow one another: source file, list of alignments, target file. Each answer is
// arranged from within the previous one, before the step that opens the next dialog.
TEST(QtLandXml, ImportChoosesTheAlignmentInItsDialog) {
  const testing::TempFolder temp;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the import reads it.
  std::ofstream(temp / "two.xml", std::ios::binary)
      << testing::LandXmlFile(testing::AlignmentXml("G1", testing::ROAD_ELEMENTS) +
                              testing::AlignmentXml("G2", testing::SHORT_ELEMENTS, "1000"));
  // The codec stays set beyond this test's objects, so it is reset to nullptr at the end to keep
  // other tests independent of it.
  SetLandXmlCodec(&xml::QtLandXmlCodec());
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool finished = false;
  OnModal<QDialog>([&](QDialog* w) {
    QAction* import = w->findChild<QAction*>(QStringLiteral("actionImportLandXml"));
    ASSERT_NE(import, nullptr);
    QStringList listed;
    QString proposed;
    ChooseFile(w, temp / "two.xml", [&] {
      OnModal<QDialog>(
          [&](QDialog* pick) {
            EXPECT_EQ(pick->windowTitle(), QString::fromUtf8("选择线路"));
            listed = Rows(pick, ID_ALIGNMENT_LIST);
            auto* view = pick->findChild<QListView*>(QString::number(ID_ALIGNMENT_LIST));
            // Row 1 is G2, whose start of 1000 shows up as the first chainage of the expected
            // records.
            view->setCurrentIndex(view->model()->index(1, 0));
            // The records go into a new file, named after the alignment.
            OnModal<QFileDialog>(
                [&](QFileDialog* save) {
                  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
                  EXPECT_EQ(save->nameFilters(), QStringList{QString::fromUtf8("控制数据文件 (*.kvd)")});
                  // This is the name field of Qt's own file dialog. If it is not found, proposed
                  // stays empty and the comparison with G2.kvd fails.
                  if (auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    proposed = name->text();
                  // Lower case on purpose differs from the proposed G2.kvd, so the later checks
                  // show that the chosen name is used and not the proposal.
                  testing::SelectFile(save, QString::fromStdString((temp / "g2.kvd").string()));
                  static_cast<QDialog*>(save)->accept();
                },
                w);
            QTest::mouseClick(pick->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
          },
          w);
    });
    import->trigger();
    // trigger() has returned, so all the nested dialogs are done and listed and proposed are
    // filled.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    EXPECT_EQ(proposed, QStringLiteral("G2.kvd"));
    // Chainage grows with the length of each straight: X from 100 to 130 takes 1000 to 1030, then
    // Y from 200 to 240 takes 1030 to 1070.
    const std::vector<std::string> records{
        ControlRecord::compose("1000.000", G("直线"), G("∞"), "100.000", "200.000"),
        ControlRecord::compose("1030.000", G("直线"), G("∞"), "130.000", "200.000"),
        ControlRecord::compose("1070.000", G("终点"), G("∞"), "130.000", "240.000"),
    };
    QStringList expected{testing::Screen(CONTROL_HEADER)};
    for (const std::string& r : records) expected << testing::Screen(r);
    EXPECT_EQ(Rows(w, ID_CONTROL_LIST), expected);
    EXPECT_EQ(w->findChild<QLineEdit*>(QString::number(ID_FILE_NAME))->text(),
              QStringLiteral("g2.kvd"));
    // Parsing yields the records alone, without the header row that the list shows.
    EXPECT_EQ(ParseControlFile(testing::ReadFileBytes(temp / "g2.kvd")), records);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("g2.kvd - 道路中/边桩计算"));

    // The new file holds the records: closing asks only whether to quit.
    QString quit;
    testing::AnswerMessage(QMessageBox::Yes, &quit, w);
    w->close();
    EXPECT_EQ(quit, QString::fromUtf8("确实要退出程序吗?"));
    // Stays false if the window refuses to close or an ASSERT ends the lambda early; the check
    // after runModal catches both.
    finished = !w->isVisible();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  SetLandXmlCodec(nullptr);
  EXPECT_TRUE(finished);
}

TEST(QtLandXml, ResultsAsADrawingThroughTheSaveDialog) {
  const testing::TempFolder temp;
  std::ofstream(temp / "road.kvd", std::ios::binary)
      << ComposeControlFile(0, {ControlRecord::compose("0", G("直线"), G("∞"), "1000", "2000"),
                                ControlRecord::compose("100", G("终点"), G("∞"), "1100", "2000")});
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool finished = false;
  OnModal<QDialog>([&](QDialog* w) {
    ChooseFile(w, temp / "road.kvd");
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_OPEN_CREATE)), Qt::LeftButton);
    auto* end = w->findChild<QLineEdit*>(QString::number(ID_END));
    // Only the end is entered; the spacing of 50 comes from what the dialog already holds.
    end->setText(QStringLiteral("100"));
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_COMPUTE)), Qt::LeftButton);
    ASSERT_EQ(Rows(w, ID_RESULT_LIST).size(), 4);  // header and stakes at 0, 50, 100
    // Named without extension: the dialog adds the tables' "txt", the drawing takes "dxf".
    ChooseFile(w, temp / "drawing", {}, 2);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_SAVE_RESULTS)), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(temp / "drawing.txt"));
    const std::string dxf = testing::ReadFileBytes(temp / "drawing.dxf");
    // The 17 characters are 5 for the first line with its line end, 9 for SECTION with its own,
    // and 3 for the start of the third line.
    EXPECT_EQ(dxf.substr(0, 17), "  0\r\nSECTION\r\n  2");
    // The axes swap in the drawing: group 10 takes Y and group 20 takes X. The stake at 50 has X
    // 1000 + 50 = 1050 and Y 2000, hence 2000 before 1050.
    EXPECT_NE(dxf.find("POINT\r\n  8\r\nSTAKES\r\n 10\r\n2000.000000\r\n 20\r\n1050.000000"),
              std::string::npos);
    testing::AnswerMessage(QMessageBox::Yes);
    w->close();
    finished = !w->isVisible();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace kelvane
