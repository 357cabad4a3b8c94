// The main window's stations: the 桩号以K格式显示 setting, and NAME.kvb beside NAME.kvd.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CheckDialog.hpp"
#include "control/ControlFile.hpp"
#include "exchange/PointList.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ReverseTable.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "view/ProfileDrawing.hpp"

namespace kelvane {
namespace {

// Adds to the base fixture's window and dialog a temporary folder holding a road and, if wanted,
// its equation file. Expected coordinates follow from the road: X stays 1000 and Y is 1000 plus
// the length.
class StationWindow : public StakeCommands {
 protected:
  void toggleNotation(bool on) {
    // The mark is set first so that the command finds the menu item in its new state.
    f.window.setChecked(ui::MENU_STATION_NOTATION, on);
    dialog.onCommand(ui::MENU_STATION_NOTATION);
  }
  // A straight heading east from (1000, 1000), length 0 to 2000, with `equations` beside it.
  void openRoad(const std::string& equations) {
    const std::vector<std::string> records{
        ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("2000", "终点", "∞", "1000", "3000")};
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the dialog opens it.
    std::ofstream(folder / "road.kvd", std::ios::binary) << ComposeControlFile(0, records);
    // Empty text writes no file but does not delete one left by an earlier call; a test that goes
    // from equations to none has to remove it itself.
    if (!equations.empty()) std::ofstream(folder / "road.kvb", std::ios::binary) << equations;
    // The answer to the file dialog must be waiting before the open command asks for it.
    f.toolkit.fileChoices.push_back({folder / "road.kvd", "road.kvd", 1});
    dialog.onOpenCreate();
  }
  // Row 0 is the heading and is skipped. Cutting at the first blank works because the labels
  // contain none.
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    const std::vector<std::string> rows = results();
    for (std::size_t i = 1; i < rows.size(); ++i)
      out.push_back(rows[i].substr(0, rows[i].find(' ')));
    return out;
  }
  testing::TempFolder folder;
};

TEST_F(StationWindow, NotationIsASettingRememberedBetweenRuns) {
  addEastStraight();
  range("995", "1005", "5");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> plain = results();
  EXPECT_EQ(plain[1].substr(0, 26), "995.000     1000.000      ");
  EXPECT_TRUE(f.toolkit.settings.count(STATION_NOTATION_SETTING) == 0);  // unchecked and untouched: nothing remembered

  toggleNotation(true);
  EXPECT_EQ(f.toolkit.settings.at(STATION_NOTATION_SETTING), "1");
  dialog.onCommand(ID_COMPUTE);
  // The texts keep their padding: the label column stays 12 wide, so the columns behind it do not
  // move.
  EXPECT_EQ(chainages(),
            (std::vector<std::string>{"K0+995.000  ", "K1+000.000  ", "K1+005.000  "}));
  // The other columns stay where they were.
  for (std::size_t i = 1; i < plain.size(); ++i)
    EXPECT_EQ(results()[i].substr(12), plain[i].substr(12));

  // A new window starts with the remembered setting.
  StakeDialog again{f.toolkit};
  FakeWindow window{*ui::FindDialog(ui::MAIN_DIALOG)};
  again.onInitDialog(window);
  EXPECT_TRUE(window.isChecked(ui::MENU_STATION_NOTATION));
  EXPECT_TRUE(again.stationNotation);

  toggleNotation(false);
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(results(), plain);
}

TEST_F(StationWindow, TypedStationsAndTheRunAlongAnEquation) {
  // A long chain of 20 m at length 1000: K1+000 = K0+980.
  openRoad("断前桩号,断后桩号\r\nK1+000,K0+980\r\n");
  ASSERT_EQ(dialog.equations.size(), 1u);
  // From length 990 to 1000 + (1000 - 980) = 1020, so steps of 5 give seven stakes.
  range("K0+990#1", "K1+000#2", "5");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_TRUE(f.toolkit.messages().empty());
  EXPECT_EQ(labels(), (std::vector<std::string>{"K0+990.000#1", "K0+995.000#1",
                                                "K1+000.000=K0+980.000", "K0+985.000#2",
                                                "K0+990.000#2", "K0+995.000#2", "K1+000.000#2"}));
  const std::vector<std::string> rows = results();
  // The stake on the equation lies at length 1000; the last at 1020.
  const CoordinateRowNumbers on = ReadCoordinateRow(rows[3]);
  EXPECT_EQ(on.x, 1000.0);
  EXPECT_EQ(on.y, 2000.0);
  EXPECT_EQ(ReadCoordinateRow(rows[7]).y, 2020.0);
  std::string cad;
  AppendResultExportLine(cad, ResultLayout::Cad, rows[3]);
  EXPECT_EQ(cad, "1000.000,2000.000\r\n");
  // The point exports keep the labels and place the stakes on the road.
  const std::vector<std::string> lines(rows.begin() + 1, rows.end());
  // The equations are passed along because the labels alone do not give lengths: the last label,
  // K1+000.000#2, has to become 1020. Without the heading, the stake on the equation has index 2.
  const std::vector<ResultPoint> points = ResultPoints(lines, &dialog.equations);
  EXPECT_EQ(points[2].label, "K1+000.000=K0+980.000");
  EXPECT_EQ(points[2].chainage, 1000.0);
  EXPECT_EQ(points[6].chainage, 1020.0);
  const std::string list = PointListFromResults(lines);
  EXPECT_EQ(list.substr(0, list.find("\r\n")), "K0+990.000#1,,1990.000,1000.000,");
  // The fields show the stations back.
  EXPECT_EQ(f.window.text(ID_START), "K0+990#1");
  EXPECT_EQ(f.window.text(ID_END), "K1+000#2");

  // One stake typed as its equation.
  f.window.type(ID_STAKE, "K1+000=K0+980");
  dialog.onCommand(ID_ADD_STAKE);
  EXPECT_EQ(labels().back(), "K1+000.000=K0+980.000");
}

TEST_F(StationWindow, ProfileViewGetsTheEquationsAndTheStakesLengths) {
  openRoad("K1+000,K0+980\r\n");
  range("K0+990#1", "K1+000#2", "5");
  dialog.onCommand(ID_COMPUTE);
  const ProfileViewData data = dialog.profileViewData();
  EXPECT_EQ(data.equations.size(), 1u);
  // Lengths along the road, not stations, so they keep rising across the equation while the
  // stations jump back by 20.
  EXPECT_EQ(data.stakeChainages,
            (std::vector<double>{990, 995, 1000, 1005, 1010, 1015, 1020}));
  EXPECT_EQ(ProfileStationText(data.equations, 1010, 3), "K0+990.000#2");

  // Station notation without equations: the stakes are read from their K labels.
  std::filesystem::remove(folder / "road.kvb");
  openRoad("");
  toggleNotation(true);
  range("995", "1005", "5");
  dialog.onCommand(ID_COMPUTE);
  const ProfileViewData plain = dialog.profileViewData();
  EXPECT_TRUE(plain.equations.empty());
  EXPECT_EQ(plain.stakeChainages, (std::vector<double>{995, 1000, 1005}));
}

TEST_F(StationWindow, AnAmbiguousStationIsRefusedNamingBoth) {
  openRoad("K1+000,K0+980\r\n");
  // K0+990 stands at length 990 and again at 1010.
  range("K0+990", "K1+010", "5");
  dialog.onCommand(ID_COMPUTE);
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  const std::string said = f.toolkit.messages()[0];
  EXPECT_NE(said.find("K0+990.000#1"), std::string::npos) << said;
  EXPECT_NE(said.find("K0+990.000#2"), std::string::npos) << said;
  // Only the heading is left: the refusal computes no stake at all.
  EXPECT_EQ(results().size(), 1u);
}

TEST_F(StationWindow, AFileWithoutEquationsChangesNothing) {
  openRoad("");
  EXPECT_TRUE(dialog.equations.empty());
  range("995", "1005", "5");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(chainages(),
            (std::vector<std::string>{"995.000     ", "1000.000    ", "1005.000    "}));
  EXPECT_EQ(f.window.text(ID_START), "995");
  // Metres may be typed in station notation too; the station text stays shown.
  range("K0+995", "K1+005", "5");
  dialog.onCommand(ID_COMPUTE);
  EXPECT_EQ(chainages(), (std::vector<std::string>{"995.000     ", "1000.000    ", "1005.000    "}));
  EXPECT_EQ(f.window.text(ID_START), "K0+995");

  // An equation file that cannot be used is told, and the chainages run on.
  openRoad("K1+000,K0+980\r\nK0+900,K2+000\r\n");
  // One bad line drops the whole table. K0+900 lies behind the K0+980 before it, so the valid
  // first equation is not used either.
  EXPECT_TRUE(dialog.equations.empty());
  ASSERT_FALSE(f.toolkit.messages().empty());
  EXPECT_NE(f.toolkit.messages().back().find("第2行"), std::string::npos);
}

TEST(StationReverseRows, ChainageAsStationWithItsOccurrence) {
  StationEquations equations;
  std::string why;
  StationEquation e;
  e.back = 1000;
  e.ahead = 980;
  ASSERT_TRUE(equations.assign({e}, why));
  ReversePoint p;
  p.name = "P1";
  p.point = PlanePoint(1000, 2010);
  p.result.status = ReverseStatus::Ok;
  p.result.chainage = 1010;
  p.result.offset = -1.5;
  const StationLabels stations(&equations);
  // Column 40 is where the chainage begins. Without labels it is written in plain metres, 12 wide.
  EXPECT_EQ(ReverseRow(p).substr(40), "1010.000    -1.500    ");
  // 980 + 10 gives K0+990, second occurrence. The label fills all 12 places, so a separating blank
  // follows and the offset moves one column to the right.
  EXPECT_EQ(ReverseRow(p, &stations).substr(40), "K0+990.000#2 -1.500    ");
  // Labels without equations still give station notation, simply with no occurrences.
  const StationLabels plain(nullptr);
  EXPECT_EQ(ReverseRow(p, &plain).substr(40), "K1+010.000  -1.500    ");
}

TEST_F(StationWindow, ThePlanViewPlacesAndLabelsStakesByTheirStations) {
  openRoad("K1+000,K0+980\r\n");
  // Lengths 995 to 1005, so the middle one of three stakes falls on the equation.
  range("K0+995#1", "K0+985#2", "5");
  dialog.onCommand(ID_COMPUTE);
  const PlanData coordinates = dialog.planData();
  ASSERT_EQ(coordinates.stakes.size(), 3u);
  EXPECT_TRUE(coordinates.stationNotation);
  EXPECT_EQ(coordinates.stakeLabels,
            (std::vector<std::string>{"K0+995.000#1", "K1+000.000=K0+980.000", "K0+985.000#2"}));
  EXPECT_EQ(coordinates.stakes[1].y, 2000.0);
  EXPECT_EQ(coordinates.stakes[2].y, 2005.0);

  // The setting-out lines, their columns moved by the wide labels, give the same points.
  clickSettingOut();
  answerStation("S", "1010", "1990", "O", "1010", "2100");
  dialog.onCommand(ID_COMPUTE);
  const PlanData settingOut = dialog.planData();
  ASSERT_EQ(settingOut.stakes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The points are worked back from the printed setting-out values, so they are compared to 2 mm
    // and not exactly.
    EXPECT_NEAR(settingOut.stakes[i].x, coordinates.stakes[i].x, 0.002) << i;
    EXPECT_NEAR(settingOut.stakes[i].y, coordinates.stakes[i].y, 0.002) << i;
  }
}

TEST_F(StationWindow, ExportNameAndReverseListInStations) {
  openRoad("K1+000,K0+980\r\n");
  range("K0+990#1", "K1+000#2", "5");
  // Cancelling is enough here, since the suggested name is already in the recorded request.
  f.toolkit.fileChoices.push_back({});  // cancelled
  dialog.onCommand(ID_SAVE_RESULTS);
  ASSERT_EQ(f.toolkit.fileRequests.size(), 2u);  // the open, then the export
  // The name uses the labels of the stations with three decimals, not the shorter texts typed into
  // the fields.
  EXPECT_EQ(f.toolkit.fileRequests[1].defaultName,
            "K0+990.000#1-K1+000.000#2间5.000米偏0.000米桩.txt");
}

TEST_F(StationWindow, RoadLengthAndTheCheckOfTheEquations) {
  // A short chain of 527.745 m: the road of 2000 m runs from K0+000 to K2+527.745.
  openRoad("K1+000,K1+527.745\r\n");
  // The end station is 1527.745 plus the 1000 m that follow the equation.
  EXPECT_EQ(f.window.text(ID_ROAD_LENGTH), "路线长2000.000米（K0+000.000至K2+527.745，断链1处）");
  // It follows a record added and deleted again.
  for (const auto& [id, text] : {std::pair{ID_CHAINAGE, "2500"}, std::pair{ID_LINE_TYPE, "终点"},
                                 std::pair{ID_RADIUS, "∞"}, std::pair{ID_X, "1000"},
                                 std::pair{ID_Y, "3500"}})
    f.window.type(id, text);
  // The new end record at 2500 lengthens the road, and its end station becomes 1527.745 + 1500 =
  // 3027.745.
  dialog.onCommand(ID_ADD_MODIFY);
  EXPECT_EQ(f.window.text(ID_ROAD_LENGTH), "路线长2500.000米（K0+000.000至K3+027.745，断链1处）");
  f.window.selectRow(ID_CONTROL_LIST, 3);
  // The command tells the dialog of the selection, which it needs before the delete.
  dialog.onCommand(ID_CONTROL_LIST);
  dialog.onCommand(ID_DELETE);
  EXPECT_EQ(f.window.text(ID_ROAD_LENGTH), "路线长2000.000米（K0+000.000至K2+527.745，断链1处）");
  std::vector<std::string> listed;
  // Opens the check from the menu and copies its rows into listed, replacing those of the previous
  // call. The script is queued first because the menu command runs the check modally, and it must
  // close the dialog to let the command return.
  auto check = [&] {
    f.toolkit.modalScripts.push_back([&](FakeWindow& w, ui::DialogHandler& h) {
      listed = w.rows(ID_FINDING_LIST);
      h.onCommand(ID_CHECK_CLOSE);
    });
    dialog.onCommand(ui::MENU_CHECK_ALIGNMENT);
  };
  check();
  // A clean road still lists one row, the text saying that nothing was found.
  EXPECT_EQ(listed, std::vector<std::string>{NO_FINDING_TEXT});

  // An equation beyond the road's end, and equations out of order.
  openRoad("K1+000,K1+527.745\r\nK3+000,K2+990\r\n");
  check();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], "0     K3+000.000  断链不符");
  // K1+500 lies behind the K1+527.745 that the first equation runs on from, so the order is
  // broken. The check still names the equation although the window has not taken the table.
  openRoad("K1+000,K1+527.745\r\nK1+500,K2+990\r\n");
  check();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], "0     K1+500.000  断链不符");
  EXPECT_EQ(f.window.text(ID_ROAD_LENGTH), "");  // the file is not used
}

}  // namespace
}  // namespace kelvane
