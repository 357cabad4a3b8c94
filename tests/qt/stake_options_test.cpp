// The stake commands' options on the real widgets: the station dialog's names and the
// 含主点与终点 mark kept in the user's settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <functional>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::OnModal;
using testing::TypeText;

template <typename T>
T* Control(QWidget* dialog, int id) {
  T* w = dialog->findChild<T*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// A name put into the field at once, as a paste or an input method does, stays there in full;
// confirming refuses it with the program's message and keeps the dialog open.
TEST(QtStationDialog, OverlongNameIsRefusedWithAMessage) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StationDialog dialog(toolkit);
  QString said;
  bool stayed = false;
  OnModal<QDialog>([&](QDialog* w) {
    auto* name = Control<QLineEdit>(w, ID_STATION_NAME);
    name->insert(QString::fromUtf16(u"一二三四五六"));  // 12 GBK bytes
    EXPECT_EQ(name->text(), QString::fromUtf16(u"一二三四五六"));
    TypeText(Control<QLineEdit>(w, ID_STATION_X), QStringLiteral("100"));
    TypeText(Control<QLineEdit>(w, ID_ORIENTATION_NAME), QStringLiteral("ABCDEFGHIJK"));
    AnswerMessage(QMessageBox::Ok, &said, w);
    Control<QPushButton>(w, ID_STATION_OK)->click();
    EXPECT_EQ(said, QString::fromUtf16(u"输入内容过长!"));  // the orientation name comes first
    stayed = w->isVisible();
    Control<QLineEdit>(w, ID_ORIENTATION_NAME)->setText(QStringLiteral("ABCDEFGHIJ"));
    said.clear();
    AnswerMessage(QMessageBox::Ok, &said, w);
    Control<QPushButton>(w, ID_STATION_OK)->click();
    EXPECT_EQ(said, QString::fromUtf16(u"输入内容过长!"));
    EXPECT_EQ(w->focusWidget(), name);
    EXPECT_EQ(name->selectedText(), name->text());
    name->setText(QString::fromUtf16(u"一二三四五"));
    Control<QPushButton>(w, ID_STATION_OK)->click();
  });
  EXPECT_EQ(toolkit.runModal(ui::STATION_DIALOG, dialog), ui::IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialog.stationName, ui::qt::ToGbk(QString::fromUtf16(u"一二三四五")));
  EXPECT_EQ(dialog.orientationName, "ABCDEFGHIJ");
}

// Runs the main window modally; `steps` acts on it, and the window is closed after them.
void RunMainWindow(const std::function<void(QWidget*)>& steps) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  OnModal<QDialog>([&](QDialog* w) {
    steps(w);
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
}

TEST(QtMainWindow, IncludeMainPointsMarkIsKeptForTheNextRun) {
  QSettings settings(QStringLiteral("Kelvane"), QStringLiteral("kelvane"));
  ASSERT_TRUE(settings.fileName().contains(QStringLiteral(".qttest")))
      << settings.fileName().toStdString();
  settings.remove(QStringLiteral("stakes/includeMainPoints"));
  settings.sync();

  RunMainWindow([](QWidget* w) {
    auto* item = w->findChild<QAction*>(QStringLiteral("actionIncludeMainPoints"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();  // as a click in the menu
    EXPECT_TRUE(item->isChecked());
  });
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("stakes/includeMainPoints")).toString(),
            QStringLiteral("1"));

  RunMainWindow([](QWidget* w) {
    auto* item = w->findChild<QAction*>(QStringLiteral("actionIncludeMainPoints"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
  });
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("stakes/includeMainPoints")).toString(),
            QStringLiteral("0"));
  settings.remove(QStringLiteral("stakes/includeMainPoints"));
}

}  // namespace
}  // namespace kelvane
