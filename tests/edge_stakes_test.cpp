// Edge stakes and the design elevation of offset stakes: the same stake computation as any
// offset stake, the cross-fall of the stake's side, and the window's and command line's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "exchange/PointList.hpp"
#include "geometry/Constants.hpp"
#include "road/CrossSection.hpp"
#include "road/Profile.hpp"
#include "stakes/EdgeStakes.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/StakeEngine.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

// Checks the rows that edge stakes and offset stakes produce, from the engine up to the dialog and
// the command line. The helpers build a profile and a cross-section from short texts, run a
// StakeEngine into this listener, and cut single columns out of the collected rows. With edges on,
// each chainage gives three rows in the order left, centre, right, and the tests index the rows by
// that. The window tests work on real files in a temporary folder and compare the list with the
// command line's output byte for byte.
class Lines : public StakeListener {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  void message(StakeMessage, std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

// One height from chainage 0 to 2000, so a row's difference from it comes from the cross-fall
// alone. The check is an EXPECT because ASSERT works only in functions that return nothing.
Profile Flat(double elevation) {
  Profile p;
  EXPECT_EQ(p.assign({{0, elevation}, {2000, elevation}}).message, "");
  return p;
}

CrossSection Table(const char* text) {
  CrossSectionParse parse = ParseCrossSectionFile(text);
  EXPECT_EQ(parse.error, "");
  return parse.table;
}

// The options of a command: offsets at right angles to the road, as the window's default.
StakeOptions Square() {
  StakeOptions options;
  // With a quarter turn to the right of the road's direction, a positive offset lies on the right
  // and a negative one on the left.
  options.deflection = PI * 0.5;
  return options;
}

std::vector<std::string> Stakes(const std::vector<std::string>& records, std::vector<double> at,
                                const StakeOptions& options) {
  // The engine is built from views into the records, which belong to the caller and outlive this
  // local engine.
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  Lines out;
  EXPECT_TRUE(engine.stakes(at, options, out));
  return out.lines;
}

// Positions and widths count bytes, and substr throws when the row is shorter than the starting
// position.
double Column(const std::string& line, std::size_t from, std::size_t width) {
  return ScanDouble(line.substr(from, width));
}
double X(const std::string& line) {
  return Column(line, STAKE_CHAINAGE_WIDTH, STAKE_X_WIDTH);
}
// The columns stand side by side, so Y begins after the widths of the chainage and X columns.
double Y(const std::string& line) {
  return Column(line, STAKE_CHAINAGE_WIDTH + STAKE_X_WIDTH, STAKE_Y_WIDTH);
}
double Height(const std::string& line) {
  double h = 0;
  EXPECT_TRUE(ReadRowElevation(line, h)) << line;
  return h;
}

TEST(EdgeStakes, EachEdgeIsTheOffsetStakeOfItsWidth) {
  const std::vector<std::string> records = testing::RoadRecords();
  const CrossSection section = Table("0,3.5,3.5,-2,-2\n200,3.5,4.5,-2,-2\n");
  StakeOptions edges = Square();
  edges.crossSection = &section;
  edges.edges = true;
  // On the straight, the transition and the arc.
  for (double c : {50.0, 150.0, 250.0}) {
    SCOPED_TRACE(c);
    const std::vector<std::string> rows = Stakes(records, {c}, edges);
    ASSERT_EQ(rows.size(), 3u);
    const CrossSectionValues v = section.at(c);
    StakeOptions offset = Square();
    // The table stores both widths as positive numbers, so the left one needs the minus sign to
    // become an offset.
    offset.offset = -v.leftWidth;
    const std::string left = Stakes(records, {c}, offset).front();
    offset.offset = v.rightWidth;
    const std::string right = Stakes(records, {c}, offset).front();
    const std::string centre = Stakes(records, {c}, Square()).front();
    // The edge rows are compared only up to the description, while the centre row must equal a
    // plain centre stake in full.
    const std::size_t columns = COORDINATE_LINE_SIZE - DESCRIPTION_WIDTH;
    EXPECT_EQ(rows[0].substr(0, columns), left.substr(0, columns));
    EXPECT_EQ(rows[1], centre);
    EXPECT_EQ(rows[2].substr(0, columns), right.substr(0, columns));
    EXPECT_EQ(EdgeSideOfRow(rows[0]), -1);
    EXPECT_EQ(EdgeSideOfRow(rows[1]), 0);
    EXPECT_EQ(EdgeSideOfRow(rows[2]), +1);
  }
}

TEST(EdgeStakes, WideningMovesTheEdgeByTheWidening) {
  // A straight heading east: the right edge lies south of the centre by the right width.
  const std::vector<std::string> records = {
      ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("1000", "终点", "∞", "1000", "2000")};
  const CrossSection section = Table("100,3.5,3.5,-2,-2\n200,3.5,4.5,-2,-2\n");
  StakeOptions edges = Square();
  edges.crossSection = &section;
  edges.edges = true;
  const std::vector<std::string> rows = Stakes(records, {100, 150, 200}, edges);
  // Three chainages with three rows each: the right edge of the chainage with index i is rows[3 *
  // i + 2], so 2, 5 and 8 are the right edges.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(X(rows[2]), 1000 - 3.5);
  EXPECT_EQ(X(rows[5]), 1000 - 4.0);  // halfway through the widening
  EXPECT_EQ(X(rows[8]), 1000 - 4.5);
  EXPECT_EQ(Y(rows[8]), Y(rows[7]));
  EXPECT_EQ(X(rows[6]), 1000 + 3.5);  // the left side keeps its width
  // On the arc of the road the edge moves out along the normal by the widening.
  const CrossSection wide = Table("0,3.5,4.5,-2,-2\n");
  const CrossSection narrow = Table("0,3.5,3.5,-2,-2\n");
  edges.crossSection = &wide;
  const std::string a = Stakes(testing::RoadRecords(), {250}, edges)[2];
  edges.crossSection = &narrow;
  const std::string b = Stakes(testing::RoadRecords(), {250}, edges)[2];
  // Each coordinate is rounded to a millimetre and so is off by up to 0.0005. A difference of two
  // is off by up to 0.001 on each axis, and the distance by up to 0.001 × √2 = 0.0014.
  EXPECT_NEAR(std::hypot(X(a) - X(b), Y(a) - Y(b)), 1.0, 0.0015);  // the lines' millimetres
}

TEST(EdgeStakes, SuperelevationRaisesTheOutsideOfEachCurve) {
  // The road turns right on 180-330 and left on 590-680.
  const std::vector<std::string> records = testing::RoadRecords();
  const Profile profile = Flat(100);
  const CrossSection section = Table(
      "0,3.75,3.75,-2,-2\n100,3.75,3.75,-2,-2\n"
      "150,3.75,3.75,6,-6\n360,3.75,3.75,6,-6\n"
      "450,3.75,3.75,-2,-2\n550,3.75,3.75,-2,-2\n"
      "600,3.75,3.75,-4,4\n670,3.75,3.75,-4,4\n");
  StakeOptions edges = Square();
  edges.profile = &profile;
  edges.crossSection = &section;
  edges.edges = true;
  // The chainages lie between table rows with equal values (0 to 100, 150 to 360, 600 to 670), so
  // the way the table is interpolated has no influence on the heights.
  const std::vector<std::string> rows = Stakes(records, {50, 250, 635}, edges);
  ASSERT_EQ(rows.size(), 9u);
  // Normal crown on the straight: both edges 3.75 × 2 % below the centre.
  EXPECT_EQ(Height(rows[0]), 99.925);
  EXPECT_EQ(Height(rows[1]), 100.0);
  EXPECT_EQ(Height(rows[2]), 99.925);
  // Right-turning: +6 % on the left, -6 % on the right.
  EXPECT_EQ(Height(rows[3]), 100.225);
  EXPECT_EQ(Height(rows[5]), 99.775);
  // Left-turning: the right side rises.
  EXPECT_EQ(Height(rows[6]), 99.85);
  EXPECT_EQ(Height(rows[8]), 100.15);
}

TEST(EdgeStakes, TheWorkedExampleThroughAnOffsetStake) {
  const std::vector<std::string> records = {
      ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("1000", "终点", "∞", "1000", "2000")};
  const Profile profile = Flat(100);
  // The two tables differ only in the last letter, which chooses how the cross-fall runs from one
  // row to the next.
  const CrossSection cubic = Table("100,3.75,3.75,-2,-2\n160,3.75,3.75,6,-2,C\n");
  const CrossSection linear = Table("100,3.75,3.75,-2,-2\n160,3.75,3.75,6,-2,L\n");
  StakeOptions options = Square();
  options.profile = &profile;
  options.offset = -3.75;
  options.crossSection = &cubic;
  // Chainage 115 is a quarter of the way from 100 to 160. The cubic share is 3 × 0.25² - 2 × 0.25³
  // = 0.15625, so the fall is -2 + 8 × 0.15625 = -0.75 %. Over 3.75 that lowers the edge by 0.028,
  // to 99.972.
  EXPECT_EQ(Height(Stakes(records, {115}, options).front()), 99.972);
  options.crossSection = &linear;
  // The linear share is 0.25, so the fall is -2 + 8 × 0.25 = 0 % and the edge is level with the
  // centre.
  EXPECT_EQ(Height(Stakes(records, {115}, options).front()), 100.0);
  // Without a cross-section the column keeps the centre line's elevation.
  options.crossSection = nullptr;
  EXPECT_EQ(Height(Stakes(records, {115}, options).front()), 100.0);
  // Edge stakes beyond the profile keep the column empty, as a centre stake there does.
  Profile shorter;
  ASSERT_EQ(shorter.assign({{0, 100}, {110, 100}}).message, "");
  options.profile = &shorter;
  options.crossSection = &cubic;
  options.edges = true;
  const std::vector<std::string> rows = Stakes(records, {115}, options);
  ASSERT_EQ(rows.size(), 3u);
  // The column is filled with ten blanks rather than left off, so rows with and without a height
  // keep the same length.
  for (const std::string& row : rows) EXPECT_EQ(row.substr(COORDINATE_LINE_SIZE), "          ");
}

TEST(EdgeStakes, PointListNamesTheEdgesLAndR) {
  const std::vector<std::string> records = testing::RoadRecords();
  const CrossSection section = Table("0,3.5,3.5,-2,-2\n");
  StakeOptions edges = Square();
  edges.crossSection = &section;
  edges.edges = true;
  const std::string list = PointListFromResults(Stakes(records, {50}, edges));
  // The left edge comes first in the list. The two searches below begin with a line end, so the
  // centre and the right edge must each start a line of their own.
  EXPECT_EQ(list.substr(0, 8), "50.000L,");
  EXPECT_NE(list.find("\r\n50.000,,"), std::string::npos);
  EXPECT_NE(list.find("\r\n50.000R,,"), std::string::npos);
}

// The window and the command line over the same files.
class EdgeStakesWindow : public ::testing::Test {
 protected:
  EdgeStakesWindow() {
    testing::WriteFileBytes(dir / "road.kvd", ComposeControlFile(0, testing::RoadRecords()));
    testing::WriteFileBytes(dir / "road.kvz", "0,100,0\r\n790,107.9,0\r\n");
    testing::WriteFileBytes(dir / "road.kvc",
                            "0,3.75,3.75,-2,-2\r\n150,3.75,4.25,6,-6\r\n360,3.75,4.25,6,-6\r\n");
    // The files are already in the folder when the road is opened. Only road.kvd is chosen; the
    // tests rely on the dialog taking up the profile and the cross-section of the same base name.
    dialog.onInitDialog(f.window);
    // The choice is queued before the command, because the open command asks the toolkit for a
    // file while it runs.
    f.toolkit.fileChoices.push_back({dir / "road.kvd", "road.kvd", 1});
    dialog.onCommand(ID_OPEN_CREATE);
  }
  // Joins the rows with the line ends the command line writes, so that both outputs can be
  // compared as one string.
  std::string windowList() const {
    std::string out;
    for (const std::string& row : f.window.rows(ID_RESULT_LIST)) out += row + "\r\n";
    return out;
  }
  testing::TempFolder dir;
  testing::MainWindowFixture f;
  // Declared after f, whose toolkit it is built with, so it is also destroyed before f.
  StakeDialog dialog{f.toolkit};
};

TEST_F(EdgeStakesWindow, ComputeAndAddStakeGiveTheEdgesAsTheCommandLineDoes) {
  f.window.type(ID_OFFSET, "-7.5");  // applies to no stake while 边桩 is checked
  f.window.clickMenuItem(ui::MENU_EDGE_STAKES, dialog);
  EXPECT_TRUE(f.window.isChecked(ui::MENU_EDGE_STAKES));
  EXPECT_FALSE(f.window.isEnabled(ID_OFFSET));
  f.window.type(ID_START, "100");
  f.window.type(ID_END, "300");
  f.window.type(ID_INTERVAL, "100");
  dialog.onCommand(ID_COMPUTE);
  f.window.type(ID_STAKE, "K0+250");
  dialog.onCommand(ID_ADD_STAKE);
  const std::vector<std::string> rows = f.window.rows(ID_RESULT_LIST);
  // One header row, then the chainages 100, 200, 300 and the added 250 with three rows each: 1 +
  // 12 = 13.
  ASSERT_EQ(rows.size(), 1u + 4 * 3);
  EXPECT_EQ(ElevationTitleOf(rows[0]), ELEVATION_TITLE);
  EXPECT_EQ(EdgeSideOfRow(rows[1]), -1);
  EXPECT_EQ(rows[2].substr(48, 10), "缓曲段    ");
  EXPECT_EQ(EdgeSideOfRow(rows[3]), +1);
  // The counter leaves out the header row.
  EXPECT_EQ(f.window.text(ID_RESULT_COUNT), "12");

  const std::string kvd = (dir / "road.kvd").string();
  // Options shared by both runs. The command line is told the profile and the cross-section by
  // name, and "-o -" sends the rows to standard output, where they are captured.
  const std::vector<std::string> files = {"--profile",
                                          (dir / "road.kvz").string(),
                                          "--cross-section",
                                          (dir / "road.kvc").string(),
                                          "--edges",
                                          "-o",
                                          "-"};
  cli::Args range = {"stakes", kvd, "--from", "100", "--to", "300", "--step", "100"};
  range.insert(range.end(), files.begin(), files.end());
  const testing::CliRun ran = testing::RunCli(range);
  ASSERT_EQ(ran.status, 0) << ran.err;
  cli::Args one = {"stake", kvd, "--at", "250"};
  one.insert(one.end(), files.begin(), files.end());
  // This run prints a header of its own. The comparison skips it by starting two characters after
  // the position of the first line end.
  const testing::CliRun added = testing::RunCli(one);
  ASSERT_EQ(added.status, 0) << added.err;
  // The header once, then the range run's rows and the added stake's.
  EXPECT_EQ(ran.out + added.out.substr(added.out.find("\r\n") + 2), windowList());

  // Unchecked, the offset field counts again.
  f.window.clickMenuItem(ui::MENU_EDGE_STAKES, dialog);
  EXPECT_TRUE(f.window.isEnabled(ID_OFFSET));
}

TEST_F(EdgeStakesWindow, WithoutACrossSectionTheItemStaysUnchecked) {
  // The fixture has already opened the road with its cross-section, so the file is removed and the
  // road opened again.
  std::filesystem::remove(dir / "road.kvc");
  f.toolkit.fileChoices.push_back({dir / "road.kvd", "road.kvd", 1});
  dialog.onCommand(ID_OPEN_CREATE);
  f.window.clickMenuItem(ui::MENU_EDGE_STAKES, dialog);
  EXPECT_FALSE(f.window.isChecked(ui::MENU_EDGE_STAKES));
  EXPECT_EQ(f.toolkit.messages().size(), 1u);
  const std::string kvd = (dir / "road.kvd").string();
  // Asking for edges without a cross-section gives status 2; naming a cross-section file that does
  // not exist, as in the next run, gives status 1.
  EXPECT_EQ(testing::RunCli({"stakes", kvd, "--from", "0", "--to", "10", "--step", "5", "--edges"})
                .status,
            2);
  EXPECT_EQ(testing::RunCli({"stake", kvd, "--at", "5", "--cross-section",
                             (dir / "none.kvc").string()})
                .status,
            1);
  // The file exists again, so the status 2 below comes from joining --edges with --offset and not
  // from a missing file.
  testing::WriteFileBytes(dir / "road.kvc", "0,3,3,-2,-2\r\n");
  EXPECT_EQ(testing::RunCli({"stake", kvd, "--at", "5", "--cross-section",
                             (dir / "road.kvc").string(), "--edges", "--offset", "2"})
                .status,
            2);
}

TEST_F(EdgeStakesWindow, AnOffsetStakeGetsItsOwnElevationUnderTheDesignTitle) {
  // An equal start and end give exactly one stake, whatever the interval.
  f.window.type(ID_START, "250");
  f.window.type(ID_END, "250");
  f.window.type(ID_INTERVAL, "10");
  f.window.type(ID_OFFSET, "-3.75");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> rows = f.window.rows(ID_RESULT_LIST);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(ElevationTitleOf(rows[0]), ELEVATION_TITLE);
  // Centre 100 + 250 × 1 % = 102.5; the left side rises by 3.75 × 6 %.
  EXPECT_EQ(Height(rows[1]), 102.725);
}

}  // namespace
}  // namespace kelvane
