// Test main for the Qt widget tests: one QApplication, offscreen, under a decimal-comma locale
// when the machine has one, so that the locale fix of the program is exercised.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>

#include "ui/qt/Application.hpp"

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::setlocale(LC_ALL, "C");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Settings the tests keep go to a folder of the tests, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kelvane::ui::qt::SetUpApplication(app);
  return RUN_ALL_TESTS();
}
