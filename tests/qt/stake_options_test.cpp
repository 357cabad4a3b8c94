// The stake commands' options on the real widgets: the station dialog's names, and the
// 桩号以K格式显示 and 含主点与终点 marks kept in the user's settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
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
using testing::Control;
using testing::OnModal;
using testing::RunMainWindow;
using testing::TypeText;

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

// The checkable menu items kept in the user's settings: a click reaches the window and the
// next run starts with the item as it was left.
TEST(QtMainWindow, MenuMarksAreKeptForTheNextRun) {
  const struct {
    const char* action;
    const char* key;
    bool StakeDialog::*flag;  ///< the window's state the item sets, if it has one
  } items[] = {{"actionStationNotation", "stations/notation", &StakeDialog::stationNotation},
               {"actionIncludeMainPoints", "stakes/includeMainPoints", nullptr}};
  QSettings settings(QStringLiteral("Kelvane"), QStringLiteral("kelvane"));
  ASSERT_TRUE(settings.fileName().contains(QStringLiteral("/kelvane-test-")))
      << settings.fileName().toStdString();
  for (const auto& c : items) {
    SCOPED_TRACE(c.action);
    const QString action = QString::fromLatin1(c.action);
    const QString key = QString::fromLatin1(c.key);
    settings.remove(key);
    settings.sync();
    RunMainWindow([&](QDialog* w, StakeDialog& dialog) {
      auto* item = w->findChild<QAction*>(action);
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->isCheckable());
      EXPECT_FALSE(item->isChecked());
      item->trigger();  // as a click in the menu
      EXPECT_TRUE(item->isChecked());
      if (c.flag) {
        EXPECT_TRUE(dialog.*c.flag);
      }
    });
    settings.sync();
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("1"));

    RunMainWindow([&](QDialog* w, StakeDialog& dialog) {
      auto* item = w->findChild<QAction*>(action);
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->isChecked());
      if (c.flag) {
        EXPECT_TRUE(dialog.*c.flag);
      }
      item->trigger();
      EXPECT_FALSE(item->isChecked());
      if (c.flag) {
        EXPECT_FALSE(dialog.*c.flag);
      }
    });
    settings.sync();
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("0"));
    settings.remove(key);
  }
}

}  // namespace
}  // namespace kelvane
