// The real Qt widgets of the main window, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <clocale>
#include <cstdio>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ResultHeaders.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::Control;
using testing::OnModal;
using testing::Screen;
using testing::TypeText;

// Reads the model, not the painted view, so lines scrolled out of sight count as well. Row 0 is
// the header line, which is why the tests below expect a one-entry list when there are no results
// or records.
QStringList Rows(QWidget* dialog, int id) {
  QStringList rows;
  const QAbstractItemModel* model = Control<QListView>(dialog, id)->model();
  for (int i = 0; i < model->rowCount(); ++i) rows << model->index(i, 0).data().toString();
  return rows;
}

// Runs the main window modally; `steps` acts on it and must end with the window closed.
void RunMainWindow(const std::function<void(QWidget*)>& steps) {
  // Toolkit and dialog live on this stack frame and the lambda holds references to them; that
  // works because runModal returns only after the window has closed.
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool ran = false;
  // Registered before runModal, which blocks: nothing after that call could still act on the open
  // window.
  OnModal<QDialog>([&](QDialog* w) {
    // An ASSERT inside the steps returns from the steps alone, so the lines below still run and
    // still close the window.
    steps(w);
    ran = true;
    if (w->isVisible()) {  // a failed step must not leave the test waiting
      // The answer is queued before close(), because close() asks its question in a modal box and
      // does not return until that is answered.
      AnswerMessage(QMessageBox::Yes, nullptr, w);
      w->close();
    }
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

TEST(QtFonts, DialogFontKeepsDoubleByteCharactersTwiceAsWide) {
  const ui::DialogResource* main = ui::FindDialog(ui::MAIN_DIALOG);
  const QFont font = ui::qt::DialogFont(main->fontFace, main->pointSize);
  // QFontInfo tells which face was really matched; QFont::family() would only repeat the requested
  // name, even after a substitution.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("AR PL UMing CN"));
  const QFontMetrics metrics(font);
  const int ascii = metrics.horizontalAdvance(QLatin1Char('0'));
  // Each of these takes two bytes in GBK. Text padded with spaces to a byte width lines up in
  // columns only if such a character is exactly as wide as two ASCII ones, and ∞ is drawn narrower
  // in many faces.
  for (const char16_t* wide : {u"中", u"∞", u"，", u"缓", u"坐"}) {
    SCOPED_TRACE(QString::fromUtf16(wide).toStdString());
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf16(wide)), 2 * ascii);
  }
  for (const char* narrow : {"a", "W", " ", "-", "."})
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1String(narrow)), ascii) << narrow;
  const ui::qt::BaseUnits units = ui::qt::BaseUnitsOf(font);
  EXPECT_EQ(units.x, 6);
  EXPECT_EQ(units.y, 12);
}

TEST(QtMainWindow, StartsWithEveryControlInPlace) {
  RunMainWindow([](QWidget* w) {
    // The dialog area keeps its size below the menu bar.
    const auto* bar = w->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    // Fatal, since the height of the bar is read on the next line.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w->size(), QSize(701, 446 + bar->height()));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf16(u"道路中/边桩计算"));
    ASSERT_NE(w->focusWidget(), nullptr);
    // Controls carry their id in decimal as object name, so this is the control with id 1.
    EXPECT_EQ(w->focusWidget()->objectName(), QStringLiteral("1"));
    EXPECT_FALSE(Control<QPushButton>(w, ID_DELETE)->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(w, ID_SAVE_CONTROL)->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(w, ID_COMPUTE)->isEnabled());
    // One row is the header alone: both lists start without data.
    EXPECT_EQ(Rows(w, ID_RESULT_LIST), QStringList{Screen(COORDINATE_HEADER)});
    EXPECT_EQ(Rows(w, ID_CONTROL_LIST), QStringList{Screen(CONTROL_HEADER)});
    EXPECT_TRUE(Control<QRadioButton>(w, ID_COORDINATES_MODE)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(w, ID_INTERVAL)->text(), QStringLiteral("50"));
    EXPECT_EQ(Control<QLineEdit>(w, ID_DEFLECTION)->text(), QStringLiteral("90.0000"));
    EXPECT_EQ(Control<QLineEdit>(w, ID_START)->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QComboBox>(w, ID_LINE_TYPE)->currentText(), QString::fromUtf16(u"缓和曲线"));
    EXPECT_EQ(Control<QComboBox>(w, ID_RADIUS)->currentText(), QString::fromUtf16(u"∞"));
    QStringList types;
    for (int i = 0; i < Control<QComboBox>(w, ID_LINE_TYPE)->count(); ++i)
      types << Control<QComboBox>(w, ID_LINE_TYPE)->itemText(i);
    EXPECT_EQ(types, QString::fromUtf16(u"缓和曲线,圆曲线,直线,终点").split(QLatin1Char(',')));
    EXPECT_FALSE(w->windowIcon().isNull());
    // OnModal hands over a plain QDialog. The cast is unchecked and relies on the toolkit making
    // its resource dialogs as QtDialog.
    const auto* dialog = static_cast<ui::qt::QtDialog*>(w);
    const QList<QAction*> menu = dialog->windowMenu()->actions();
    ASSERT_FALSE(menu.isEmpty());
    // The about entry has to stay last; WindowMenuOpensTheAboutBox triggers it by that position.
    EXPECT_EQ(menu.last()->text(), QString::fromUtf16(u"关于 Kelvane(&A)..."));
  });
}

TEST(QtMainWindow, RadioButtonSwitchesTheHeader) {
  RunMainWindow([](QWidget* w) {
    auto* settingOut = Control<QRadioButton>(w, ID_SETTING_OUT_MODE);
    // A real click, because setChecked() would not emit clicked() and so would not exercise the
    // same path as a user.
    QTest::mouseClick(settingOut, Qt::LeftButton);
    EXPECT_TRUE(settingOut->isChecked());
    EXPECT_EQ(Rows(w, ID_RESULT_LIST), QStringList{Screen(SETTING_OUT_HEADER)});
    EXPECT_EQ(Control<QProgressBar>(w, ID_PROGRESS)->value(), 0);
    QTest::mouseClick(Control<QRadioButton>(w, ID_COORDINATES_MODE), Qt::LeftButton);
    EXPECT_EQ(Rows(w, ID_RESULT_LIST), QStringList{Screen(COORDINATE_HEADER)});
  });
}

TEST(QtMainWindow, EscAsksBeforeClosing) {
  RunMainWindow([](QWidget* w) {
    QString asked;
    // Queued first: keyClick returns only after the message box it opens has been answered, and by
    // then the asked text is filled in.
    AnswerMessage(QMessageBox::No, &asked, w);
    QTest::keyClick(Control<QLineEdit>(w, ID_START), Qt::Key_Escape);
    EXPECT_EQ(asked, QString::fromUtf16(u"确实要退出程序吗?"));
    EXPECT_TRUE(w->isVisible());  // No keeps the window

    AnswerMessage(QMessageBox::Yes, &asked, w);
    // With Yes the window is gone here, so the fallback close in RunMainWindow is skipped.
    w->close();  // the close box
    EXPECT_FALSE(w->isVisible());
  });
}

TEST(QtMainWindow, EnterInAFieldOrTheRadiusComboRunsOpenCreate) {
  RunMainWindow([](QWidget* w) {
    for (int id : {ID_CHAINAGE, ID_RADIUS}) {
      SCOPED_TRACE(id);
      // The keyboard input of an editable combo box goes to its inner line edit, so the keys are
      // sent there and not to the combo.
      QWidget* field = id == ID_RADIUS ? static_cast<QWidget*>(Control<QComboBox>(w, id)->lineEdit())
                                       : Control<QLineEdit>(w, id);
      if (id == ID_RADIUS) {
        Control<QComboBox>(w, id)->lineEdit()->clear();
        // The radius comes second in the loop, and this text stays in the field for the two checks
        // at the end of the test.
        TypeText(field, QStringLiteral("-300"));
      }
      field->setFocus();
      bool opened = false;
      OnModal<QFileDialog>(
          [&opened](QFileDialog* files) {
            // AnyFile lets the user name a file that does not exist yet, which one dialog for both
            // opening and creating needs.
            opened = files->acceptMode() == QFileDialog::AcceptOpen &&
                     files->fileMode() == QFileDialog::AnyFile;
            // Closing counts as cancel, so no file is opened and the next field starts from the
            // same state.
            files->close();
          },
          w);
      QTest::keyClick(field, Qt::Key_Return);
      EXPECT_TRUE(opened);
    }
    // On another push button Enter clicks that button instead.
    QString asked;
    AnswerMessage(QMessageBox::Ok, &asked, w);
    // Only the radius has been typed, so adding a record is refused with the message expected
    // below. That message shows that this button ran and not the open dialog.
    Control<QPushButton>(w, ID_ADD_MODIFY)->setFocus();
    QTest::keyClick(Control<QPushButton>(w, ID_ADD_MODIFY), Qt::Key_Return);
    EXPECT_EQ(asked, QString::fromUtf16(u"所有各项必须填写!"));
    // The typed radius is not added as an entry.
    EXPECT_EQ(Control<QComboBox>(w, ID_RADIUS)->count(), 1);
    EXPECT_EQ(Control<QComboBox>(w, ID_RADIUS)->currentText(), QStringLiteral("-300"));
  });
}

TEST(QtMainWindow, WindowMenuOpensTheAboutBox) {
  RunMainWindow([](QWidget* w) {
    QMenu* menu = static_cast<ui::qt::QtDialog*>(w)->windowMenu();
    // Shortcuts reach only the active window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
    // Hidden again so that the next visibility check can only be met by the right click.
    menu->hide();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(440, 20), w->mapToGlobal(QPoint(440, 20)));
    // Delivered straight to the window, so no child widget lying at that point can take the event
    // first.
    QApplication::sendEvent(w, &rightClick);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // Stays empty if no box opens, and the comparison at the end then fails.
    QString title;
    OnModal<QDialog>(
        [&title](QDialog* about) {
          title = about->windowTitle();
          QTest::mouseClick(Control<QPushButton>(about, 1), Qt::LeftButton);
        },
        w);
    menu->actions().last()->trigger();
    EXPECT_EQ(title, QString::fromUtf16(u"关于 Kelvane"));
  });
}

TEST(QtMainWindow, EntriesTakeAtMostTheirFieldWidthInGbkBytes) {
  RunMainWindow([](QWidget* w) {
    auto* chainage = Control<QLineEdit>(w, ID_CHAINAGE);
    TypeText(chainage, QStringLiteral("123456789012345"));
    // The field holds 12 bytes: of the 15 digits the last three are dropped.
    EXPECT_EQ(chainage->text(), QStringLiteral("123456789012"));
    auto* x = Control<QLineEdit>(w, ID_X);
    TypeText(x, QString::fromUtf16(u"坐标坐标坐标坐"));  // seven characters, 14 bytes
    // Six characters of two bytes fill the 12; the seventh would make 14 and is dropped whole,
    // never cut in half.
    EXPECT_EQ(x->text(), QString::fromUtf16(u"坐标坐标坐标"));
    auto* y = Control<QLineEdit>(w, ID_Y);
    TypeText(y, QString::fromUtf16(u"1😀2"));  // no GBK code: refused
    // Only the character itself is refused; the digit after it still goes in.
    EXPECT_EQ(y->text(), QStringLiteral("12"));
  });
}

TEST(QtLocale, NumbersAndTimesStayInTheCLocale) {
  // qt_main starts QApplication under a decimal-comma locale when the machine has one.
  char buffer[64];
  // printf and scanf follow the process-wide LC_NUMERIC, which QApplication sets from the
  // environment on Unix. Under a decimal comma this would give "1,500", and the sscanf below would
  // stop at the dot and read 1.
  std::snprintf(buffer, sizeof buffer, "%.3f", 1.5);
  EXPECT_STREQ(buffer, "1.500");
  double v = 0;
  std::sscanf("1.5", "%lf", &v);
  EXPECT_EQ(v, 1.5);
  // A null locale only queries the current setting and changes nothing.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), "C");
}

}  // namespace
}  // namespace kelvane
