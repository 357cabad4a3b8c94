// The road from its intersection points: worked examples, refusals, and random JD tables
// whose control records stake the exact road.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"
#include "road/Station.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double DEG = PI / 180.0;

// Azimuths run from the x axis towards y. A negative distance walks backwards, which RandomTable
// uses to set a start point behind its JD.
PlanePoint Ahead(PlanePoint p, double azimuth, double distance) {
  return PlanePoint(p.x + distance * std::cos(azimuth), p.y + distance * std::sin(azimuth));
}

IntersectionPoint Point(std::string name, PlanePoint p, double r = 0, double ls1 = 0,
                        double ls2 = 0) {
  return {std::move(name), p.x, p.y, r, ls1, ls2};
}

// A start 1000 m before the JD on azimuth 30°, the JD at `jdChainage`, the end 1000 m after.
JdTable OneCurve(double jdChainage, double deflection, double r, double ls1, double ls2) {
  const double in = 30 * DEG;
  const PlanePoint start(3456000.0, 501000.0);
  const PlanePoint jd = Ahead(start, in, 1000);
  JdTable t;
  // Chainage up to the JD runs along the first tangent, so starting 1000 m lower puts the JD
  // exactly at jdChainage: K11+765.43 gives a start of 10765.43.
  t.startChainage = jdChainage - 1000;
  // A positive deflection increases the azimuth, which is a turn to the right; a negative one
  // turns left.
  t.points = {Point("QD", start), Point("JD1", jd, r, ls1, ls2),
              Point("ZD", Ahead(jd, in + deflection, 1000))};
  return t;
}

// Reads a station as metres, K11+765.43 as 11765.43. The check is an EXPECT because gtest's fatal
// assertions need a function returning void.
double Station(const char* text) {
  double m = 0;
  EXPECT_TRUE(ParseStationMetres(text, m)) << text;
  return m;
}

TEST(IntersectionPoints, WorkedExampleWithTransitions) {
  // With R = 450 and ls = 100, p is about 0.9255 and q about 49.9794. T is then 450.9255 *
  // tan(11.9167°) + 49.9794 = 145.141, and the length 450 * 0.41597 + 100 = 287.187.
  const JdTable t = OneCurve(Station("K11+765.43"), (23 + 50 / 60.0) * DEG, 450, 100, 100);
  const CurveTable ct = ComputeCurveTable(t);
  ASSERT_EQ(ct.error, "");
  ASSERT_EQ(ct.curves.size(), 1u);
  const JdCurve& c = ct.curves[0];
  EXPECT_NEAR(c.t1, 145.141, 0.001);
  EXPECT_NEAR(c.t2, 145.141, 0.001);
  EXPECT_NEAR(c.length, 287.187, 0.001);
  EXPECT_NEAR(c.external, 10.857, 0.001);
  EXPECT_NEAR(c.jd, Station("K11+765.43"), 1e-9);
  EXPECT_NEAR(c.zh, Station("K11+620.289"), 0.001);
  EXPECT_NEAR(c.hy, Station("K11+720.289"), 0.001);
  EXPECT_NEAR(c.qz, Station("K11+763.882"), 0.001);
  EXPECT_NEAR(c.yh, Station("K11+807.475"), 0.001);
  EXPECT_NEAR(c.hz, Station("K11+907.475"), 0.001);
  EXPECT_GT(c.deflection, 0);
  EXPECT_EQ(DeflectionText(c.deflection), "右23°50′00.0″");
  // Equal transitions: the textbook forms with the exact p and q.
  EXPECT_NEAR(c.t1, (450 + c.p1) * std::tan(c.deflection / 2) + c.q1, 1e-9);
  EXPECT_NEAR(c.external, (450 + c.p1) / std::cos(c.deflection / 2) - 450, 1e-9);
  EXPECT_NEAR(c.correction, 2 * c.t1 - c.length, 1e-9);
  // The main points lie on the tangents and the circle.
  const PlanePoint jd(t.points[1].x, t.points[1].y);
  EXPECT_NEAR(jd.distanceTo(c.zhPoint), c.t1, 1e-6);
  EXPECT_NEAR(jd.distanceTo(c.hzPoint), c.t2, 1e-6);
  EXPECT_NEAR(c.centre.distanceTo(c.hyPoint), 450, 1e-6);
  EXPECT_NEAR(c.centre.distanceTo(c.qzPoint), 450, 1e-6);
  EXPECT_NEAR(c.centre.distanceTo(c.yhPoint), 450, 1e-6);
  // The 1000 m after the JD are measured on the tangent, so the road ends short of jd + 1000 by
  // the correction, 2 * 145.141 - 287.187 = 3.095.
  EXPECT_NEAR(ct.endChainage, c.jd + 1000 - c.correction, 1e-9);
}

// T is 300 * tan(21.8°) = 119.99 and the length 300 * 0.76096 = 228.29. The sign of the turn
// changes the deflection text but not these lengths, so both passes share the expected numbers.
TEST(IntersectionPoints, WorkedCircularCurveAndLeftTurn) {
  for (double sign : {1.0, -1.0}) {
    const JdTable t = OneCurve(Station("K5+119.99"), sign * (43 + 36 / 60.0) * DEG, 300, 0, 0);
    const CurveTable ct = ComputeCurveTable(t);
    ASSERT_EQ(ct.error, "");
    const JdCurve& c = ct.curves[0];
    EXPECT_NEAR(c.t1, 119.99, 0.005);
    EXPECT_NEAR(c.length, 228.29, 0.005);
    EXPECT_NEAR(c.external, 23.11, 0.005);
    EXPECT_NEAR(c.zh, Station("K5+000"), 0.005);
    EXPECT_NEAR(c.hz, Station("K5+228.29"), 0.005);
    EXPECT_EQ(c.hy, c.zh);
    EXPECT_EQ(c.yh, c.hz);
    EXPECT_EQ(DeflectionText(c.deflection), sign > 0 ? "右43°36′00.0″" : "左43°36′00.0″");
    const std::vector<std::string> rows = CurveTableRows(t, ct);
    bool zy = false;
    for (const std::string& row : rows) zy = zy || row.find("ZY") != std::string::npos;
    EXPECT_TRUE(zy);
  }
}

// On a sharp curve the truncated series of p and q move T by millimetres; the exact clothoid
// gives T from p and q that satisfy the curve's own geometry.
TEST(IntersectionPoints, SharpUnequalTransitionsUseTheExactClothoid) {
  const JdTable t = OneCurve(1000, 95 * DEG, 95.78, 110, 100);
  const CurveTable ct = ComputeCurveTable(t);
  ASSERT_EQ(ct.error, "");
  const JdCurve& c = ct.curves[0];
  const double R = 95.78, a = 95 * DEG;
  // T1 from the textbook series of p and q, with one and with two terms.
  const auto seriesT1 = [&](int terms) {
    const auto p = [&](double ls) {
      return ls * ls / (24 * R) - (terms > 1 ? std::pow(ls, 4) / (2688 * std::pow(R, 3)) : 0);
    };
    const auto q = [&](double ls) { return ls / 2 - (terms > 1 ? std::pow(ls, 3) / (240 * R * R) : 0); };
    // For unequal transitions the other side's shift enters too: T1 = (R + p2) / sin a - (R + p1)
    // / tan a + q1. With p1 = p2 it reduces to (R + p) * tan(a / 2) + q. At 95° the tangent is
    // negative, so the second term adds.
    return (R + p(100)) / std::sin(a) - (R + p(110)) / std::tan(a) + q(110);
  };
  std::printf("T1 %.4f, two-term series %+.4f, one-term %+.4f\n", c.t1, seriesT1(2) - c.t1,
              seriesT1(1) - c.t1);
  // These are lower bounds: T1 has to differ from both series by more than the stated amount, so
  // computing it from a truncated series would fail here.
  EXPECT_GT(std::fabs(seriesT1(2) - c.t1), 0.003);
  EXPECT_GT(std::fabs(seriesT1(1) - c.t1), 0.03);
  // Both transitions end on the shifted circle, tangent to it.
  EXPECT_NEAR(c.centre.distanceTo(c.hyPoint), R, 1e-6);
  EXPECT_NEAR(c.centre.distanceTo(c.yhPoint), R, 1e-6);
  // The centre seen from either tangent: R + p off the line, q along it past ZH / before HZ.
  const PlanePoint jd(t.points[1].x, t.points[1].y);
  EXPECT_NEAR(jd.distanceTo(c.zhPoint), c.t1, 1e-6);
  EXPECT_NEAR(jd.distanceTo(c.hzPoint), c.t2, 1e-6);
  double az = 0;
  // RoadPointAt writes the azimuth through the pointer. Point and azimuth at HZ must both agree
  // with what ComputeCurveTable stored for the curve's end.
  const PlanePoint hz = RoadPointAt(t, ct, c.hz, &az);
  EXPECT_NEAR(hz.distanceTo(c.hzPoint), 0, 1e-6);
  EXPECT_NEAR(az, c.outAzimuth, 1e-9);
  const PlanePoint hy = RoadPointAt(t, ct, c.hy, &az);
  EXPECT_NEAR(hy.distanceTo(c.hyPoint), 0, 1e-9);
  // The two clothoids and the arc join with one curve length.
  EXPECT_NEAR(c.hz - c.zh, c.length, 1e-9);
  // The transitions turn 110 / (2R) = 0.574 and 100 / (2R) = 0.522 of the 1.658 radians, and the
  // arc turns the rest over 53.81 m. With the 210 m of transitions the length is 263.81.
  EXPECT_NEAR(c.length, R * (95 * DEG - c.beta1 - c.beta2) + 210, 1e-9);
}

TEST(IntersectionPoints, Refusals) {
  const PlanePoint a(1000, 1000);
  struct Case {
    const char* what;
    std::vector<IntersectionPoint> points;
    const char* named;  // a JD the message names
  };
  // b lies 500 m along x, so the incoming azimuth is 0 and the azimuth given to the next Ahead is
  // the deflection at b itself: 1 means one radian.
  const PlanePoint b = Ahead(a, 0, 500);
  // The lengths miss the limits plainly. With a deflection of 1, R = 3000 needs T = 1638.9 where
  // 500 m are available, and R = 300 needs 163.9 where 100 are. Transitions of 150 + 150 at R =
  // 100 turn 1.5 radians, more than 60°. The overlapping tangents need 127.7 twice within 200 m.
  const std::vector<Case> cases = {
      {"one point", {Point("QD", a)}, "起点"},  // names no JD
      {"equal points", {Point("QD", a), Point("JD1", a, 300), Point("ZD", b)}, "JD1"},
      {"no radius", {Point("QD", a), Point("JD1", b), Point("ZD", Ahead(b, 1, 500))}, "JD1"},
      {"negative radius",
       {Point("QD", a), Point("JD1", b, -300), Point("ZD", Ahead(b, 1, 500))},
       "JD1"},
      {"half a turn", {Point("QD", a), Point("JD1", b, 300), Point("ZD", Ahead(b, PI, 300))}, "JD1"},
      {"transitions too long",
       {Point("QD", a), Point("JD1", b, 100, 150, 150), Point("ZD", Ahead(b, 60 * DEG, 500))},
       "JD1"},
      {"negative transition",
       {Point("QD", a), Point("JD1", b, 300, -10, 10), Point("ZD", Ahead(b, 1, 500))},
       "JD1"},
      {"T1 before the start",
       {Point("QD", a), Point("JD1", b, 3000), Point("ZD", Ahead(b, 1, 5000))},
       "QD"},
      {"T2 after the end",
       {Point("QD", a), Point("JD1", b, 300, 0, 0), Point("ZD", Ahead(b, 1, 100))},
       "ZD"},
      {"T2 past a JD on a straight",
       {Point("QD", a), Point("JD1", b, 300), Point("JD2", Ahead(b, 1, 100)),
        Point("ZD", Ahead(Ahead(b, 1, 100), 1, 500))},
       "JD1"},
      {"T1 past a JD on a straight",
       {Point("QD", a), Point("JD1", Ahead(a, 0, 100)), Point("JD2", b, 1000),
        Point("ZD", Ahead(b, 1, 1000))},
       "T1"},
      {"overlapping tangents",
       {Point("QD", a), Point("JD1", b, 500), Point("JD2", Ahead(b, 0.5, 200), 500),
        Point("ZD", Ahead(Ahead(b, 0.5, 200), 0, 1000))},
       "JD2"},
  };
  for (const Case& c : cases) {
    JdTable t;
    t.points = c.points;
    const CurveTable ct = ComputeCurveTable(t);
    EXPECT_NE(ct.error, "") << c.what;
    // The one-point table has no JD to name, so 起点 marks a case where a nonempty error is enough.
    // The string_view compares the text, not the pointers.
    if (std::string_view(c.named) != "起点") {
      EXPECT_NE(ct.error.find(c.named), std::string::npos) << c.what << ": " << ct.error;
    }
    EXPECT_TRUE(ct.curves.empty()) << c.what;
  }
}

// Points on one line have no deflection to round off, so a radius there brings a warning, while a
// missing one is accepted, unlike at a real turn.
TEST(IntersectionPoints, CollinearPointsCarryNoCurve) {
  const PlanePoint a(0, 0);
  JdTable t;
  t.points = {Point("QD", a), Point("JD1", Ahead(a, 0.3, 400), 500, 50),
              Point("JD2", Ahead(a, 0.3, 900)), Point("ZD", Ahead(a, 0.3, 1500))};
  const CurveTable ct = ComputeCurveTable(t);
  ASSERT_EQ(ct.error, "");
  ASSERT_EQ(ct.warnings.size(), 1u);  // JD1 has a radius, JD2 none
  EXPECT_NE(ct.warnings[0].find("JD1"), std::string::npos);
  EXPECT_FALSE(ct.curves[0].curve);
  EXPECT_NEAR(ct.endChainage, 1500, 1e-9);
  std::string error;
  const std::vector<std::string> records = CurveControlRecords(t, ct, error);
  EXPECT_TRUE(CheckAlignment(records, {}).empty());
}

// An exact random road: the tables of random JDs with both turns, circular curves, equal and
// unequal transitions, curves meeting without a straight (S-curves, a transition meeting an
// arc without one, curves starting at the start or ending at the end point). Radii and
// transitions are whole metres as designs give them; every element is at least 40 m, so that
// the millimetres of the records cannot tilt it by more than the check's kink tolerance.
JdTable RandomTable(std::mt19937& rng, int jds) {
  std::uniform_real_distribution<double> unit(0, 1);
  constexpr double SHORTEST = 40;
  struct Jd {
    double deflection, r, ls1, ls2, t1, t2;
  };
  const auto length = [&](double from, double span) { return std::round(from + unit(rng) * span); };
  std::vector<Jd> list;
  for (int i = 0; i < jds; ++i) {
    Jd j{};
    const double turn = unit(rng) < 0.5 ? -1 : 1;
    j.r = length(60, 2000);
    // Draws below 0.25 give a circular curve, those up to 0.6 equal transitions; the rest draw the
    // sides separately, with a 0.3 chance of none on a side.
    const double kind = unit(rng);
    if (kind < 0.6) {
      j.ls1 = j.ls2 = kind < 0.25 ? 0 : length(SHORTEST, 150);
    } else {
      j.ls1 = unit(rng) < 0.3 ? 0 : length(SHORTEST, 150);
      j.ls2 = unit(rng) < 0.3 ? 0 : length(SHORTEST, 150);
    }
    double least = (j.ls1 + j.ls2 + SHORTEST) / j.r;
    // Long transitions at a small radius would turn too far, so both are given up. With r = 60 and
    // 100 + 100, least is 4, and becomes 40 / 60 = 0.667.
    if (least > 2.7) j.ls1 = j.ls2 = 0, least = SHORTEST / j.r;
    // The angle the two transitions turn, ls / (2r) on either side; the arc gets what the
    // deflection has beyond it.
    const double ls = (j.ls1 + j.ls2) / (2 * j.r);
    // 2.8 keeps the deflection away from a half turn, where the tangents no longer meet. With r =
    // 100 and transitions of 100 + 100, 1 + 2.4 is capped at 2.8 and the arc still has 1.8
    // radians, 180 m.
    j.deflection = turn * std::min(ls + least + unit(rng) * 1.5, 2.8);
    if (std::fabs(j.deflection) - ls < SHORTEST / j.r) j.deflection = turn * (ls + SHORTEST / j.r);
    // The tangent lengths alone, from a table of this one JD.
    JdTable one = OneCurve(5000, j.deflection, j.r, j.ls1, j.ls2);
    const PlanePoint jd(one.points[1].x, one.points[1].y);
    // OneCurve's 1000 m legs can be too short: R = 2060 with 2.8 radians needs a tangent near 12
    // km. T1 and T2 do not depend on the legs.
    one.points[0] = Point("QD", Ahead(jd, 30 * DEG, -1e5));
    one.points[2] = Point("ZD", Ahead(jd, 30 * DEG + j.deflection, 1e5));
    const CurveTable ct = ComputeCurveTable(one);
    EXPECT_EQ(ct.error, "");
    // EXPECT has recorded the failure; a function returning a table cannot use ASSERT. Skipping
    // the JD keeps curves[0] from being read on an empty vector.
    if (!ct.error.empty()) continue;
    j.t1 = ct.curves[0].t1;
    j.t2 = ct.curves[0].t2;
    list.push_back(j);
  }
  JdTable t;
  t.startChainage = std::round(unit(rng) * 20000);
  PlanePoint p(3400000 + unit(rng) * 100000, 500000 + unit(rng) * 100000);
  double azimuth = unit(rng) * 2 * PI;
  t.points.push_back(Point("QD", p));
  double before = 0;  // T2 of the JD before
  // A zero here, in about 3 of 10 draws, makes two curves meet, or puts a curve's end on the start
  // or end point of the road.
  const auto straight = [&] { return unit(rng) < 0.3 ? 0 : length(SHORTEST, 300); };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Jd& j = list[i];
    // A leg between JDs holds the T2 of the one before, the straight, and this one's T1. Anything
    // shorter would overlap the curves.
    p = Ahead(p, azimuth, before + j.t1 + straight());
    t.points.push_back(Point("JD" + std::to_string(i + 1), p, j.r, j.ls1, j.ls2));
    azimuth += j.deflection;
    before = j.t2;
  }
  t.points.push_back(Point("ZD", Ahead(p, azimuth, before + straight())));
  return t;
}

// Finds points from the control records alone, for comparison with those computed from the JD
// table. It is built from views into the caller's strings; both tests that use it keep the records
// alive longer than the engine.
struct Engine {
  explicit Engine(const std::vector<std::string>& records)
      : engine(std::vector<std::string_view>(records.begin(), records.end())) {}
  PlanePoint at(double chainage) {
    StakePosition p;
    EXPECT_EQ(engine.checkStake(chainage), StakeRefusal::None) << chainage;
    EXPECT_TRUE(engine.position(chainage, 0, PI / 2, p));
    return PlanePoint(p.x, p.y);
  }
  StakeEngine engine;
};

// Passes the chainage through text with three decimals, 11620.28931 becoming 11620.289. The main
// points it is compared with stay unrounded, so up to 0.5 mm of the miss comes from this step.
double Rounded(double chainage) { return ScanDouble(FormatFixed(chainage, 3)); }

// Each round builds a table, turns it into control records, and compares the points staked from
// those with the exact ones. The fixed seed makes a failing round repeatable with the same
// standard library; the standard does not fix the distributions.
TEST(IntersectionPoints, RandomTablesStakeTheExactRoad) {
  std::mt19937 rng(20261224);
  double worstMain = 0, worstAnywhere = 0;
  int meetings = 0, zeroLength = 0;
  for (int round = 0; round < 200; ++round) {
    const JdTable t = RandomTable(rng, 1 + round % 7);
    const CurveTable ct = ComputeCurveTable(t);
    ASSERT_EQ(ct.error, "") << round;
    std::string error;
    const std::vector<std::string> records = CurveControlRecords(t, ct, error);
    ASSERT_EQ(error, "");
    const std::vector<Finding> findings = CheckAlignment(records, {});
    for (const Finding& f : findings)
      ADD_FAILURE() << "round " << round << " row " << f.row << " " << FindingKindName(f.kind);
    for (std::size_t k = 1; k < records.size(); ++k)
      zeroLength += ControlRecord::chainageKey(records[k]) == ControlRecord::chainageKey(records[k - 1]);

    Engine engine(records);
    for (const JdCurve& c : ct.curves) {
      // index counts from 1, so the curve before is at index - 2, and the first condition keeps
      // the first curve from reading before the vector.
      meetings += c.index > 1 && ct.curves[c.index - 2].curve &&
                  std::fabs(c.zh - ct.curves[c.index - 2].hz) < 1e-6;
      const std::pair<double, PlanePoint> mains[] = {
          {c.zh, c.zhPoint}, {c.hy, c.hyPoint}, {c.qz, c.qzPoint}, {c.yh, c.yhPoint}, {c.hz, c.hzPoint}};
      for (int m = 0; m < 5; ++m) {
        const auto& [chainage, point] = mains[m];
        const double miss = engine.at(Rounded(chainage)).distanceTo(point);
        worstMain = std::max(worstMain, miss);
        EXPECT_LT(miss, 0.001) << "round " << round << " JD" << c.index << " main " << m << " at " << chainage << " ls " << c.ls1 << " " << c.ls2;
      }
    }
    std::uniform_real_distribution<double> along(ct.startChainage, ct.endChainage);
    for (int k = 0; k < 200; ++k) {
      const double chainage = Rounded(along(rng));
      const double miss = engine.at(chainage).distanceTo(RoadPointAt(t, ct, chainage));
      worstAnywhere = std::max(worstAnywhere, miss);
      EXPECT_LT(miss, 0.002) << "round " << round << " at " << chainage;
    }
  }
  // The random tables have to contain the special cases, curves meeting without a straight and
  // elements of length 0, or the limits above would prove nothing about them.
  EXPECT_GT(meetings, 20);
  EXPECT_GT(zeroLength, 5);
  std::printf("worst miss: main points %.6f m, anywhere %.6f m\n", worstMain, worstAnywhere);
}

// A transition that ends where an arc without one begins: a zero-length straight between,
// which the check accepts.
TEST(IntersectionPoints, TransitionMeetingAnArcHoldsAZeroLengthStraight) {
  JdTable one = OneCurve(1000, 40 * DEG, 400, 80, 80);
  // JD1 has equal transitions, so T1 is also its tangent on the outgoing side, about 185.817. JD2
  // has none and needs 500 * tan(15°) = 133.975.
  const double t1 = ComputeCurveTable(one).curves[0].t1;
  one = OneCurve(1000, -30 * DEG, 500, 0, 0);
  const double t2 = ComputeCurveTable(one).curves[0].t1;
  const PlanePoint a(1000, 2000);
  const PlanePoint j1 = Ahead(a, 0, 300);
  // JDs exactly t1 + t2 = 319.792 apart leave no straight: JD1's HZ and JD2's ZH are the same
  // point.
  const PlanePoint j2 = Ahead(j1, 40 * DEG, t1 + t2);
  JdTable t;
  t.points = {Point("QD", a), Point("JD1", j1, 400, 80, 80), Point("JD2", j2, 500),
              Point("ZD", Ahead(j2, 10 * DEG, 400))};
  const CurveTable ct = ComputeCurveTable(t);
  ASSERT_EQ(ct.error, "");
  std::string error;
  const std::vector<std::string> records = CurveControlRecords(t, ct, error);
  std::vector<std::string> types;
  for (const std::string& r : records) types.push_back(ControlRecord::split(r).lineType);
  // Each circular curve is split at its QZ.
  EXPECT_EQ(types, (std::vector<std::string>{"直线", "缓和曲线", "圆曲线", "圆曲线", "缓和曲线",
                                             "直线", "圆曲线", "圆曲线", "直线", "终点"}));
  // Record 5 is the straight of length 0: it starts at the chainage where the arc of record 6
  // starts.
  EXPECT_EQ(ControlRecord::split(records[5]).chainage, ControlRecord::split(records[6]).chainage);
  EXPECT_EQ(ControlRecord::split(records[6]).radius, "-500.000");
  EXPECT_TRUE(CheckAlignment(records, {}).empty());

  // Overlapping by 0.8 mm the curves still meet; the records keep the chainage order.
  t.points[2] = Point("JD2", Ahead(j1, 40 * DEG, t1 + t2 - 0.0008), 500);
  // The end moves with JD2 so that the azimuth after it stays 10° and its deflection 30°. JD2's ZH
  // now lies 0.8 mm before JD1's HZ.
  t.points[3] = Point("ZD", Ahead(PlanePoint(t.points[2].x, t.points[2].y), 10 * DEG, 400));
  const CurveTable overlapping = ComputeCurveTable(t);
  ASSERT_EQ(overlapping.error, "");
  const std::vector<std::string> ordered = CurveControlRecords(t, overlapping, error);
  for (std::size_t k = 1; k < ordered.size(); ++k)
    EXPECT_LE(ScanDouble(ControlRecord::split(ordered[k - 1]).chainage),
              ScanDouble(ControlRecord::split(ordered[k]).chainage));
  EXPECT_TRUE(CheckAlignment(ordered, {}).empty());
}

// Curves without a circular part: two transitions meeting at HY = YH (no 圆曲线 record), and
// one transition turning the whole deflection into the straight after it (a zero-length
// 圆曲线 at its end carries R).
TEST(IntersectionPoints, CurvesWithoutACircularPart) {
  const struct {
    double ls1, ls2;
    std::vector<std::string> types;
  } cases[] = {
      {100, 100, {"直线", "缓和曲线", "缓和曲线", "直线", "终点"}},
      {200, 0, {"直线", "缓和曲线", "圆曲线", "直线", "终点"}},
  };
  for (const auto& c : cases) {
    // 600 is 2R, so the deflection is just what the transitions turn: 200 / 600 = 0.3333 radians.
    // Nothing is left for the arc in either case.
    const JdTable t = OneCurve(1000, (c.ls1 + c.ls2) / 600, 300, c.ls1, c.ls2);
    const CurveTable ct = ComputeCurveTable(t);
    ASSERT_EQ(ct.error, "");
    EXPECT_NEAR(ct.curves[0].circular, 0, 1e-9);
    std::string error;
    const std::vector<std::string> records = CurveControlRecords(t, ct, error);
    std::vector<std::string> types;
    for (const std::string& r : records) types.push_back(ControlRecord::split(r).lineType);
    EXPECT_EQ(types, c.types);
    EXPECT_TRUE(CheckAlignment(records, {}).empty());
    Engine engine(records);
    const JdCurve& k = ct.curves[0];
    // QZ is still a point of the curve here, and the engine has to reach it from records with no
    // arc or an empty one.
    for (const auto& [chainage, point] : {std::pair{k.zh, k.zhPoint}, std::pair{k.qz, k.qzPoint},
                                          std::pair{k.hz, k.hzPoint}})
      EXPECT_LT(engine.at(Rounded(chainage)).distanceTo(point), 0.001) << chainage;
  }
}

// One text holds the accepted forms: a heading, a comment and a blank line to pass over, and
// fields parted by tabs, commas or spaces.
TEST(JdFile, ReadsWhatItWritesAndTheUsualForms) {
  const std::string text =
      "交点 X Y 半径\r\n"
      "# a comment\r\n"
      "\r\n"
      "QD\t3456000\t501000\tDK1+200.5\r\n"
      "JD1, 3456500, 501200, 450, 100\r\n"
      "JD2,3457000,501100,300,,40\r\n"
      ",3457100,501600,300\r\n"
      "ZD 3457500 502000\r\n";
  JdTable t;
  std::string error;
  ASSERT_TRUE(ParseJdFile(text, t, error)) << error;
  ASSERT_EQ(t.points.size(), 5u);
  EXPECT_EQ(t.startChainage, 1200.5);
  EXPECT_EQ(t.stationPrefix, "DK");
  // One transition stands for both sides. An empty field before a second one means 0, so 300,,40
  // gives 0 and 40.
  EXPECT_EQ(t.points[1].ls1, 100);
  EXPECT_EQ(t.points[1].ls2, 100);
  EXPECT_EQ(t.points[2].ls1, 0);
  EXPECT_EQ(t.points[2].ls2, 40);
  // An empty name is filled in from the point's place in the table, 3 here.
  EXPECT_EQ(t.points[3].name, "JD3");
  EXPECT_EQ(t.points[3].ls2, 0);
  EXPECT_EQ(t.points[4].name, "ZD");

  const std::string written = ComposeJdFile(t);
  EXPECT_EQ(written.substr(0, written.find("\r\n")), JD_FILE_HEADER);
  EXPECT_NE(written.find("QD,3456000,501000,DK1+200.500\r\n"), std::string::npos);
  EXPECT_NE(written.find("JD2,3457000,501100,300,0,40\r\n"), std::string::npos);
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\n') {
      ASSERT_EQ(written[i - 1], '\r');
    }
  }
  JdTable back;
  ASSERT_TRUE(ParseJdFile(written, back, error)) << error;
  ASSERT_EQ(back.points.size(), t.points.size());
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, t.points[i].name);
    EXPECT_EQ(back.points[i].x, t.points[i].x);
    EXPECT_EQ(back.points[i].radius, t.points[i].radius);
    EXPECT_EQ(back.points[i].ls2, t.points[i].ls2);
  }
  EXPECT_EQ(back.startChainage, t.startChainage);
}

// Each text has one bad line, and the message has to give its number, counted from 1. A station or
// number that cannot be read, a wrong count of fields, and a radius on the end point are refused.
TEST(JdFile, RefusesLinesItCannotRead) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"QD,0,0\nJD1,100,abc,300\nZD,200,0\n", "第2行"},
      {"QD,0,0\nJD1,100,0,R300\nZD,200,0\n", "第2行"},
      {"QD,0,0,K0+000,5\nJD1,100,0,300\nZD,200,0\n", "第1行"},
      {"QD,0,0,abc\nJD1,100,0,300\nZD,200,0\n", "第1行"},
      {"QD,0,0\nJD1,100,0,300,1,2,3\nZD,200,0\n", "第2行"},
      {"QD,0,0\nJD1,100,0,300\nZD,200,0,300\n", "第3行"},
      {"QD,0,0\nJD1,100\nZD,200,0\n", "第2行"},
  };
  for (const auto& c : cases) {
    JdTable t;
    std::string error;
    EXPECT_FALSE(ParseJdFile(c.text, t, error)) << c.text;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(CurveTable, CsvHasOneLinePerPointAndAllColumns) {
  const JdTable t = OneCurve(Station("K11+765.43"), (23 + 50 / 60.0) * DEG, 450, 100, 100);
  const std::string csv = CurveTableCsv(t, ComputeCurveTable(t));
  std::vector<std::string> lines;
  std::size_t from = 0;
  // Counts text closed by a line feed, so a last line without one would be missing from the 4: the
  // header and three points.
  for (std::size_t at; (at = csv.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(csv.substr(from, at - from));
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 27) << line;
  EXPECT_EQ(lines[2].substr(0, 4), "JD1,");
  // The deflection is in decimal degrees, 23 + 50 / 60. The match stops inside T1, which leaves
  // its last digits open.
  EXPECT_NE(lines[2].find(",23.83333333,450.0000,100.0000,100.0000,145.14"), std::string::npos)
      << lines[2];
  EXPECT_NE(lines[1].find(",10765.4300,"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace kelvane
