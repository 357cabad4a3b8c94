// The reverse dialog through the real widgets: F8 from the main window, typing, 反算, 关闭.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/ReverseDialog.hpp"
#include "app/StakeDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::ListRows;
using testing::OnModal;
using testing::TypeText;

// Fills the control list of the main window, opens the reverse dialog with F8, types one point and
// checks the row it gets and the point left in the main dialog's state. Two modal callbacks are
// nested: the outer one drives the main window and sets up the inner one before the key press that
// needs it.
TEST(QtReverseDialog, F8OpensItAndATypedPointGetsItsRow) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  QStringList rows;
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    auto* window = static_cast<ui::qt::QtDialog*>(w);
    // A straight due north, then a right-hand curve (texts as the control list holds them).
    for (const char16_t* r : {u"0           直线      ∞          1000        2000        ",
                              u"100         圆曲线    100         1100        2000        ",
                              u"150         终点      100         1147.943    2012.242    "})
      window->insertRow(ID_CONTROL_LIST, -1, ui::qt::ToGbk(QString::fromUtf16(r)));
    auto* action = w->findChild<QAction*>(QStringLiteral("actionReverse"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F8));
    OnModal<QDialog>(
        [&](QDialog* reverse) {
          EXPECT_EQ(reverse->windowTitle(), QString::fromUtf16(u"坐标反算"));
          TypeText(reverse->findChild<QLineEdit*>(QStringLiteral("1111")), QStringLiteral("1050"));
          TypeText(reverse->findChild<QLineEdit*>(QStringLiteral("1112")), QStringLiteral("2003"));
          QTest::mouseClick(reverse->findChild<QPushButton*>(QStringLiteral("1113")),
                            Qt::LeftButton);
          rows = ListRows(reverse, ID_REVERSE_LIST);
          QTest::mouseClick(reverse->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
        },
        w);
    // F8 is a window shortcut and fires only in the active window, so the key press waits for
    // activation.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F8);
    ran = true;
    // The answer is set up before close(), which asks its question in a modal box.
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  // A failed ASSERT inside the callback leaves only the callback, so this flag stops the test when
  // the key press was not reached.
  ASSERT_TRUE(ran);
  // The first element runs due north from X 1000, Y 2000 at chainage 0, so X 1050 gives chainage
  // 50.000 and Y 2003 lies 3.000 to the right, which counts as positive.
  EXPECT_EQ(
      rows,
      (QStringList{
          QString::fromUtf16(u"点名        X坐标         Y坐标         桩号        偏距      "),
          QStringLiteral("P1          1050.000      2003.000      50.000      3.000     ")}));
  ASSERT_EQ(dialog.reverse.points.size(), 1u);
}

}  // namespace
}  // namespace kelvane
