// The centre line sampled for the plan, foot points on it, and the plan data the main window
// keeps current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/CentreLine.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/Reverse.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/DesignAlignment.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "view/PlanData.hpp"

namespace kelvane {
namespace {

using testing::DesignCurve;
using testing::DesignRecords;

/// Distance of point (x, y) from the segment a-b.
double DistanceToChord(const CentreSample& a, const CentreSample& b, double x, double y) {
  // Projects the point onto the line through a and b. The parameter t is 0 at a and 1 at b, and
  // the clamp makes a point beyond an end measure to that end. The samples must differ, because
  // the squared length is the divisor.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// An arc of radius r strays from a chord c by about c * c / (8 * r), so the longest chord for an
// error e is sqrt(8 * r * e). The count is the length divided by that, rounded up: 101 m at 2 m a
// chord gives 51. An element gets at least one chord, even with length 0 or NAN.
TEST(CentreLine, ChordCountFollowsLengthAndCurvature) {
  struct Case {
    double length, radius, error;
    // The upper bound is one below MAX_ELEMENT_SAMPLES because n chords need n + 1 samples.
    std::size_t chords;
  } cases[] = {
      {100, 500, 0.001, 50},   // chord sqrt(8 * 500 * 0.001) = 2 m
      {100, 500, 0.004, 25},   // four times the error: twice the chord
      {101, 500, 0.001, 51},   // a part of a chord counts as one
      {100, 2000, 0.001, 25},  // four times the radius: twice the chord
      {100, INFINITE_RADIUS, 0.001, 1},
      {100, 0, 0.001, MAX_ELEMENT_SAMPLES - 1},  // a degenerate radius is bounded
      {1e9, 1, 1e-4, MAX_ELEMENT_SAMPLES - 1},
      {0, 500, 0.001, 1},
      {NAN, 500, 0.001, 1},
      {100, NAN, 0.001, MAX_ELEMENT_SAMPLES - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.length) + " " + ::testing::PrintToString(c.radius));
    EXPECT_EQ(ChordCount(c.length, c.radius, c.error), c.chords);
  }
}

TEST(CentreLine, NoChordStraysFurtherThanTheErrorFromTheComputedCurve) {
  // Both turn directions are run, so a wrong sign in the sampled curve shows up as well as a chord
  // that is too long.
  for (const int turn : {+1, -1})
    for (const double error : {0.001, 0.01, 0.2}) {
      SCOPED_TRACE(::testing::PrintToString(turn) + " " + ::testing::PrintToString(error));
      DesignCurve curve;
      curve.turn = turn;
      curve.radius = 60;  // a tight curve, so the bound is what limits the chords
      curve.transition = 40;
      const CentreLine line = SampleCentreLine(DesignRecords(curve), error);
      ASSERT_EQ(line.elements.size(), 5u);
      const int kinds[] = {Straight, Transition, Circular, Transition, Straight};
      for (std::size_t i = 0; i < line.elements.size(); ++i) {
        const CentreElement& e = line.elements[i];
        EXPECT_EQ(e.kind, kinds[i]);
        ASSERT_GE(e.samples.size(), 2u);
        // Compared exactly: the first and last samples must carry the chainages of the element
        // itself, not values reached by adding up steps.
        EXPECT_EQ(e.samples.front().chainage, e.k1);
        EXPECT_EQ(e.samples.back().chainage, e.k2);
        // The ends are the typed change points (rounded to the millimetre by the design).
        EXPECT_NEAR(e.samples.front().x, e.p1.x, 0.002);
        EXPECT_NEAR(e.samples.back().y, e.p2.y, 0.002);
        double worst = 0;
        for (std::size_t j = 0; j + 1 < e.samples.size(); ++j) {
          const CentreSample& a = e.samples[j];
          const CentreSample& b = e.samples[j + 1];
          // The curve is evaluated between two neighbouring samples. On an arc the gap to the
          // chord is widest near the middle; the quarter points cover transitions, where the
          // curvature changes along the chord.
          for (const double t : {0.25, 0.5, 0.75}) {
            const CentreSample m = e.at(a.chainage + t * (b.chainage - a.chainage));
            worst = std::max(worst, DistanceToChord(a, b, m.x, m.y));
          }
        }
        // The factor leaves a tenth of a percent of slack above the bound.
        EXPECT_LE(worst, error * 1.001);
        // Not needlessly dense either: a curve uses chords of at least half the bound's worth.
        if (e.kind != Straight) {
          // The gap grows with the square of the chord, so chords of half the allowed length still
          // stray a quarter of the error. For an error of 0.01 that is 0.0025, above the 0.002
          // asked for here. Straights are left out because their gap is zero.
          EXPECT_GT(worst, error * 0.2);
        }
      }
    }
}

TEST(CentreLine, ElementsFollowChainageOrderAndSkipWhatCannotBeDrawn) {
  std::vector<std::string> records = DesignRecords(DesignCurve{});
  // Rows out of order, a duplicate chainage and a transition between equal radii.
  std::swap(records[0], records[4]);
  records.push_back(records[5]);  // row 7 repeats the end point's chainage
  const CentreLine line = SampleCentreLine(records, 0.01);
  ASSERT_EQ(line.points.size(), 7u);
  // Rows count from 1 in the order of the list. The swap put the first point into row 5 and the
  // fifth into row 1, so chainage order starts 5, 2, 3, 4, 1. Rows 6 and 7 share a chainage and
  // keep their list order.
  const int rows[] = {5, 2, 3, 4, 1, 6, 7};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(line.points[i].row, rows[i]);
  EXPECT_EQ(line.points[2].lineType, "圆曲线");
  ASSERT_EQ(line.elements.size(), 5u);  // the zero-length element 6 -> 7 is left out
  EXPECT_EQ(line.elements[0].firstRow, 5);
  EXPECT_EQ(line.elements[0].secondRow, 2);
  EXPECT_EQ(line.elements[4].firstRow, 1);
  EXPECT_EQ(line.elements[4].secondRow, 6);

  // A transition from radius 500 to radius 500 has no change of curvature to spread over its
  // length.
  const std::vector<std::string> equalRadii = {
      ControlRecord::compose("0", "缓和曲线", "500", "0", "0"),
      ControlRecord::compose("100", "终点", "500", "100", "0")};
  const CentreLine broken = SampleCentreLine(equalRadii, 0.01);
  // Unlike an element of zero length, this one stays in the list but has no samples, so code that
  // walks the elements must allow for an empty sample list.
  ASSERT_EQ(broken.elements.size(), 1u);
  EXPECT_TRUE(broken.elements[0].samples.empty());
  EXPECT_TRUE(SampleCentreLine({}, 0.01).elements.empty());
}

// A coordinate line holds X and Y themselves, while a setting-out line holds an angle and a
// distance that must be turned back into a point from the station. The same stakes are written in
// both layouts and must come out at the same place.
TEST(PlanStake, ReadsBothResultLayouts) {
  const std::vector<std::string> records = DesignRecords(DesignCurve{});
  const CentreLine line = SampleCentreLine(records, 0.01);
  PlanStation station;
  station.station = PlanePoint(3000050.0, 500100.0);
  station.orientation = PlanePoint(3000400.0, 499900.0);
  for (const double k : {0.0, 250.0, 420.0, 899.0}) {
    SCOPED_TRACE(k);
    // Index of the element that contains k, with changes at 200, 300, 600 and 700. For 420 it is
    // 2, so the stake is computed from records 2 and 3.
    const std::size_t first = k < 200 ? 0 : k < 300 ? 1 : k < 600 ? 2 : k < 700 ? 3 : 4;
    const std::string coordinates = ComputeStakeLine(k, records[first], records[first + 1], 3.5,
                                                     PI * 0.5, Coordinates, {}, {}, "", "");
    PlanStake a{};
    ASSERT_TRUE(ReadPlanStake(coordinates, Coordinates, station, a));
    EXPECT_EQ(a.chainage, k);
    const CentreElement& e = line.elements[first];
    // The unrounded position, computed without going through text. The line holds rounded numbers,
    // so half a millimetre is the most the two may differ.
    const StakePosition exact =
        EvaluateSegment(e.kind, e.turnSign, e.k1, e.p1, e.r1, e.k2, e.p2, e.r2, k, 3.5, PI * 0.5);
    EXPECT_NEAR(a.x, exact.x, 0.0005);
    EXPECT_NEAR(a.y, exact.y, 0.0005);
    const std::string settingOut =
        ComputeStakeLine(k, records[first], records[first + 1], 3.5, PI * 0.5, SettingOut,
                         station.station, station.orientation, "A", "B");
    PlanStake b{};
    ASSERT_TRUE(ReadPlanStake(settingOut, SettingOut, station, b));
    // The angle's tenth of a second and the distance's millimetre bound the difference.
    EXPECT_NEAR(b.x, a.x, 0.003);
    EXPECT_NEAR(b.y, a.y, 0.003);
  }
  // Columns are read exactly as the "%lf" scan reads them, whatever stands there.
  for (const char* x : {"1234.567", "-0.000", "3456789.0125", "12.5e3", "  7.25", "abc", "1e999",
                        ".5", "-inf", "0.1000000000000000055511151231257827", "5."}) {
    SCOPED_TRACE(x);
    std::string line = "100.000";
    // Builds a line with x in both columns. resize pads a short value with spaces up to the next
    // column and cuts a long one there.
    line.resize(STAKE_X_OFFSET, ' ');
    line += x;
    line.resize(STAKE_Y_OFFSET, ' ');
    line += x;
    PlanStake read{};
    ASSERT_TRUE(ReadPlanStake(line, Coordinates, station, read));
    // The reader may look only at the width of its column, so the expected value is scanned from
    // the same number of characters.
    const double expected = ScanDouble(std::string(x).substr(0, STAKE_X_WIDTH));
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared on its own for the "-0.000"
    // case.
    EXPECT_EQ(std::signbit(read.x), std::signbit(expected));
    EXPECT_EQ(read.x, expected);
    EXPECT_EQ(read.y, ScanDouble(std::string(x).substr(0, STAKE_Y_WIDTH)));
  }
  PlanStake none{};
  // A line that does not begin with a chainage, such as the header or an empty line, is refused.
  EXPECT_FALSE(ReadPlanStake(COORDINATE_HEADER, Coordinates, station, none));
  EXPECT_FALSE(ReadPlanStake("", SettingOut, station, none));
  EXPECT_TRUE(ReadPlanStake("12.5", Coordinates, station, none));  // short: X and Y read as 0
  EXPECT_EQ(none.x, 0);
}

// The six design records go straight into the list as rows 1 to 6, below the header.
struct PlanWindow : testing::MainWindowFixture, ::testing::Test {
  StakeDialog dialog{toolkit};
  void SetUp() override {
    dialog.onInitDialog(window);
    for (const std::string& r : DesignRecords(DesignCurve{}))
      window.insertRow(ID_CONTROL_LIST, -1, r);
  }
  // Both ends of the range are included: 0 to 900 at an interval of 100 gives ten stakes. In
  // setting-out mode the command also asks for the station, so its answer must be queued before
  // this call.
  void compute(const char* start, const char* end, const char* interval) {
    window.type(ID_START, start);
    window.type(ID_END, end);
    window.type(ID_INTERVAL, interval);
    dialog.onCommand(ID_COMPUTE);
  }
};

TEST_F(PlanWindow, MenuOpensTheViewWithTheControlRecords) {
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  ASSERT_EQ(toolkit.planShows.size(), 1u);
  const PlanData& shown = toolkit.planShows[0];
  const std::vector<std::string> rows = window.rows(ID_CONTROL_LIST);
  // The plan gets the records without the header row of the list.
  EXPECT_EQ(shown.records, std::vector<std::string>(rows.begin() + 1, rows.end()));
  EXPECT_EQ(shown.records.size(), 6u);
  EXPECT_TRUE(shown.stakes.empty());
  EXPECT_TRUE(shown.stations.empty());
  EXPECT_TRUE(toolkit.shown.empty());
}

// Covers the three ways of reaching the view: a change of the lists, a selected row and findings
// set from outside.
TEST_F(PlanWindow, NothingIsPushedWhileTheViewIsClosed) {
  compute("0", "900", "50");
  window.selectRow(ID_CONTROL_LIST, 2);
  dialog.onCommand(ID_CONTROL_LIST);
  dialog.setPlanFindings({{2, "gap"}});
  EXPECT_TRUE(toolkit.planUpdates.empty());
  EXPECT_TRUE(toolkit.planCentres.empty());
}

TEST_F(PlanWindow, CommandsThatChangeTheListsUpdateTheOpenView) {
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  compute("0", "900", "50");
  // A run adds many rows but sends a single update, after the last one.
  ASSERT_EQ(toolkit.planUpdates.size(), 1u);
  // A reference into the recorded updates, so it is read before the next command records another.
  const PlanData& run = toolkit.planUpdates.back();
  const std::vector<std::string> rows = window.rows(ID_RESULT_LIST);
  ASSERT_EQ(run.stakes.size(), rows.size() - 1);
  EXPECT_EQ(run.resultMode, Coordinates);
  for (std::size_t i = 0; i < run.stakes.size(); ++i) {
    const std::string& line = rows[i + 1];
    EXPECT_EQ(run.stakes[i].chainage, 50.0 * static_cast<double>(i));
    // Exact comparison is possible because both sides scan the same columns of the same text.
    EXPECT_EQ(run.stakes[i].x, ScanDouble(line.substr(STAKE_X_OFFSET, STAKE_X_WIDTH)));
    EXPECT_EQ(run.stakes[i].y, ScanDouble(line.substr(STAKE_Y_OFFSET, STAKE_Y_WIDTH)));
  }

  window.type(ID_STAKE, "123.4");
  dialog.onCommand(ID_ADD_STAKE);
  EXPECT_EQ(toolkit.planUpdates.back().stakes.back().chainage, 123.4);

  window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onCommand(ID_SETTING_OUT_MODE);
  // The switch empties the result list, and the update carries the new mode at once, before any
  // run.
  EXPECT_TRUE(toolkit.planUpdates.back().stakes.empty());
  EXPECT_EQ(toolkit.planUpdates.back().resultMode, SettingOut);

  window.type(ID_CHAINAGE, "950");
  // Entry 3 is the end point type, the last of the four in the box.
  window.selectComboEntry(ID_LINE_TYPE, 3);
  window.type(ID_RADIUS, "∞");
  window.type(ID_X, "1");
  window.type(ID_Y, "2");
  window.type(ID_FILE_NAME, "a.kvd");
  dialog.onCommand(ID_ADD_MODIFY);
  EXPECT_EQ(toolkit.planUpdates.back().records.size(), 7u);
  EXPECT_EQ(toolkit.planUpdates.back().fileName, "a.kvd");

  // The count is taken first to show that setting findings sends exactly one update by itself,
  // without a command.
  const std::size_t before = toolkit.planUpdates.size();
  dialog.setPlanFindings({{3, "kink"}});
  ASSERT_EQ(toolkit.planUpdates.size(), before + 1);
  ASSERT_EQ(toolkit.planUpdates.back().findings.size(), 1u);
  EXPECT_EQ(toolkit.planUpdates.back().findings[0].row, 3);
  dialog.setPlanReversePoints({{"P1", 1.0, 2.0, true, 3.0, 4.0}});
  ASSERT_EQ(toolkit.planUpdates.back().reversePoints.size(), 1u);
  // Each setter replaces its own part of the plan data and leaves the other as it was.
  EXPECT_EQ(toolkit.planUpdates.back().findings.size(), 1u);  // kept

  // Row 7 is the record added at chainage 950, behind the six of the design. Selecting a row in
  // the fake does not notify the dialog, so the command is sent as well.
  window.selectRow(ID_CONTROL_LIST, 7);
  dialog.onCommand(ID_CONTROL_LIST);
  dialog.onCommand(ID_DELETE);
  EXPECT_EQ(toolkit.planUpdates.back().records.size(), 6u);

  // Opening another file shows its records.
  testing::TempFolder folder;
  const std::vector<std::string> records = DesignRecords(DesignCurve{});
  // The file gets the first three records only, so the count tells it apart from the six that were
  // in the list.
  ASSERT_TRUE(SaveFileReplacing(folder / "b.kvd",
                                ComposeControlFile(0, {records.begin(), records.begin() + 3})));
  toolkit.fileChoices.push_back({folder / "b.kvd", "b.kvd", 1});
  toolkit.answers.push_back(ui::IDNO);  // the changed control data is not saved
  dialog.onCommand(ID_OPEN_CREATE);
  EXPECT_EQ(toolkit.planUpdates.back().records.size(), 3u);
  EXPECT_EQ(toolkit.planUpdates.back().fileName, "b.kvd");
}

// Angle and distance mean nothing without the station they were measured from, so each stake keeps
// the index of the station of its own command, even when a later command uses another one.
TEST_F(PlanWindow, SettingOutStakesComeFromTheStationOfTheirCommand) {
  window.setChecked(ID_COORDINATES_MODE, false);
  window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onCommand(ID_SETTING_OUT_MODE);
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  // Queues the reply to the station dialog. Name and position change from call to call, while the
  // orientation point stays the same.
  auto station = [this](const char* name, const char* x, const char* y) {
    AnswerStation(toolkit, name, x, y, "O", "3000400", "499900");
  };
  station("S1", "3000050", "500100");
  compute("0", "900", "100");
  station("S2", "3000500", "500400");
  window.type(ID_STAKE, "650");
  dialog.onCommand(ID_ADD_STAKE);

  const PlanData& data = toolkit.planUpdates.back();
  ASSERT_EQ(data.stations.size(), 2u);
  EXPECT_EQ(data.stations[0].stationName, "S1");
  EXPECT_EQ(data.stations[1].stationName, "S2");
  EXPECT_EQ(data.stations[1].station.y, 500400.0);
  // Ten stakes from the run at every 100 m and the single one at 650.
  ASSERT_EQ(data.stakes.size(), 11u);
  const ReverseAlignment road(data.records);
  for (const PlanStake& s : data.stakes) {
    SCOPED_TRACE(s.chainage);
    // Index into data.stations: 1 is S2, given for the added stake, and 0 is S1, given for the
    // run.
    EXPECT_EQ(s.station, s.chainage == 650 ? 1 : 0);
    // Turned back from angle and distance, every stake lies on the road at its chainage.
    const ReverseResult foot = road.locate({s.x, s.y});
    EXPECT_NEAR(foot.distance, 0, 0.003);
    EXPECT_NEAR(foot.chainage, s.chainage, 0.003);
  }

  // A new run replaces the rows, and with them the second station.
  station("S3", "3000100", "500000");
  compute("0", "900", "300");
  ASSERT_EQ(toolkit.planUpdates.back().stations.size(), 1u);
  EXPECT_EQ(toolkit.planUpdates.back().stations[0].stationName, "S3");
  // Back in coordinate mode no station is drawn.
  window.setChecked(ID_SETTING_OUT_MODE, false);
  window.setChecked(ID_COORDINATES_MODE, true);
  dialog.onCommand(ID_COORDINATES_MODE);
  compute("0", "900", "300");
  EXPECT_TRUE(toolkit.planUpdates.back().stations.empty());
  // With no station to refer to, the index is -1.
  EXPECT_EQ(toolkit.planUpdates.back().stakes.front().station, -1);
}

TEST_F(PlanWindow, SelectingARowCentresTheViewOnIt) {
  dialog.onCommand(ui::MENU_PLAN_VIEW);
  compute("0", "900", "100");
  window.selectRow(ID_CONTROL_LIST, 3);
  dialog.onCommand(ID_CONTROL_LIST);
  ASSERT_EQ(toolkit.planCentres.size(), 1u);
  // The view must be centred on the point in the text of the selected record, read from its X and
  // Y fields.
  const ControlRecord::Fields f = ControlRecord::split(window.rowText(ID_CONTROL_LIST, 3));
  EXPECT_EQ(toolkit.planCentres[0].x, ScanDouble(f.x));
  EXPECT_EQ(toolkit.planCentres[0].y, ScanDouble(f.y));

  // Row 1 is chainage 0, so row 4 is the stake at 300. Its position comes from the columns of the
  // result line.
  window.selectRow(ID_RESULT_LIST, 4);
  dialog.onCommand(ID_RESULT_LIST);
  ASSERT_EQ(toolkit.planCentres.size(), 2u);
  const std::string line = window.rowText(ID_RESULT_LIST, 4);
  EXPECT_EQ(toolkit.planCentres[1].x, ScanDouble(line.substr(STAKE_X_OFFSET, STAKE_X_WIDTH)));
  EXPECT_EQ(toolkit.planCentres[1].y, ScanDouble(line.substr(STAKE_Y_OFFSET, STAKE_Y_WIDTH)));

  // The header rows centre nothing.
  window.selectRow(ID_RESULT_LIST, 0);
  dialog.onCommand(ID_RESULT_LIST);
  EXPECT_EQ(toolkit.planCentres.size(), 2u);
}

}  // namespace
}  // namespace kelvane
