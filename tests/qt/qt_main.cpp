// Test main for the Qt widget tests: one QApplication, offscreen, under a decimal-comma locale
// when the machine has one, so that the locale fix of the program is exercised.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>

#include "tests/support/TestFiles.hpp"
#include "ui/qt/Application.hpp"

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::setlocale(LC_ALL, "C");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Settings the tests keep go to a folder of this process, neither the user's nor one that
  // tests running at the same time (ctest -j) share.
  QStandardPaths::setTestModeEnabled(true);
  const kelvane::testing::TempFolder settings;
  const QString settingsPath = QString::fromStdString((settings / "settings").string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
  ::testing::InitGoogleTest(&argc, argv);
  int result;
  {
    QApplication app(argc, argv);
    kelvane::ui::qt::SetUpApplication(app);
    result = RUN_ALL_TESTS();
  }
  return result;
}
