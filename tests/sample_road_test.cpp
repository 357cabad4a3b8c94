// The shipped sample alignment: a valid control data file whose elements join up when the
// program's own geometry places them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "geometry/Segment.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/StakeCommandsFixture.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

struct Change {
  double chainage;
  std::string lineType;
  std::string radius;
  PlanePoint point;
};

std::vector<Change> SampleChanges() {
  const std::string bytes =
      testing::ReadFileBytes(std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd");
  std::vector<Change> changes;
  for (const std::string& record : ParseControlFile(bytes)) {
    const auto f = ControlRecord::split(record);
    changes.push_back({ScanDouble(f.chainage), f.lineType, f.radius,
                       PlanePoint{ScanDouble(f.x), ScanDouble(f.y)}});
  }
  return changes;
}

// The element that begins at change `i`, evaluated on the centre line at chainage `k`.
StakePosition OnElement(const std::vector<Change>& c, std::size_t i, double k) {
  const RadiusReading r1 = ReadTurningRadius(c[i].radius);
  return EvaluateSegment(ReadLineType(c[i].lineType).code, r1.turnSign, c[i].chainage, c[i].point,
                         r1.radius, c[i + 1].chainage, c[i + 1].point,
                         ReadRadiusMagnitude(c[i + 1].radius), k, 0.0, 1.5707963267948966);
}

TEST(SampleRoad, IsAStraightATransitionAnArcATransitionAndAStraight) {
  const std::string bytes =
      testing::ReadFileBytes(std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd");
  ASSERT_EQ(bytes.size(), CONTROL_HEADER_SIZE + 6 * CONTROL_RECORD_STRIDE);
  EXPECT_EQ(bytes.substr(0, 8), "日  期：");
  EXPECT_EQ(bytes.substr(32, 2), "\r\n");
  for (std::size_t end = 92; end < bytes.size(); end += CONTROL_RECORD_STRIDE)
    EXPECT_EQ(bytes.substr(end, 2), "\r\n") << end;

  const std::vector<Change> c = SampleChanges();
  ASSERT_EQ(c.size(), 6u);
  const char* types[] = {"直线", "缓和曲线", "圆曲线", "缓和曲线", "直线", "终点"};
  const char* radii[] = {"∞", "∞", "400", "400", "∞", "∞"};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].lineType, types[i]) << i;
    EXPECT_EQ(c[i].radius, radii[i]) << i;
    if (i > 0) {
      EXPECT_GT(c[i].chainage, c[i - 1].chainage) << i;
    }
  }
  // A grid origin as a surveyor's national grid gives it.
  EXPECT_GE(c[0].point.x, 3400000.0);
  EXPECT_LT(c[0].point.x, 3500000.0);
  EXPECT_GE(c[0].point.y, 500000.0);
  EXPECT_LT(c[0].point.y, 600000.0);
}

TEST(SampleRoad, ElementsMeetInPositionAndDirection) {
  const std::vector<Change> c = SampleChanges();
  ASSERT_EQ(c.size(), 6u);
  constexpr double twoPi = 2 * 3.141592653589793;
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    SCOPED_TRACE(i);
    const StakePosition before = OnElement(c, i - 1, c[i].chainage);
    const StakePosition after = OnElement(c, i, c[i].chainage);
    // Each element ends on its stored point, and the next one starts there.
    EXPECT_NEAR(before.x, c[i].point.x, 0.002);
    EXPECT_NEAR(before.y, c[i].point.y, 0.002);
    EXPECT_NEAR(after.x, c[i].point.x, 0.002);
    EXPECT_NEAR(after.y, c[i].point.y, 0.002);
    // No kink: the forward azimuths agree to a few seconds of arc.
    const double turn = std::remainder(after.azimuth - before.azimuth, twoPi);
    EXPECT_NEAR(turn, 0.0, 2e-5);
  }
  // The road turns right by the two transitions' and the arc's angles.
  const double total = OnElement(c, 4, c[5].chainage).azimuth - OnElement(c, 0, 0.0).azimuth;
  EXPECT_NEAR(std::remainder(total, twoPi), 80.0 / 400 + 150.0 / 400, 2e-5);
}

// The README's first steps on the sample: open, a range in both result modes, the exports.
TEST(SampleRoad, FirstStepsOfTheReadme) {
  const testing::TempFolder temp;
  const std::filesystem::path file = temp / "sample-road.kvd";
  std::filesystem::copy_file(std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd", file);
  testing::MainWindowFixture f;
  StakeDialog dialog(f.toolkit);
  dialog.openAtStart({file, "sample-road.kvd", 1});
  dialog.onInitDialog(f.window);
  EXPECT_EQ(f.window.text(ID_SEGMENT_COUNT), "6");

  f.window.type(ID_START, "0");
  f.window.type(ID_END, "690");
  f.window.type(ID_INTERVAL, "10");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> coordinates = f.window.rows(ID_RESULT_LIST);
  ASSERT_GT(coordinates.size(), 60u);
  // Each element's description shows on its stakes: 0-180 straight, then transition, arc.
  EXPECT_NE(coordinates[2].find("直线段"), std::string::npos) << coordinates[2];
  EXPECT_NE(coordinates[21].find("缓曲段"), std::string::npos) << coordinates[21];
  EXPECT_NE(coordinates[30].find("圆曲段"), std::string::npos) << coordinates[30];

  f.window.setChecked(ID_COORDINATES_MODE, false);
  f.window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onCommand(ID_SETTING_OUT_MODE);
  AnswerStation(f.toolkit, "S1", "3456200", "512500", "B2", "3456300", "512700");
  dialog.onCommand(ID_COMPUTE);
  const std::vector<std::string> settingOut = f.window.rows(ID_RESULT_LIST);
  EXPECT_EQ(settingOut.size(), coordinates.size());
  EXPECT_NE(settingOut[1].find("S1"), std::string::npos) << settingOut[1];
  EXPECT_TRUE(f.toolkit.messages().empty());

  // Exports: in setting-out mode the table whatever the filter, in coordinate mode CAD lines.
  auto lines = [](const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      out.push_back(bytes.substr(at, end - at));
    return out;
  };
  f.toolkit.fileChoices.push_back({temp / "setting-out.txt", "setting-out.txt", 2});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::vector<std::string> table = lines(testing::ReadFileBytes(temp / "setting-out.txt"));
  ASSERT_EQ(table.size(), settingOut.size() + 4);
  EXPECT_EQ(table[2], "设 站 点  S1  X=3456200.000  Y=512500.000");  // the station in the head
  EXPECT_EQ(table[3], "定 向 点  B2  X=3456300.000  Y=512700.000");
  EXPECT_EQ(table[4], settingOut[0]);
  EXPECT_EQ(table[5], settingOut[1]);
  EXPECT_EQ(dialog.resultsSaved, 1);

  f.window.setChecked(ID_SETTING_OUT_MODE, false);
  f.window.setChecked(ID_COORDINATES_MODE, true);
  dialog.onCommand(ID_COORDINATES_MODE);
  dialog.onCommand(ID_COMPUTE);
  f.toolkit.fileChoices.push_back({temp / "cad.txt", "cad.txt", 2});
  dialog.onCommand(ID_SAVE_RESULTS);
  const std::vector<std::string> cad = lines(testing::ReadFileBytes(temp / "cad.txt"));
  ASSERT_EQ(cad.size(), coordinates.size() + 2);
  EXPECT_EQ(cad[3], "3456120.000,512340.000");
  EXPECT_TRUE(f.toolkit.messages().empty());
}

}  // namespace
}  // namespace kelvane
