// The check dialog through the real widgets: F7 opens it, a clicked finding selects its
// record in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/CheckDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::Control;
using testing::OnModal;

// ControlRecord::compose and the window's rows take GBK bytes, so the UTF-16 literals pass through
// here first.
std::string Gbk(const char16_t* text) {
  return ui::qt::ToGbk(QString::fromUtf16(text));
}

TEST(QtCheckDialog, F7OpensTheCheckAndAFindingSelectsItsRecord) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    auto* window = static_cast<ui::qt::QtDialog*>(w);
    const std::string line = Gbk(u"直线"), end = Gbk(u"终点"), infinite = Gbk(u"∞");
    window->insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose("0", line, infinite, "0", "0"));
    // Chainage 0 to 100 is 100 m long, but X runs from 0 to 100.02: that makes the 0.0200m of the
    // first finding. From 100 to 200 both grow by 100, so record 2 brings none.
    window->insertRow(ID_CONTROL_LIST, -1,
                      ControlRecord::compose("100", line, infinite, "100.02", "0"));
    window->insertRow(ID_CONTROL_LIST, -1,
                      ControlRecord::compose("200", end, infinite, "200.02", "0"));
    // A straight with radius 600 instead of ∞ gives the second finding. It is the fourth record
    // and lands on row 4, as row 0 of the list is taken.
    window->insertRow(ID_CONTROL_LIST, -1,
                      ControlRecord::compose("150", line, "600", "150.02", "0"));

    // The 工具 menu stands between 文件 and 帮助.
    const QList<QAction*> menus = w->findChild<QMenuBar*>(QStringLiteral("menuBar"))->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[1]->text(), QString::fromUtf16(u"工具(&T)"));
    auto* action = w->findChild<QAction*>(QStringLiteral("actionCheckAlignment"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F7));

    QStringList findings;
    QString title;
    // Set up before F7 is pressed: the key press comes back only after the check dialog has
    // closed. Passing w keeps the step from taking the main window, itself a QDialog, for the
    // check dialog.
    OnModal<QDialog>(
        [&](QDialog* check) {
          title = check->windowTitle();
          auto* list = Control<QListView>(check, ID_FINDING_LIST);
          for (int i = 0; i < list->model()->rowCount(); ++i)
            findings << list->model()->index(i, 0).data().toString();
          // A click on the second finding (row 4, the straight with a radius).
          const QRect place = list->visualRect(list->model()->index(1, 0));
          // visualRect is in viewport coordinates, so the click goes to the viewport. The main
          // window has followed by the time the click returns, while the check dialog is still
          // open.
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
          EXPECT_EQ(Control<QListView>(w, ID_CONTROL_LIST)->currentIndex().row(), 4);
          EXPECT_EQ(Control<QLineEdit>(w, ID_CHAINAGE)->text(), QStringLiteral("150"));
          EXPECT_EQ(Control<QLineEdit>(w, ID_X)->text(), QStringLiteral("150.02"));
          QTest::mouseClick(Control<QPushButton>(check, ID_CHECK_CLOSE), Qt::LeftButton);
        },
        w);
    // A window's shortcuts fire only while it is active, so F7 has to wait for the activation.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F7);
    EXPECT_EQ(title, QString::fromUtf16(u"线形检查"));
    EXPECT_EQ(findings,
              (QStringList{QString::fromUtf16(u"1     0           端点偏离  0.0200m     0.0050m"),
                           QString::fromUtf16(u"4     150         半径错误")}));
    ran = true;
    // Closing asks a question in a nested event loop, so the answer has to be waiting before
    // close() is called.
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kelvane
