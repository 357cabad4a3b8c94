// The two-way transfer between controls and members.
#include <gtest/gtest.h>

#include "tests/support/FakeToolkit.hpp"
#include "ui/DataExchange.hpp"

namespace kelvane::ui {
namespace {

// Checks Exchange between a fake dialog window and bound variables, in both directions. The tests
// tie control numbers to variables through bindings, fill one side, run the exchange and compare
// the other. Towards the members, one unreadable number stops the whole transfer and shows one
// message. Towards the window, combos and lists pick an entry by the beginning of its text.
TEST(DataExchange, FieldWithoutAFiniteNumberChangesNoMember) {
  testing::FakeToolkit toolkit;
  testing::FakeWindow window(*FindDialog(MAIN_DIALOG));
  double start = 1, end = 2, interval = 3;
  std::string chainage = "old";
  // The bad field stands second, so members bound both before and after it are watched; writing
  // each member as its field is read would change start.
  const std::vector<Binding> bindings = {BindNumber(1014, start), BindNumber(1015, end),
                                         BindText(1001, chainage), BindNumber(1016, interval)};
  // strtod accepts "inf", "nan" and "0x10", and 1e309 lies beyond the largest double, about
  // 1.8e308, so a successful conversion alone is not enough.
  for (const char* bad : {"abc", "", "1.5x", "inf", "nan", "0x10", " ", "1e309", "-1e999"}) {
    SCOPED_TRACE(bad);
    toolkit.shown.clear();
    start = 1, end = 2, interval = 3, chainage = "old";
    window.type(1014, " 12.5 ");
    window.type(1015, bad);
    window.type(1001, "100");
    window.type(1016, "7");
    EXPECT_FALSE(Exchange(toolkit, window, bindings, Direction::ToMembers));
    EXPECT_EQ(start, 1);  // before the field: unchanged as well
    EXPECT_EQ(end, 2);
    EXPECT_EQ(chainage, "old");
    EXPECT_EQ(interval, 3);
    ASSERT_EQ(toolkit.shown.size(), 1u);
    EXPECT_EQ(toolkit.shown[0].text, "请输入一个数字。");
    EXPECT_EQ(toolkit.shown[0].caption, "kelvane");
    EXPECT_EQ(toolkit.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(window.focus, 1015);
  }
  // Control 1014 still holds " 12.5 " from the last round, so this success also shows that blanks
  // around a number do no harm.
  window.type(1015, "-1e3");
  EXPECT_TRUE(Exchange(toolkit, window, bindings, Direction::ToMembers));
  EXPECT_EQ(end, -1000);
  EXPECT_EQ(chainage, "100");
  EXPECT_EQ(interval, 7);
}

TEST(DataExchange, IntegerFieldAsksForAnInteger) {
  testing::FakeToolkit toolkit;
  testing::FakeWindow window(*FindDialog(MAIN_DIALOG));
  int count = 5;
  // A valid number, but no integer: the field must refuse it rather than cut it to 2.
  window.setText(1010, "2.5");
  EXPECT_FALSE(Exchange(toolkit, window, {BindInteger(1010, count)}, Direction::ToMembers));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"请输入一个整数。"});
}

TEST(DataExchange, TowardsTheWindowCombosAndListsSelectByPrefix) {
  testing::FakeToolkit toolkit;
  testing::FakeWindow window(*FindDialog(MAIN_DIALOG));
  window.addComboEntry(1013, "∞");
  for (const char* t : {"终点", "直线", "圆曲线", "缓和曲线"}) window.addComboEntry(1002, t);
  window.insertRow(1006, -1, "header");
  window.insertRow(1006, -1, "100         直线");
  std::string radius, type, row;
  // The sum is stored as 0.30000000000000004, which 17 digits would show.
  double interval = 0.1 + 0.2;
  const std::vector<Binding> b = {BindText(1013, radius), BindText(1002, type),
                                  BindListSelection(1006, row), BindNumber(1016, interval)};
  Exchange(toolkit, window, b, Direction::ToWindow);
  EXPECT_EQ(window.text(1013), "∞");  // an empty text matches the first entry
  // 终点 was added first, so the order of adding does not decide which entry an empty text finds.
  EXPECT_EQ(window.text(1002), "缓和曲线");
  EXPECT_EQ(window.selectedRow(1006), 0);
  EXPECT_EQ(window.text(1016), "0.3");  // 15 significant digits

  radius = "-300", type = "直", row = "100 ";
  Exchange(toolkit, window, b, Direction::ToWindow);
  EXPECT_EQ(window.text(1013), "-300");  // no entry matches: the edit shows the text
  EXPECT_EQ(window.text(1002), "直线");
  EXPECT_EQ(window.selectedRow(1006), 1);

  type = "xyz", row = "nothing";
  Exchange(toolkit, window, b, Direction::ToWindow);
  EXPECT_EQ(window.text(1002), "直线");  // a list without typing keeps its selection
  EXPECT_EQ(window.selectedRow(1006), -1);
}

}  // namespace
}  // namespace kelvane::ui
