// What the start-up sets up: the menu bar stays in the main window (no search for a desktop's
// global menu), and the application icon is decoded once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Application.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

TEST(QtStartup, TheMenuBarStaysInTheWindow) {
  // Set by SetUpApplication (the test main runs it), before any menu bar is made.
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  ui::qt::QtDialog widget(*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr);
  const auto* bar = widget.findChild<QMenuBar*>(QStringLiteral("menuBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isNativeMenuBar());
}

TEST(QtStartup, TheIconIsTheApplicationsOnce) {
  const QIcon icon = ui::qt::AppIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.cacheKey(), QApplication::windowIcon().cacheKey());
}

}  // namespace
}  // namespace kelvane
