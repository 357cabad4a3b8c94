// The 交点法 dialog through the real widgets: from the 工具 menu, typing three points, the
// curve table, 关闭 with its save question.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/IntersectionDialog.hpp"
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

// The callback given to OnModal acts on the main window while runModal shows it. An ASSERT inside
// it leaves only the lambda, so ran tells the outer test whether the menu steps were reached and
// passed.
TEST(QtIntersectionDialog, MenuOpensItAndTypedPointsGiveTheCurveTable) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  QStringList points, table;
  QString question;
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    auto* action = w->findChild<QAction*>(QStringLiteral("actionIntersectionPoints"));
    ASSERT_NE(action, nullptr);
    // Set up before trigger(), which opens the dialog and comes back only once it has been closed.
    OnModal<QDialog>(
        [&](QDialog* jd) {
          EXPECT_EQ(jd->windowTitle(), QString::fromUtf16(u"交点法"));
          const auto field = [jd](int id) {
            return jd->findChild<QLineEdit*>(QString::number(id));
          };
          for (const auto& p : {QStringList{"QD", "0", "0", ""}, QStringList{"JD1", "500", "0", "300"},
                                QStringList{"ZD", "800", "300", ""}}) {
            // The ids of the four fields must be consecutive from ID_JD_NAME, in the order of the
            // strings in p.
            for (int i = 0; i < 4; ++i) {
              field(ID_JD_NAME + i)->clear();
              TypeText(field(ID_JD_NAME + i), p[i]);
            }
            QTest::mouseClick(jd->findChild<QPushButton*>(QString::number(ID_JD_ADD)),
                              Qt::LeftButton);
          }
          points = ListRows(jd, ID_JD_LIST);
          table = ListRows(jd, ID_JD_TABLE);
          // The answer must be waiting before the click, because closing with changed points
          // raises the question inside that click.
          AnswerMessage(QMessageBox::No, &question, jd);
          QTest::mouseClick(jd->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
        },
        w);
    action->trigger();
    ran = true;
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  ASSERT_TRUE(ran);
  // One row more than the three points typed.
  EXPECT_EQ(points.size(), 4);
  ASSERT_GE(table.size(), 6);
  // The leg from (0, 0) to (500, 0) puts JD1 at 500. The next leg runs (300, 300), 45 degrees off
  // the first and towards growing Y, which is a right turn with X pointing north.
  EXPECT_TRUE(table[2].startsWith(QString::fromUtf16(u"JD1       K0+500.000    右45°00′00.0″")))
      << table[2].toStdString();
  EXPECT_EQ(question, QString::fromUtf16(u"交点数据已经改变，需要保存吗?"));
  // Answering No skips the saving but leaves the three points in memory.
  EXPECT_EQ(dialog.intersection.table.points.size(), 3u);
}

}  // namespace
}  // namespace kelvane
