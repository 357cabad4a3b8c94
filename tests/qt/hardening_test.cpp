// The control data group through the real widgets where Qt's own behaviour matters: a list
// view that moves its selection by itself, and a cancelled file dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::OnModal;

namespace fs = std::filesystem;

std::string G(const char* utf8) {
  return ui::qt::ToGbk(QString::fromUtf8(utf8));
}

template <typename T>
T* Find(QWidget* w, int id) {
  T* c = w->findChild<T*>(QString::number(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

const std::string HEADER_LINES =
    G("日  期： - 01 Jan 24 00:00:00 - \r\n") +
    G("里  程      线型      半径        X 坐 标     Y 坐 标     \r\n");
const std::string R1 = G("0           直线      ∞          1000        1000        ");
const std::string R2 = G("100         终点      ∞          1100        1000        ");

std::vector<std::string> ControlRows(QWidget* w) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = Find<QListView>(w, ID_CONTROL_LIST)->model();
  for (int i = 0; i < model->rowCount(); ++i)
    rows.push_back(ui::qt::ToGbk(model->index(i, 0).data().toString()));
  return rows;
}

void ClickRow(QWidget* w, int row) {
  QListView* view = Find<QListView>(w, ID_CONTROL_LIST);
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

/// Clicks 删除 as a user would, confirming the question if one comes.
void PressDelete(QWidget* w) {
  QAbstractButton* button = Find<QAbstractButton>(w, ID_DELETE);
  if (button->isEnabled()) AnswerMessage(QMessageBox::Yes, nullptr, w);
  QTest::mouseClick(button, Qt::LeftButton);
}

void OpenFile(QWidget* w, const fs::path& path) {
  OnModal<QFileDialog>(
      [path](QFileDialog* dialog) {
        testing::SelectFile(dialog, QString::fromStdString(path.string()));
        static_cast<QDialog*>(dialog)->accept();
      },
      w);
  QTest::mouseClick(Find<QAbstractButton>(w, ID_OPEN_CREATE), Qt::LeftButton);
}

/// Runs the main window with a two-record file in a folder of its own; `steps` act on it.
void WithTwoRecordFile(const std::function<void(QWidget*, const fs::path&)>& steps) {
  const testing::TempFolder temp;
  const fs::path file = temp / "a.kvd";
  std::ofstream(file, std::ios::binary) << HEADER_LINES + R1 + "\r\n" + R2 + "\r\n";
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    OpenFile(w, file);
    EXPECT_EQ(ControlRows(w), (std::vector<std::string>{CONTROL_HEADER, R1, R2}));
    steps(w, file);
    ran = true;
    dialog.controlSaved = 1;  // what the steps left is not to be saved on closing
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

// The view selects a neighbour of the deleted row without a notification: pressing 删除
// again must not delete it, and never the header.
TEST(QtControlList, RepeatedDeleteRemovesOnlyTheSelectedRecord) {
  WithTwoRecordFile([](QWidget* w, const fs::path& file) {
    ClickRow(w, 2);
    for (int press = 0; press < 3; ++press) PressDelete(w);
    EXPECT_EQ(ControlRows(w), (std::vector<std::string>{CONTROL_HEADER, R1}));
    EXPECT_TRUE(Find<QListView>(w, ID_CONTROL_LIST)->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(Find<QAbstractButton>(w, ID_DELETE)->isEnabled());
    QTest::mouseClick(Find<QAbstractButton>(w, ID_SAVE_CONTROL), Qt::LeftButton);
    const std::string saved = testing::ReadFileBytes(file);
    EXPECT_EQ(saved.substr(saved.size() > 60 ? saved.size() - 60 : 0), R1 + "\r\n");
    EXPECT_EQ(saved.size(), 94u + 60u);
  });
}

TEST(QtControlList, DeleteAfterACancelledOpenKeepsTheHeader) {
  WithTwoRecordFile([](QWidget* w, const fs::path&) {
    ClickRow(w, 1);
    OnModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); }, w);
    QTest::mouseClick(Find<QAbstractButton>(w, ID_OPEN_CREATE), Qt::LeftButton);
    for (int press = 0; press < 3; ++press) PressDelete(w);
    const std::vector<std::string> rows = ControlRows(w);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], CONTROL_HEADER);
    EXPECT_EQ(rows, (std::vector<std::string>{CONTROL_HEADER, R2}));
  });
}

// A number beyond the double range is refused; the command ends with the focus and the
// selection on that field and every entry as typed.
TEST(QtControlList, RefusedFieldKeepsFocusSelectionAndEntries) {
  WithTwoRecordFile([](QWidget* w, const fs::path& file) {
    QLineEdit* chainage = Find<QLineEdit>(w, ID_CHAINAGE);
    QLineEdit* interval = Find<QLineEdit>(w, ID_INTERVAL);
    chainage->setText(QStringLiteral("200"));
    interval->setText(QStringLiteral("1e309"));
    QString shown;
    AnswerMessage(QMessageBox::Ok, &shown, w);
    QTest::mouseClick(Find<QAbstractButton>(w, ID_ADD_MODIFY), Qt::LeftButton);
    EXPECT_EQ(shown, QString::fromUtf8("请输入一个数字。"));
    EXPECT_EQ(w->focusWidget(), interval);
    EXPECT_EQ(interval->selectedText(), QStringLiteral("1e309"));
    EXPECT_EQ(chainage->text(), QStringLiteral("200"));
    EXPECT_EQ(ControlRows(w), (std::vector<std::string>{CONTROL_HEADER, R1, R2}));
    EXPECT_EQ(testing::ReadFileBytes(file), HEADER_LINES + R1 + "\r\n" + R2 + "\r\n");
  });
}

}  // namespace
}  // namespace kelvane
