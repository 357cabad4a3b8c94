// A combo box keeps its entries in the order they come in unless its style sorts them.
#include <gtest/gtest.h>

#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/QtDialog.hpp"

namespace kelvane {
namespace {

TEST(QtCombo, EntriesAreSortedOnlyWhereTheStyleSaysSo) {
  testing::IdleHandler idle;
  // The profile dialog's curve type list is not sorted: P, C, U as given.
  ui::qt::QtDialog profile(*ui::FindDialog(ui::PROFILE_DIALOG), idle, nullptr);
  constexpr int TYPE_LIST = 1124;
  for (const char* e : {"P", "C", "U"}) profile.addComboEntry(TYPE_LIST, e);
  ASSERT_EQ(profile.comboCount(TYPE_LIST), 3);
  EXPECT_EQ(profile.comboEntry(TYPE_LIST, 0), "P");
  EXPECT_EQ(profile.comboEntry(TYPE_LIST, 2), "U");
  // The main window's line type list is sorted by its GBK bytes.
  ui::qt::QtDialog main(*ui::FindDialog(ui::MAIN_DIALOG), idle, nullptr);
  constexpr int LINE_TYPE = 1002;
  const int before = main.comboCount(LINE_TYPE);
  main.addComboEntry(LINE_TYPE, "b");
  main.addComboEntry(LINE_TYPE, "a");
  ASSERT_EQ(main.comboCount(LINE_TYPE), before + 2);
  EXPECT_EQ(main.comboEntry(LINE_TYPE, 0), "a");
  EXPECT_EQ(main.comboEntry(LINE_TYPE, 1), "b");
}

}  // namespace
}  // namespace kelvane
