// 工具 → 桩号以K格式显示 on the real toolkit: a checkable action whose state reaches the window
// and is remembered with QSettings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QSettings>
#include <functional>

#include "app/StakeDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::OnModal;

// Runs the main window modally; `steps` acts on it and the window is then closed.
void RunMainWindow(const std::function<void(QDialog*, StakeDialog&)>& steps) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  OnModal<QDialog>([&](QDialog* w) {
    steps(w, dialog);
    dialog.controlSaved = dialog.resultsSaved = 1;
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
}

TEST(QtStationNotation, TheActionIsCheckableAndRemembered) {
  QSettings settings(QStringLiteral("Kelvane"), QStringLiteral("kelvane"));
  ASSERT_TRUE(settings.fileName().contains(QStringLiteral(".qttest")))
      << settings.fileName().toStdString();
  settings.remove(QStringLiteral("stations/notation"));
  settings.sync();
  RunMainWindow([](QDialog* w, StakeDialog& dialog) {
    auto* action = w->findChild<QAction*>(QStringLiteral("actionStationNotation"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(dialog.stationNotation);
  });
  RunMainWindow([](QDialog* w, StakeDialog& dialog) {
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("actionStationNotation"))->isChecked());
    EXPECT_TRUE(dialog.stationNotation);
  });
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("stations/notation")).toString(), QStringLiteral("1"));
  settings.remove(QStringLiteral("stations/notation"));
}

}  // namespace
}  // namespace kelvane
