/*
 * Drives the station dialog through a fake toolkit and checks which entries it accepts and what it
 * hands on. Each test builds its own toolkit and dialog, queues a script and runs the dialog
 * modally; the script types into the fake window and sends commands to the handler as a user
 * would. The tests then compare the run's result, the messages recorded by the toolkit and the
 * dialog's members. What holds only while the dialog is open, such as focus and the texts in the
 * fields, is checked inside the script.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/StationDialog.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

using testing::FakeToolkit;
using testing::FakeWindow;

// Brace initialisers in the tests rely on this order: station before orientation, and name, X, Y
// within each. Coordinates are texts, so a case can enter "x" or "1e309" as well as a number.
struct Entries {
  const char* stationName;
  const char* stationX;
  const char* stationY;
  const char* orientationName;
  const char* orientationX;
  const char* orientationY;
};

void TypeEntries(FakeWindow& w, const Entries& e) {
  w.type(ID_STATION_NAME, e.stationName);
  w.type(ID_STATION_X, e.stationX);
  w.type(ID_STATION_Y, e.stationY);
  w.type(ID_ORIENTATION_NAME, e.orientationName);
  w.type(ID_ORIENTATION_X, e.orientationX);
  w.type(ID_ORIENTATION_Y, e.orientationY);
}

// Runs the dialog with one script; returns the run's result.
int RunDialog(FakeToolkit& toolkit, StationDialog& dialog, FakeToolkit::Script script) {
  // The script has to be in the queue before runModal starts, because that call plays it and
  // returns only when the run is over.
  toolkit.modalScripts.push_back(std::move(script));
  return toolkit.runModal(ui::STATION_DIALOG, dialog);
}

TEST(StationDialog, OpensEmptyAndRefusesAnImmediateConfirm) {
  FakeToolkit toolkit;
  StationDialog dialog(toolkit);
  // Starts as true so that the check for false below also fails if the script never ran.
  bool ended = true;
  const int result = RunDialog(toolkit, dialog, [&](FakeWindow& w, ui::DialogHandler& h) {
    for (int id : {ID_STATION_NAME, ID_ORIENTATION_NAME}) EXPECT_EQ(w.text(id), "");
    for (int id : {ID_STATION_X, ID_STATION_Y, ID_ORIENTATION_X, ID_ORIENTATION_Y})
      EXPECT_EQ(w.text(id), "0");
    h.onCommand(ID_STATION_OK);  // two empty names are equal
    ended = w.ended;
  });
  EXPECT_FALSE(ended);
  // A script that returns with the dialog still open makes the run report IDCANCEL, so here this
  // result means "not accepted", not "closed by the user".
  EXPECT_EQ(result, ui::IDCANCEL);
  ASSERT_EQ(toolkit.shown.size(), 1u);
  EXPECT_EQ(toolkit.shown[0].text, "设站点与定向点不可相同!");
  EXPECT_EQ(toolkit.shown[0].caption, "温馨提示!");
  EXPECT_EQ(toolkit.shown[0].buttons, ui::Buttons::Ok);
  EXPECT_TRUE(toolkit.shown[0].owned);
}

TEST(StationDialog, AcceptsOnlyDifferentNamesAndDifferentPoints) {
  // The comparison of points is exact, without a tolerance: a difference of 1e-16 in X is enough
  // to be accepted. "-0" with "1e2" equals "0" with "100", because the values are compared after
  // conversion.
  struct Case {
    Entries entries;
    bool accepted;
  } cases[] = {
      {{"A", "0", "0", "B", "0", "0"}, false},                      // same point
      {{"A", "100", "0", "B", "100", "5"}, true},                   // equal X, different Y
      {{"A", "100", "5", "B", "200", "5"}, true},                   // different X, equal Y
      {{"A", "1", "2", "A", "3", "4"}, false},                      // same name
      {{"a", "1", "2", "A", "3", "4"}, true},                       // case counts
      {{"A ", "1", "2", "A", "3", "4"}, true},                      // a trailing space counts
      {{"A", "-0", "1e2", "B", "0", "100"}, false},                 // numbers compare, not texts
      {{"A", "0.1", "0", "B", "0.10000000000000001", "0"}, false},  // the same double
      {{"A", "0.1", "0", "B", "0.1000000000000001", "0"}, true},    // the next double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entries.stationName) + "/" + c.entries.orientationName + " " +
                 c.entries.stationX + "," + c.entries.stationY + " " + c.entries.orientationX +
                 "," + c.entries.orientationY);
    FakeToolkit toolkit;
    StationDialog dialog(toolkit);
    const int result = RunDialog(toolkit, dialog, [&](FakeWindow& w, ui::DialogHandler& h) {
      TypeEntries(w, c.entries);
      h.onCommand(ID_STATION_OK);
    });
    EXPECT_EQ(result, c.accepted ? ui::IDOK : ui::IDCANCEL);
    // A refusal shows exactly one message, even though nothing else closes the dialog afterwards.
    EXPECT_EQ(toolkit.messages().size(), c.accepted ? 0u : 1u);
  }
}

TEST(StationDialog, CorrectedEntriesAreHandedOn) {
  FakeToolkit toolkit;
  StationDialog dialog(toolkit);
  const int result = RunDialog(toolkit, dialog, [](FakeWindow& w, ui::DialogHandler& h) {
    // The points differ but the names are equal, so the first confirm is refused. Retyping just
    // the orientation name must then be enough for the second.
    TypeEntries(w, {"测站", "3456789.012", "501234.5", "测站", "3456800", "501300"});
    h.onCommand(ID_STATION_OK);
    EXPECT_FALSE(w.ended);
    EXPECT_EQ(w.text(ID_STATION_X), "3456789.012");  // entries stay as typed
    w.type(ID_ORIENTATION_NAME, "后视");
    h.onCommand(ID_STATION_OK);
  });
  EXPECT_EQ(result, ui::IDOK);
  // The single message comes from the first confirm; the accepted one adds none.
  EXPECT_EQ(toolkit.messages().size(), 1u);
  EXPECT_EQ(dialog.stationName, "测站");
  EXPECT_EQ(dialog.orientationName, "后视");
  EXPECT_EQ(dialog.station().x, 3456789.012);
  EXPECT_EQ(dialog.station().y, 501234.5);
  EXPECT_EQ(dialog.orientation().x, 3456800.0);
  EXPECT_EQ(dialog.orientation().y, 501300.0);
}

// A bad number stops the transfer before any member changes.
TEST(StationDialog, FieldWithoutNumberStopsTheTransferAndComparesNothing) {
  FakeToolkit toolkit;
  StationDialog dialog(toolkit);
  const int result = RunDialog(toolkit, dialog, [](FakeWindow& w, ui::DialogHandler& h) {
    // Only the last entry is bad. The other five would convert, yet their members must keep their
    // initial values.
    TypeEntries(w, {"S", "1", "2", "O", "3", "x"});
    h.onCommand(ID_STATION_OK);
    EXPECT_FALSE(w.ended);
    EXPECT_EQ(w.focus, ID_ORIENTATION_Y);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  ASSERT_EQ(toolkit.shown.size(), 1u);
  // The one message must be about the number; the equality check may not run on entries that were
  // not transferred.
  EXPECT_NE(toolkit.shown[0].text, "设站点与定向点不可相同!");
  EXPECT_EQ(dialog.orientationName, "");
  EXPECT_EQ(dialog.orientationX, 0.0);
  EXPECT_EQ(dialog.stationName, "");
  EXPECT_EQ(dialog.stationX, 0.0);
}

// A value beyond the double range is refused as "abc" is, in every coordinate field.
TEST(StationDialog, NumberBeyondTheDoubleRangeIsRefused) {
  const struct {
    int id;
    // Pairs each control with the member it fills, so one loop can check both the focus and the
    // transferred value.
    double StationDialog::*member;
  } fields[] = {{ID_ORIENTATION_X, &StationDialog::orientationX},
                {ID_ORIENTATION_Y, &StationDialog::orientationY},
                {ID_STATION_X, &StationDialog::stationX},
                {ID_STATION_Y, &StationDialog::stationY}};
  // The largest double is about 1.8e308, so both texts overflow, one to each side. With four
  // fields this gives eight runs.
  for (const char* huge : {"1e309", "-2e400"})
    for (const auto& field : fields) {
      SCOPED_TRACE(std::string(huge) + " in " + std::to_string(field.id));
      FakeToolkit toolkit;
      StationDialog dialog(toolkit);
      const int result = RunDialog(toolkit, dialog, [&](FakeWindow& w, ui::DialogHandler& h) {
        TypeEntries(w, {"S", "1", "2", "O", "3", "4"});
        w.type(field.id, huge);
        h.onCommand(ID_STATION_OK);
        EXPECT_FALSE(w.ended);
        EXPECT_EQ(w.focus, field.id);
        // 5 occurs nowhere in the base entries, so the points still differ whichever field it
        // replaces, for example (5, 2) against (3, 4).
        w.type(field.id, "5");
        h.onCommand(ID_STATION_OK);
      });
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_EQ(toolkit.messages(), std::vector<std::string>{"请输入一个数字。"});
      EXPECT_EQ(dialog.*field.member, 5.0);
    }
}

TEST(StationDialog, NamesHoldTenBytes) {
  FakeToolkit toolkit;
  StationDialog dialog(toolkit);
  const int result = RunDialog(toolkit, dialog, [](FakeWindow& w, ui::DialogHandler& h) {
    // The limit counts bytes, not characters: five Chinese characters at two bytes each in GBK
    // fill it just as ten letters do.
    TypeEntries(w, {"五个汉字名", "0", "0", "ABCDEFGHIJ", "1", "0"});
    h.onCommand(ID_STATION_OK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dialog.stationName, "五个汉字名");
  EXPECT_EQ(dialog.orientationName, "ABCDEFGHIJ");

  // An eleventh byte that reached the field anyway is refused by the transfer.
  FakeToolkit again;
  StationDialog second(again);
  RunDialog(again, second, [](FakeWindow& w, ui::DialogHandler& h) {
    TypeEntries(w, {"S", "0", "0", "O", "1", "0"});
    // setText places the eleven bytes in the field directly, so the length check of the transfer
    // itself is what gets tested.
    w.setText(ID_STATION_NAME, "ABCDEFGHIJK");
    h.onCommand(ID_STATION_OK);
    EXPECT_FALSE(w.ended);
    EXPECT_EQ(w.focus, ID_STATION_NAME);
  });
  EXPECT_EQ(again.messages().size(), 1u);
  EXPECT_EQ(second.stationName, "");
}

TEST(StationDialog, QuitEscAndCloseCancelWithoutTransfer) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, which lets them convert to this plain function pointer.
    void (*act)(ui::DialogHandler&);
  } cases[] = {
      {"quit button", [](ui::DialogHandler& h) { h.onCommand(ID_STATION_QUIT); }},
      {"Esc", [](ui::DialogHandler& h) { h.onCancel(); }},
      {"close box", [](ui::DialogHandler& h) { h.onClose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeToolkit toolkit;
    StationDialog dialog(toolkit);
    bool ended = false;
    const int result = RunDialog(toolkit, dialog, [&](FakeWindow& w, ui::DialogHandler& h) {
      TypeEntries(w, {"S", "abc", "0", "S", "0", "0"});  // invalid in two ways
      c.act(h);
      // Needed beside the result: a script that merely runs out also gives IDCANCEL, and only this
      // flag shows that the action itself closed the dialog.
      ended = w.ended;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, ui::IDCANCEL);
    // No message means that neither the number check nor the name check ran.
    EXPECT_TRUE(toolkit.shown.empty());
    EXPECT_EQ(dialog.stationName, "");
  }
}

}  // namespace
}  // namespace kelvane
