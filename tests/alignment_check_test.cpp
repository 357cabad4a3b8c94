// The alignment check: a designed alignment passes, each kind of fault is found on its rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

struct Texts {
  std::string chainage, lineType, radius, x, y;
};

// A designed alignment, its points rounded to the millimetre (tests/data/make_check_alignment.py):
// straight, right curve R 300 with 80 m transitions, straight, left curve R 250 with 60 m
// transitions, straight.
const std::vector<Texts> kDesign = {
    {"0", "直线", "∞", "3456789.012", "501234.567"},
    {"200", "缓和曲线", "∞", "3456964.529", "501330.452"},
    {"280", "圆曲线", "300", "3457032.908", "501371.854"},
    {"430", "缓和曲线", "300", "3457127.106", "501486.579"},
    {"510", "直线", "∞", "3457154.409", "501561.709"},
    {"660", "缓和曲线", "-∞", "3457199.328", "501704.825"},
    {"720", "圆曲线", "-250", "3457219.558", "501761.271"},
    {"820", "缓和曲线", "-250", "3457277.608", "501841.879"},
    {"880", "直线", "∞", "3457324.731", "501878.957"},
    {"1000", "终点", "∞", "3457421.930", "501949.331"},
};

std::vector<std::string> Records(const std::vector<Texts>& rows) {
  std::vector<std::string> records;
  for (const Texts& t : rows)
    records.push_back(ControlRecord::compose(t.chainage, t.lineType, t.radius, t.x, t.y));
  return records;
}

using Found = std::vector<std::pair<int, FindingKind>>;

Found RowsAndKinds(const std::vector<Finding>& findings) {
  Found found;
  for (const Finding& f : findings) found.emplace_back(f.row, f.kind);
  return found;
}

TEST(AlignmentCheck, DesignedAlignmentHasNoFinding) {
  EXPECT_TRUE(CheckAlignment(Records(kDesign), {}).empty());
  // In any row order: the check follows the chainage order.
  std::vector<Texts> shuffled = kDesign;
  std::reverse(shuffled.begin(), shuffled.end());
  std::swap(shuffled[2], shuffled[7]);
  EXPECT_TRUE(CheckAlignment(Records(shuffled), {}).empty());
  // The millimetre rounding stays well below both defaults.
  double gap = 0, kink = 0;
  for (const Finding& f : CheckAlignment(Records(kDesign), {0.0, 0.0})) {
    ASSERT_TRUE(f.value.has_value());
    double& worst = f.kind == FindingKind::Gap ? gap : kink;
    worst = std::max(worst, std::fabs(*f.value));
  }
  EXPECT_LT(gap, 0.002);
  EXPECT_LT(kink, 5.0);
}

TEST(AlignmentCheck, RecordFaultsOnTheirRows) {
  struct Case {
    const char* what;
    int row;       // 1-based
    Texts change;  // empty texts keep the design's
    Found expected;
  } cases[] = {
      {"radius not a number", 3, {"", "", "abc", "", ""}, {{3, FindingKind::Number}}},
      // Read as 72, the record moves between rows 1 and 2; the road from row 6 to row 8 is
      // then one transition, which neither fits its points nor its neighbours.
      {"chainage with a letter",
       7,
       {"72O", "", "", "", ""},
       {{6, FindingKind::Gap},
        {6, FindingKind::Kink},
        {7, FindingKind::Number},
        {8, FindingKind::Kink}}},
      {"Y with a second number", 8, {"", "", "", "", "501841.879 1"}, {{8, FindingKind::Number}}},
      {"X beyond the double range", 4, {"", "", "", "1e999", ""}, {{4, FindingKind::Number}}},
      {"radius minus infinity is a number", 5, {"", "", "-∞", "", ""}, {}},
      {"unknown line type", 4, {"", "缓和曲", "", "", ""}, {{4, FindingKind::LineType}}},
      {"two faults, table order",
       4,
       {"", "曲线", "", "abc", ""},
       {{4, FindingKind::Number}, {4, FindingKind::LineType}}},
      {"straight with a radius", 5, {"", "", "600", "", ""}, {{5, FindingKind::Radius}}},
      // The transition before it then runs between two infinite radii.
      {"circle of infinite radius",
       3,
       {"", "", "∞", "", ""},
       {{2, FindingKind::EqualRadii}, {3, FindingKind::Radius}}},
      {"circle of radius zero", 7, {"", "", "-0", "", ""}, {{7, FindingKind::Radius}}},
      {"transition between equal radii",
       2,
       {"", "", "300", "", ""},
       {{2, FindingKind::EqualRadii}}},
      {"equal magnitudes", 6, {"", "", "250", "", ""}, {{6, FindingKind::EqualRadii}}},
      // The transition placed turning right: its chord fits, its ends' azimuths do not.
      {"wrong turn sign",
       8,
       {"", "", "250", "", ""},
       {{8, FindingKind::Kink}, {9, FindingKind::Kink}}},
      {"end point inside", 5, {"", "终点", "", "", ""}, {{5, FindingKind::EndPoint}}},
      {"last record not an end point", 10, {"", "直线", "", "", ""}, {{10, FindingKind::EndPoint}}},
      {"duplicate chainage", 6, {"510", "", "", "", ""}, {{6, FindingKind::Duplicate}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Texts> rows = kDesign;
    Texts& t = rows[static_cast<std::size_t>(c.row - 1)];
    for (auto [to, from] : {std::pair{&t.chainage, &c.change.chainage},
                            {&t.lineType, &c.change.lineType},
                            {&t.radius, &c.change.radius},
                            {&t.x, &c.change.x},
                            {&t.y, &c.change.y}})
      if (!from->empty()) *to = *from;
    const std::vector<Finding> findings = CheckAlignment(Records(rows), {});
    if (c.expected.empty()) {
      for (const Finding& f : findings)
        ADD_FAILURE() << "row " << f.row << " " << FindingKindName(f.kind);
      continue;
    }
    EXPECT_EQ(RowsAndKinds(findings), c.expected);
  }
}

TEST(AlignmentCheck, EveryWrongDigitFromTheCentimetreUpIsFoundBesideItsRow) {
  // Each digit of X, Y and the chainage from the centimetre up, one more and one less (mod
  // 10). An inner point is held by its two elements and the joint between them; the first
  // and the last point of the alignment are held along their element only, so for them the
  // chainage alone is varied.
  for (std::size_t r = 0; r < kDesign.size(); ++r)
    for (int field = 0; field < 3; ++field) {
      const bool inner = r > 0 && r + 1 < kDesign.size();
      if (field > 0 && !inner) continue;
      std::vector<Texts> rows = kDesign;
      std::string& text = field == 0 ? rows[r].chainage : field == 1 ? rows[r].x : rows[r].y;
      const std::string design = text;
      const std::size_t point = std::min(design.find('.'), design.size());
      for (std::size_t i = 0; i < design.size() && (i < point || i <= point + 2); ++i) {
        if (i == point) continue;
        for (const int step : {1, 9}) {
          text = design;
          text[i] = static_cast<char>('0' + (design[i] - '0' + step) % 10);
          SCOPED_TRACE(testing::Message() << "row " << r + 1 << ": " << design << " -> " << text);
          const std::vector<Finding> findings = CheckAlignment(Records(rows), {});
          EXPECT_FALSE(findings.empty());
          // Where the change keeps the chainage order, every finding lies on the row or on
          // its neighbours.
          const double v = ScanDouble(text);
          const bool sameOrder =
              (r == 0 || v > ScanDouble(kDesign[r - 1].chainage)) &&
              (r + 1 == kDesign.size() || v < ScanDouble(kDesign[r + 1].chainage));
          if (!sameOrder) continue;
          for (const Finding& f : findings) {
            EXPECT_GE(f.row, static_cast<int>(r));
            EXPECT_LE(f.row, static_cast<int>(r) + 2);
          }
        }
      }
    }
}

TEST(AlignmentCheck, ValuesNearTheTolerances) {
  const double second = 3.141592653589793 / 180.0 / 3600.0;
  const auto bend = [second](double seconds, double length = 100.0) {
    // Two straights of `length` meeting at row 2 with a change of direction.
    const double a = seconds * second;
    const std::string k = FormatFixed(length, 3), x = FormatFixed(length, 7);
    return std::vector<Texts>{
        {"0", "直线", "∞", "0", "0"},
        {k, "直线", "∞", x, "0"},
        {FormatFixed(2 * length, 3), "终点", "∞", FormatFixed(length + length * std::cos(a), 7),
         FormatFixed(length * std::sin(a), 7)}};
  };
  // A 1 mm straight whose points, rounded to the millimetre, point 45 degrees off the
  // 22.75 degrees of the road that follows (80,100 seconds).
  const std::vector<Texts> shortFirst{{"0", "直线", "∞", "0", "0"},
                                      {"0.001", "直线", "∞", "0.001", "0.001"},
                                      {"100.001", "终点", "∞", "92.219", "38.675"}};
  const auto reach = [](const char* x) {
    return std::vector<Texts>{{"0", "直线", "∞", "0", "0"}, {"100", "终点", "∞", x, "0"}};
  };
  struct Case {
    const char* what;
    std::vector<Texts> rows;
    CheckTolerances tolerances;
    Found expected;
    double value;  // of the one finding, when expected
  } cases[] = {
      {"gap below", reach("100.0049"), {}, {}, 0},
      {"gap above", reach("100.0051"), {}, {{1, FindingKind::Gap}}, 0.0051},
      {"gap short", reach("99.9949"), {}, {{1, FindingKind::Gap}}, 0.0051},
      {"gap within a wider tolerance", reach("100.0051"), {0.01, 20.0}, {}, 0},
      // 20 seconds and twice 0.0007 m / 100 m, the turn the rounding of the points may cause.
      {"kink below", bend(22.8), {}, {}, 0},
      {"kink above", bend(23.0), {}, {{2, FindingKind::Kink}}, 23.0},
      {"kink above, turning left", bend(-23.0), {}, {{2, FindingKind::Kink}}, -23.0},
      {"kink within a wider tolerance", bend(23.0), {0.005, 30.0}, {}, 0},
      {"25 seconds between two 500 m straights",
       bend(25.0, 500.0),
       {},
       {{2, FindingKind::Kink}},
       25.0},
      {"20.5 seconds between two 500 m straights", bend(20.5, 500.0), {}, {}, 0},
      {"a short element turned by the rounding of its points", shortFirst, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Finding> findings = CheckAlignment(Records(c.rows), c.tolerances);
    ASSERT_EQ(RowsAndKinds(findings), c.expected);
    if (findings.empty()) continue;
    ASSERT_TRUE(findings[0].value.has_value());
    const bool gap = findings[0].kind == FindingKind::Gap;
    // Metres to the nanometre; seconds to the rounding of the typed 0.1 um.
    EXPECT_NEAR(*findings[0].value, c.value, gap ? 1e-9 : 1e-3);
    const double length = ScanDouble(c.rows[1].chainage);
    const double rounding = 2 * 0.0007 / length / second;
    EXPECT_NEAR(*findings[0].tolerance, gap ? c.tolerances.gap : c.tolerances.kink + rounding,
                1e-9);
    EXPECT_EQ(findings[0].chainage, c.rows[static_cast<std::size_t>(findings[0].row - 1)].chainage);
  }
}

// A transition ending at a radius where a straight begins: a zero-length 圆曲线 at the joint
// carries the transition's end radius. Two records of one chainage at one point are then no
// duplicate, and the elements on either side are measured against each other.
TEST(AlignmentCheck, ZeroLengthElementBetweenElementsThatMeet) {
  const PlanePoint p200(3456964.529, 501330.452), p280(3457032.908, 501371.854);
  const double end = EvaluateSegment(Transition, 1, 200, p200, INFINITE_RADIUS, 280, p280, 300,
                                     280, 0, PI / 2)
                         .azimuth;
  const auto road = [&](double turn, const char* jointX) {
    const double az = end + turn;
    return std::vector<Texts>{
        kDesign[0], kDesign[1],
        {"280", "圆曲线", "300", "3457032.908", "501371.854"},
        {"280", "直线", "∞", jointX, "501371.854"},
        {"380", "终点", "∞", FormatFixed(ScanDouble(jointX) + 100 * std::cos(az), 3),
         FormatFixed(501371.854 + 100 * std::sin(az), 3)}};
  };
  EXPECT_EQ(RowsAndKinds(CheckAlignment(Records(road(0, "3457032.908")), {})), Found{});
  // Apart by a centimetre: a duplicate, as before.
  EXPECT_EQ(RowsAndKinds(CheckAlignment(Records(road(0, "3457032.918")), {})),
            (Found{{4, FindingKind::Duplicate}}));
  // In one point but not in one direction: the kink between the transition and the straight.
  EXPECT_EQ(RowsAndKinds(CheckAlignment(Records(road(0.001, "3457032.908")), {})),
            (Found{{4, FindingKind::Kink}}));
  // A zero-length element needs elements of length on both sides.
  std::vector<Texts> atStart = {kDesign[0], kDesign[0], kDesign[1], kDesign[2]};
  atStart.back().lineType = "终点";
  EXPECT_EQ(RowsAndKinds(CheckAlignment(Records(atStart), {})), (Found{{2, FindingKind::Duplicate}}));
}

TEST(AlignmentCheck, ElementThatCannotBeComputed) {
  // A transition ending in radius 0 has no clothoid: a gap without a value.
  const std::vector<Finding> findings = CheckAlignment(
      Records({{"0", "缓和曲线", "0", "0", "0"}, {"50", "终点", "∞", "50", "1"}}), {});
  ASSERT_EQ(RowsAndKinds(findings), (Found{{1, FindingKind::Gap}}));
  EXPECT_FALSE(findings[0].value.has_value());
  EXPECT_EQ(findings[0].message, "线元无法计算");
}

TEST(AlignmentCheck, ListLines) {
  const Finding gap{12, "1234.5", FindingKind::Gap, 0.01234, 0.005, "线元端点偏离控制点"};
  EXPECT_EQ(FindingLine(gap), "12    1234.5      端点偏离  0.0123m     0.0050m");
  const Finding kink{3, "280", FindingKind::Kink, -35.25, 20.0, ""};
  EXPECT_EQ(FindingLine(kink), "3     280         方位折角  -35.2″     20.0″");
  const Finding number{7, "72O", FindingKind::Number, {}, {}, ""};
  EXPECT_EQ(FindingLine(number), "7     72O         数字错误");
}

}  // namespace
}  // namespace kelvane
