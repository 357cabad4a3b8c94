// The reverse computation against the program's own forward stakes.
#include "stakes/Reverse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/ForwardStake.hpp"
#include "tests/support/RoadDesign.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

using testing::road::INFINITE;
using testing::road::RoadDesign;

constexpr double TOLERANCE = 1e-4;  // metres: 0.1 mm in chainage and in offset

// Control records with their chainage table, built once.
struct Road {
  explicit Road(std::vector<std::string> r)
      : records(std::move(r)), table(BuildChainageTable(records)) {}
  std::vector<std::string> records;
  ChainageTable table;
};

using Forward = testing::StakeOnElement;

// The range run's stake at chainage k with offset d and the deflection "90.0000".
Forward ForwardStake(const Road& road, double k, double d) {
  return testing::StakeAt(road.records, road.table, k, d);
}

PlanePoint ForwardPoint(const Road& road, double k, double d) {
  return testing::StakePoint(road.records, road.table, k, d);
}

// The centre line as a dense polyline, for the nearest distance by brute force.
std::vector<PlanePoint> Dense(const Road& records, double k0, double k1, double step) {
  std::vector<PlanePoint> points;
  for (double k = k0; k < k1; k += step) points.push_back(ForwardPoint(records, k, 0.0));
  points.push_back(ForwardPoint(records, k1, 0.0));
  return points;
}

// Vertices `step` metres of chainage apart lie at most that far apart, so from a vertex at
// distance D none of the next (D - best) / step can be nearer than the best so far; a coarse
// pass first makes the best small.
double NearestDistance(const std::vector<PlanePoint>& dense, PlanePoint p, double step) {
  double best = INFINITY;
  for (std::size_t i = 0; i < dense.size(); i += 64) best = std::min(best, p.distanceTo(dense[i]));
  for (std::size_t i = 0; i < dense.size();) {
    const double d = p.distanceTo(dense[i]);
    best = std::min(best, d);
    i += std::max<std::size_t>(1, static_cast<std::size_t>((d - best) / (step * 1.01)));
  }
  return best;
}

// A random alignment of 8 to 12 groups: every group kind appears, each turning either way.
RoadDesign RandomAlignment(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto in = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  auto turn = [&] { return unit(rng) < 0.5 ? -1 : +1; };
  RoadDesign a(in(0, 500), in(-2000, 2000), in(-2000, 2000), in(0, 2 * PI));
  a.straight(in(60, 200));
  std::vector<int> groups = {0, 1, 2, 3, 4};
  std::uniform_int_distribution<int> pick(0, 4);
  for (int i = 0; i < 5; ++i) groups.push_back(pick(rng));
  std::shuffle(groups.begin(), groups.end(), rng);
  for (int g : groups) {
    const double r = in(80, 1200);
    const double ls = std::min(in(30, 120), r * 0.8);
    const double arc = r * in(0.05, 0.6);
    const int s = turn();
    switch (g) {
      case 0:  // simple arc between straights, no transitions
        a.arc(r, s, arc);
        break;
      case 1:  // transition, arc, transition
        a.transition(INFINITE, r, s, ls);
        a.arc(r, s, arc);
        a.transition(r, INFINITE, s, ls);
        break;
      case 2: {  // egg: arc, transition between two finite radii, arc
        const double r2 = r * in(0.45, 0.7);
        a.transition(INFINITE, r, s, ls);
        a.arc(r, s, arc * 0.5);
        a.transition(r, r2, s, std::min(in(30, 80), r2 * 0.8));
        a.arc(r2, s, r2 * in(0.05, 0.4));
        a.transition(r2, INFINITE, s, std::min(ls, r2 * 0.8));
        break;
      }
      case 3:  // reverse curve: the direction changes where the two transitions meet
        a.transition(INFINITE, r, s, ls);
        a.arc(r, s, arc * 0.5);
        a.transition(r, INFINITE, s, ls);
        a.transition(INFINITE, r, -s, ls);
        a.arc(r, -s, arc * 0.5);
        a.transition(r, INFINITE, -s, ls);
        break;
      case 4:  // two transitions without an arc
        a.transition(INFINITE, r, s, ls);
        a.transition(r, INFINITE, s, ls);
        break;
    }
    a.straight(in(40, 200));
  }
  return a;
}

TEST(Reverse, RandomStakesComeBackWithinATenthOfAMillimetre) {
  std::mt19937_64 rng(20261222);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::set<std::pair<int, int>> kinds;  // (element kind, turn sign) met
  int stakes = 0, notNearest = 0;
  for (int alignment = 0; alignment < 12; ++alignment) {
    const RoadDesign design = RandomAlignment(rng);
    const Road records(design.records());
    const ReverseAlignment reverse(records.records);
    ASSERT_TRUE(reverse.skippedRows().empty());
    const std::vector<double>& joins = design.joins();
    const double k0 = joins.front(), kEnd = design.chainage();
    const std::vector<PlanePoint> dense = Dense(records, k0, kEnd, 0.25);
    for (int i = 0; i < 400; ++i) {
      double k;
      if (i % 3 == 0) {  // at or within a millimetre of a join
        const double join = joins[static_cast<std::size_t>(i / 3) % joins.size()];
        k = join + (i % 2 ? 1 : -1) * (i % 4 == 0 ? 0.0 : unit(rng) * 1e-3);
      } else {
        k = k0 + (kEnd - k0) * unit(rng);
      }
      k = std::min(std::max(k, k0), kEnd);
      const Forward f = ForwardStake(records, k, 0.0);
      double inside = 30.0;  // on the side the road turns to
      if (f.kind == Circular) inside = std::min(inside, 0.8 * f.r1);
      if (f.kind == Transition) inside = std::min(inside, 0.8 * std::min(f.r1, f.r2));
      const double lo = f.turnSign > 0 ? -30.0 : -inside;
      const double hi = f.turnSign > 0 ? inside : 30.0;
      const double d = lo + (hi - lo) * unit(rng);
      const PlanePoint p = ForwardPoint(records, k, d);
      // A stake nearer to another part of the road has that part's foot.
      if (NearestDistance(dense, p, 0.25) < std::fabs(d) - 0.01) {
        ++notNearest;
        continue;
      }
      ++stakes;
      kinds.insert({f.kind, f.kind == Straight ? 0 : f.turnSign});
      const ReverseResult r = reverse.locate(p);
      SCOPED_TRACE(::testing::Message() << "alignment " << alignment << " K " << FormatFixed(k, 6)
                                        << " d " << FormatFixed(d, 6));
      ASSERT_EQ(r.status, ReverseStatus::Ok);
      EXPECT_NEAR(r.chainage, k, TOLERANCE);
      EXPECT_NEAR(r.offset, d, TOLERANCE);
      EXPECT_NEAR(r.distance, std::fabs(d), TOLERANCE);
    }
  }
  EXPECT_LT(notNearest, stakes / 20);  // the filter leaves almost every stake in
  const std::set<std::pair<int, int>> all = {
      {Straight, 0}, {Circular, -1}, {Circular, 1}, {Transition, -1}, {Transition, 1}};
  EXPECT_EQ(kinds, all);
}

// Any point near the road: its result is the nearest point of the centre line, and the
// forward stake of that result is the point itself.
TEST(Reverse, AnyPointGetsTheNearestFootAndItsForwardStake) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int alignment = 0; alignment < 4; ++alignment) {
    const RoadDesign design = RandomAlignment(rng);
    const Road records(design.records());
    const ReverseAlignment reverse(records.records);
    const double k0 = design.joins().front(), kEnd = design.chainage();
    const std::vector<PlanePoint> dense = Dense(records, k0, kEnd, 0.1);
    for (int i = 0; i < 300; ++i) {
      const PlanePoint c = ForwardPoint(records, k0 + (kEnd - k0) * unit(rng), 0.0);
      const PlanePoint p(c.x + (unit(rng) - 0.5) * 400, c.y + (unit(rng) - 0.5) * 400);
      const ReverseResult r = reverse.locate(p);
      SCOPED_TRACE(::testing::Message() << "alignment " << alignment << " point "
                                        << FormatFixed(p.x, 6) << "," << FormatFixed(p.y, 6));
      // The polyline's vertices lie on the road, so none may be nearer than the foot; the
      // foot lies within the sagitta of 5 cm steps of a vertex.
      const double nearest = NearestDistance(dense, p, 0.1);
      EXPECT_LE(r.distance, nearest + 1e-6);
      EXPECT_GE(r.distance, nearest - 0.05);
      if (r.status != ReverseStatus::Ok) continue;
      const PlanePoint back = ForwardPoint(records, r.chainage, r.offset);
      EXPECT_NEAR(back.x, p.x, TOLERANCE);
      EXPECT_NEAR(back.y, p.y, TOLERANCE);
    }
  }
}

// A hairpin of radius 30 between two straights 200 m long: points on the inside near the
// radius stay on their own branch.
TEST(Reverse, HairpinKeepsEachPointOnItsBranch) {
  RoadDesign design(1000, 5000, 5000, 0.0);
  design.straight(200);
  design.transition(INFINITE, 30, +1, 20);
  design.arc(30, +1, 30 * (PI - 20.0 / 30.0));  // the transitions turn the rest of 180 degrees
  design.transition(30, INFINITE, +1, 20);
  design.straight(200);
  const Road records(design.records());
  const ReverseAlignment reverse(records.records);
  const std::vector<double>& j = design.joins();
  struct Case {
    double k, d;
  } cases[] = {
      {j[1] - 5, 29},    {j[1] + 10, 27},  {j[2] + 1, 27},   {j[2] + 25, 28.5},
      {j[2] + 47, 29.5}, {j[3] - 1, 27},   {j[3] + 10, 27},  {j[4] + 5, 29},
      {j[2] + 30, -30},  {j[1] - 100, 15}, {j[4] + 100, 15}, {j[2] + 0.5, 29.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "K " << c.k << " d " << c.d);
    const PlanePoint p = ForwardPoint(records, c.k, c.d);
    const ReverseResult r = reverse.locate(p);
    ASSERT_EQ(r.status, ReverseStatus::Ok);
    EXPECT_NEAR(r.chainage, c.k, TOLERANCE);
    EXPECT_NEAR(r.offset, c.d, TOLERANCE);
  }
}

// A loop ramp that turns 300 degrees on one arc of radius 40: each point inside has two
// stationary points on the arc, the nearest and the farthest.
TEST(Reverse, LoopRampGivesTheNearestOfItsStationaryPoints) {
  RoadDesign design(0, 1000, 1000, 1.0);
  design.straight(80);
  design.transition(INFINITE, 40, -1, 30);
  design.arc(40, -1, 40 * (300 * PI / 180 - 30.0 / 40.0));
  design.transition(40, INFINITE, -1, 30);
  design.straight(80);
  const Road road(design.records());
  const ReverseAlignment reverse(road.records);
  const std::vector<double>& j = design.joins();
  const std::vector<PlanePoint> dense = Dense(road, j.front(), design.chainage(), 0.1);
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    const double k = j[2] + (j[3] - j[2]) * unit(rng);
    const double d = -0.8 * 40 * unit(rng);  // inside the left-hand loop
    SCOPED_TRACE(::testing::Message() << "K " << FormatFixed(k, 6) << " d " << FormatFixed(d, 6));
    const PlanePoint p = ForwardPoint(road, k, d);
    const ReverseResult r = reverse.locate(p);
    if (NearestDistance(dense, p, 0.1) < std::fabs(d) - 0.01) {
      // Nearer to a straight or a transition: any point's properties still hold.
      EXPECT_LE(r.distance, NearestDistance(dense, p, 0.1) + 1e-6);
      continue;
    }
    ASSERT_EQ(r.status, ReverseStatus::Ok);
    EXPECT_NEAR(r.chainage, k, TOLERANCE);
    EXPECT_NEAR(r.offset, d, TOLERANCE);
  }
}

// Egg-shaped transitions between close radii, where the clothoid's tangent angle runs far
// beyond the range of its series, both ways and both directions.
TEST(Reverse, EggTransitionsBetweenCloseRadii) {
  struct Egg {
    double r1, r2;
  } const eggs[] = {{600, 601}, {601, 600}, {40, 35}, {35, 40}};
  for (const Egg& egg : eggs) {
    for (int s : {+1, -1}) {
      SCOPED_TRACE(::testing::Message() << egg.r1 << " to " << egg.r2 << " turning " << s);
      RoadDesign design(0, 1000, 1000, 0.3);
      design.straight(50);
      design.arc(egg.r1, s, 30);
      design.transition(egg.r1, egg.r2, s, 40);
      design.arc(egg.r2, s, 30);
      const Road road(design.records());
      const ReverseAlignment reverse(road.records);
      EXPECT_TRUE(reverse.skippedRows().empty());
      for (double k = 80; k <= 120; k += 0.7) {
        for (double d : {-25.0, -4.0, 0.0, 4.0, 25.0}) {
          const PlanePoint p = ForwardPoint(road, k, d);
          const ReverseResult r = reverse.locate(p);
          ASSERT_EQ(r.status, ReverseStatus::Ok) << k << " " << d;
          EXPECT_NEAR(r.chainage, k, TOLERANCE) << k << " " << d;
          EXPECT_NEAR(r.offset, d, TOLERANCE) << k << " " << d;
        }
      }
    }
  }
}

TEST(Reverse, PointsBeyondTheEndsAreReportedSo) {
  RoadDesign design(500, 1000, 1000, 0.4);
  design.straight(100);
  design.transition(INFINITE, 300, -1, 60);
  design.arc(300, -1, 80);
  const Road records(design.records());
  const ReverseAlignment reverse(records.records);
  const double k0 = 500, kEnd = design.chainage();
  // The first and last points and their stake directions, from the forward computation.
  const PlanePoint start = ForwardPoint(records, k0, 0), startRight = ForwardPoint(records, k0, 1);
  const Forward end = ForwardStake(records, kEnd, 0);
  const double az0 = ForwardStake(records, k0, 0).at.azimuth;
  auto along = [](PlanePoint p, double az, double a, double d) {
    return PlanePoint(p.x + a * std::cos(az) + d * std::cos(az + PI / 2),
                      p.y + a * std::sin(az) + d * std::sin(az + PI / 2));
  };
  struct Case {
    PlanePoint p;
    ReverseStatus status;
    double k, d;
  } cases[] = {
      {along(start, az0, -10, 5), ReverseStatus::BeyondStart, 0, 0},
      {along(start, az0, -1.5e-3, 0), ReverseStatus::BeyondStart, 0, 0},
      {along(start, az0, -50, -40), ReverseStatus::BeyondStart, 0, 0},
      {along(PlanePoint(end.at.x, end.at.y), end.at.azimuth, 10, 5), ReverseStatus::BeyondEnd, 0,
       0},
      {along(PlanePoint(end.at.x, end.at.y), end.at.azimuth, 1.5e-3, -2), ReverseStatus::BeyondEnd,
       0, 0},
      // Within a millimetre beyond an end, as points written to the millimetre fall: on the
      // road at the end's chainage.
      {along(start, az0, -0.9e-3, 7.5), ReverseStatus::Ok, k0, 7.5},
      {along(PlanePoint(end.at.x, end.at.y), end.at.azimuth, 0.9e-3, -7.5), ReverseStatus::Ok, kEnd,
       -7.5},
      {startRight, ReverseStatus::Ok, k0, 1},
      {ForwardPoint(records, kEnd, -7), ReverseStatus::Ok, kEnd, -7},
      {ForwardPoint(records, k0 + 1e-3, 12), ReverseStatus::Ok, k0 + 1e-3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << FormatFixed(c.p.x, 6) << "," << FormatFixed(c.p.y, 6));
    const ReverseResult r = reverse.locate(c.p);
    EXPECT_EQ(r.status, c.status);
    if (c.status == ReverseStatus::Ok) {
      EXPECT_NEAR(r.chainage, c.k, TOLERANCE);
      EXPECT_NEAR(r.offset, c.d, TOLERANCE);
    } else {
      const PlanePoint foot =
          c.status == ReverseStatus::BeyondStart ? start : PlanePoint(end.at.x, end.at.y);
      EXPECT_NEAR(r.foot.x, foot.x, 1e-9);
      EXPECT_NEAR(r.foot.y, foot.y, 1e-9);
    }
  }
}

// An element that cannot be computed is left out and named by its first row; the rest of the
// road still answers.
TEST(Reverse, ElementsThatCannotBeComputedAreSkipped) {
  auto rec = [](const char* k, const char* type, const char* r, const char* x, const char* y) {
    return ControlRecord::compose(k, type, r, x, y);
  };
  const std::string line = "直线", arc = "圆曲线", spiral = "缓和曲线", end = "终点";
  // A record that is not read as numbers spoils both elements it bounds; the other faults
  // only the element that starts at row 2.
  struct Case {
    const char* what;
    std::string bad;   // row 2
    std::string next;  // row 3
    std::vector<int> skipped;
  } cases[] = {
      {"chainage with a letter", rec("10O", line.c_str(), "∞", "100", "0"), "", {1, 2}},
      {"X beyond the doubles", rec("100", line.c_str(), "∞", "1e999", "0"), "", {1, 2}},
      {"Y with a trailing word", rec("100", line.c_str(), "∞", "100", "0m"), "", {1, 2}},
      {"radius not a number", rec("100", arc.c_str(), "R300", "100", "0"), "", {1, 2}},
      {"circular radius 0", rec("100", arc.c_str(), "0", "100", "0"), "", {2}},
      {"circular radius infinite", rec("100", arc.c_str(), "-∞", "100", "0"), "", {2}},
      {"transition between equal radii",
       rec("100", spiral.c_str(), "-500", "100", "0"),
       rec("200", line.c_str(), "500", "200", "0"),
       {2}},
      {"transition between two infinite radii",
       rec("100", spiral.c_str(), "∞", "100", "0"),
       "",
       {2}},
      {"straight between identical points", rec("100", line.c_str(), "∞", "200", "0"), "", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> records = {
        rec("0", line.c_str(), "∞", "0", "0"), c.bad,
        c.next.empty() ? rec("200", line.c_str(), "∞", "200", "0") : c.next,
        rec("300", end.c_str(), "∞", "300", "0")};
    const ReverseAlignment reverse(records);
    EXPECT_EQ(reverse.skippedRows(), c.skipped);
    ASSERT_TRUE(reverse.usable());
    const ReverseResult r = reverse.locate(PlanePoint(250, 3));
    EXPECT_EQ(r.status, ReverseStatus::Ok);
    EXPECT_NEAR(r.chainage, 250, 1e-6);  // 90.0000 is 1.570796 rad: 3 m off, 1e-6 m back
    EXPECT_NEAR(r.offset, 3, 1e-6);
  }
  EXPECT_EQ(UncomputableElementMessage(12), "第12行开始的线元无法计算，请检查控制数据!");
}

// Between two change points at one chainage no stake is computed, so nothing is said of it.
TEST(Reverse, ElementOfZeroLengthIsLeftOutSilently) {
  const ReverseAlignment reverse({ControlRecord::compose("0", "直线", "∞", "0", "0"),
                                  ControlRecord::compose("100", "缓和曲线", "∞", "100", "0"),
                                  ControlRecord::compose("100", "直线", "∞", "100", "0"),
                                  ControlRecord::compose("200", "终点", "∞", "200", "0")});
  EXPECT_TRUE(reverse.skippedRows().empty());
  const ReverseResult r = reverse.locate(PlanePoint(100, -2));
  EXPECT_EQ(r.status, ReverseStatus::Ok);
  EXPECT_NEAR(r.chainage, 100, 1e-5);
  EXPECT_NEAR(r.offset, -2, 1e-9);
}

// Offsets beyond any road, and feet the search cannot place to 0.1 mm, give no chainage.
TEST(Reverse, PointsFarBeyondAnyRoadAreFar) {
  const ReverseAlignment reverse({ControlRecord::compose("0", "直线", "∞", "3456120", "512340"),
                                  ControlRecord::compose("100", "终点", "∞", "3456220", "512340")});
  struct Case {
    PlanePoint p;
    ReverseStatus status;
  } cases[] = {
      {{3456170, 512340 + 9.9e6}, ReverseStatus::Ok},
      {{3456170, 512340 + 1.1e7}, ReverseStatus::Far},
      {{3456170, 512340 - 9.9e6}, ReverseStatus::Ok},
      {{3456170, 512340 - 1.1e7}, ReverseStatus::Far},
      {{1e18, 512340}, ReverseStatus::BeyondEnd},
      {{-1e18, 512340}, ReverseStatus::BeyondStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
    const ReverseResult r = reverse.locate(c.p);
    EXPECT_EQ(r.status, c.status);
    // 90.0000 is 1.570796 rad: 9.9e6 m out, the stake line meets the road 3.2 m aside.
    if (r.status == ReverseStatus::Ok) {
      EXPECT_NEAR(r.chainage, 50, 3.3);
      EXPECT_NEAR(std::fabs(r.offset), 9.9e6, 1e-3);
    }
  }
}

// A road that winds back beside itself every 30 m: the index of the element circles must not
// pass over the element that holds the nearest point.
TEST(Reverse, ManyElementsSideBySideFindTheirOwnFoot) {
  RoadDesign design(0, 1000, 1000, 0.0);
  int turn = +1;
  for (int i = 0; i < 150; ++i) {
    design.straight(200);
    design.arc(15, turn, 15 * PI);
    turn = -turn;
  }
  const Road road(design.records());
  const ReverseAlignment reverse(road.records);
  ASSERT_TRUE(reverse.skippedRows().empty());
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> chainage(0, design.chainage()), offset(-14, 14);
  for (int i = 0; i < 3000; ++i) {
    const double k = chainage(rng), d = offset(rng);
    const ReverseResult r = reverse.locate(ForwardPoint(road, k, d));
    ASSERT_EQ(r.status, ReverseStatus::Ok) << k << " " << d;
    EXPECT_NEAR(r.chainage, k, TOLERANCE) << k << " " << d;
    EXPECT_NEAR(r.offset, d, TOLERANCE) << k << " " << d;
  }
}

TEST(Reverse, TooFewRecordsGiveNoAlignment) {
  EXPECT_FALSE(ReverseAlignment({}).usable());
  EXPECT_EQ(ReverseAlignment({}).locate(PlanePoint(1, 2)).status, ReverseStatus::BeyondStart);
  EXPECT_FALSE(ReverseAlignment({ControlRecord::compose("0", "直线", "∞", "0", "0")}).usable());
}

}  // namespace
}  // namespace kelvane
