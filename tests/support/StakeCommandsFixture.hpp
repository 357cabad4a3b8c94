#pragma once
// The main window on the test toolkit with a control table and range fields typed in, for the
// tests of the stake commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlRecord.hpp"
#include "tests/support/FakeToolkit.hpp"

namespace kelvane {

using testing::FakeWindow;
using testing::MainWindowFixture;

// The user confirms a station and an orientation point in the next station dialog.
inline void AnswerStation(testing::FakeToolkit& toolkit, const char* name, const char* x,
                          const char* y, const char* oName, const char* ox, const char* oy) {
  toolkit.modalScripts.push_back([=](FakeWindow& w, ui::DialogHandler& h) {
    w.type(ID_STATION_NAME, name);
    w.type(ID_STATION_X, x);
    w.type(ID_STATION_Y, y);
    w.type(ID_ORIENTATION_NAME, oName);
    w.type(ID_ORIENTATION_X, ox);
    w.type(ID_ORIENTATION_Y, oy);
    h.onCommand(ID_STATION_OK);
  });
}

// The main window with a control table and range fields typed in.
class StakeCommands : public ::testing::Test {
 protected:
  StakeCommands() { dialog.onInitDialog(f.window); }

  void addRecord(const char* chainage, const char* type, const char* radius, const char* x,
                 const char* y) {
    f.window.insertRow(ID_CONTROL_LIST, -1, ControlRecord::compose(chainage, type, radius, x, y));
  }
  // A straight heading east from (1000, 1000), chainage 0 to 2000.
  void addEastStraight() {
    addRecord("0", "直线", "∞", "1000", "1000");
    addRecord("2000", "终点", "∞", "1000", "3000");
  }
  void range(const char* start, const char* end, const char* interval) {
    f.window.type(ID_START, start);
    f.window.type(ID_END, end);
    f.window.type(ID_INTERVAL, interval);
  }
  void clickSettingOut() {
    f.window.setChecked(ID_COORDINATES_MODE, false);
    f.window.setChecked(ID_SETTING_OUT_MODE, true);
    dialog.onCommand(ID_SETTING_OUT_MODE);
  }
  // The user confirms a station and an orientation point in the next station dialog.
  void answerStation(const char* name, const char* x, const char* y, const char* oName,
                     const char* ox, const char* oy) {
    AnswerStation(f.toolkit, name, x, y, oName, ox, oy);
  }
  std::vector<std::string> results() const { return f.window.rows(ID_RESULT_LIST); }
  // The chainage column of every result line.
  std::vector<std::string> chainages() const {
    std::vector<std::string> out;
    const std::vector<std::string> rows = results();
    for (std::size_t i = 1; i < rows.size(); ++i) out.push_back(rows[i].substr(0, 12));
    return out;
  }

  MainWindowFixture f;
  StakeDialog dialog{f.toolkit};
};

}  // namespace kelvane
