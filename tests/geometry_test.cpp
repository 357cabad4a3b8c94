// Tests of the alignment geometry: plane points, angle text, transition series, segments.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/AngleText.hpp"
#include "geometry/Constants.hpp"
#include "geometry/PlanePoint.hpp"
#include "geometry/Segment.hpp"
#include "geometry/Transition.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

// Checks the geometry from single azimuths up to whole segments, mostly against printed numbers
// and often for exact equality. Points carry the northing in x and the easting in y, and azimuths
// run clockwise from north in radians. The segment tests evaluate a table of worked examples,
// rebuild some of them step by step from the public operations, and then try the borders: ends,
// offsets, unknown kinds and identical points. This alarm counts how often an azimuth was asked
// for between two identical points, which yields AZIMUTH_ERROR instead of an angle.
class CountingAlarm : public AzimuthAlarm {
 public:
  void identicalPoints() override { ++count; }
  int count = 0;
};

std::string Fixed6(double v) { return FormatFixed(v, 6); }
std::string Fixed9(double v) { return FormatFixed(v, 9); }

constexpr double HALF_PI = 1.5707963267948966;  // the deflection of the worked examples
// A large finite number and not the floating-point infinity, so calculations with it stay finite.
constexpr double INF = INFINITE_RADIUS;

// ---------------------------------------------------------------------------------------
// Plane points: distance and azimuth

TEST(GeometryPlanePoint, DefaultIsOriginAndCopies) {
  const PlanePoint p;
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
  const PlanePoint q(3.5, -2.25);
  EXPECT_EQ(q.x, 3.5);
  EXPECT_EQ(q.y, -2.25);
  const PlanePoint r(q);
  EXPECT_EQ(r.x, 3.5);
  EXPECT_EQ(r.y, -2.25);
  // Both constants are 2³² - 1, which a double holds exactly, so comparing with == is reliable.
  EXPECT_EQ(AZIMUTH_ERROR, 4294967295.0);
  EXPECT_EQ(INFINITE_RADIUS, 4294967295.0);
  EXPECT_EQ(PI, 3.141592653589793);
}

TEST(GeometryAzimuth, TableOfPart21) {
  struct Case {
    double x, y;
    double azimuth;
    double distance;
  } cases[] = {
      {1100, 1100, 0.7853981633974483, 141.4213562373095},
      {900, 1100, 2.356194490192345, 141.4213562373095},
      {900, 900, 3.9269908169872414, 141.4213562373095},
      {1100, 900, 5.497787143782138, 141.4213562373095},
      {1000, 1100, 1.5707963267948966, 100},
      {1000, 900, 4.71238898038469, 100},
      {1100, 1000, 0, 100},
      {900, 1000, 3.141592653589793, 100},
      {1003, 1004, 0.9272952180016122, 5},
  };
  const PlanePoint from(1000, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatGeneral(c.x) + ", " + FormatGeneral(c.y));
    // A new alarm for each case, so a count other than 0 belongs to the case named in the trace.
    CountingAlarm alarm;
    // Bit for bit: the table prints the shortest texts of the doubles.
    EXPECT_EQ(from.azimuthTo(PlanePoint(c.x, c.y), &alarm), c.azimuth);
    EXPECT_EQ(from.azimuthTo(c.x, c.y, &alarm), c.azimuth);
    EXPECT_EQ(from.azimuthTo(c.x, c.y), c.azimuth);
    EXPECT_EQ(from.distanceTo(PlanePoint(c.x, c.y)), c.distance);
    EXPECT_EQ(from.distanceTo(c.x, c.y), c.distance);
    EXPECT_EQ(alarm.count, 0);
  }
}

TEST(GeometryAzimuth, IdenticalPointsAlarmOnceAndReturnError) {
  const PlanePoint from(1000, 1000);
  CountingAlarm alarm;
  EXPECT_EQ(from.azimuthTo(PlanePoint(1000, 1000), &alarm), 4294967295.0);
  EXPECT_EQ(alarm.count, 1);
  // The count grows by one with each call, so the alarm is raised again for every failing azimuth.
  EXPECT_EQ(from.azimuthTo(1000, 1000, &alarm), 4294967295.0);
  EXPECT_EQ(alarm.count, 2);
  // Without an alarm the value is the same and nothing is told.
  EXPECT_EQ(from.azimuthTo(1000, 1000), AZIMUTH_ERROR);
  EXPECT_EQ(from.distanceTo(1000, 1000), 0.0);
  EXPECT_EQ(from.distanceTo(from), 0.0);
}

TEST(GeometryAzimuth, NoToleranceAndEqualEastings) {
  const PlanePoint from(1000, 1000);
  // A northing that differs in the last digit goes through the arc tangent.
  const double nextX = std::nextafter(1000.0, 2000.0);
  EXPECT_EQ(from.azimuthTo(nextX, 1000), 0.0);
  EXPECT_EQ(from.azimuthTo(std::nextafter(1000.0, 0.0), 1000), PI);
  CountingAlarm alarm;
  EXPECT_NE(from.azimuthTo(nextX, 1000, &alarm), AZIMUTH_ERROR);
  EXPECT_EQ(alarm.count, 0);
  // The fourth quadrant is (pi + pi) - a.
  EXPECT_EQ(from.azimuthTo(1100, 900), (PI + PI) - std::atan(1.0));
}

// ---------------------------------------------------------------------------------------
// Angle text conversions

TEST(GeometryAngleText, AngleTextToRadiansTextTable) {
  // The digits after the point are two for minutes, two for whole seconds and then the fraction of
  // a second: 45.3015 is 45° 30' 15", or 0.794198. A missing digit is not filled up with a zero:
  // 90.3 means 3 minutes and gives 1.571669, while 90.30 means 30 minutes and gives 1.579523.
  struct Case {
    const char* text;
    const char* radians;
  } cases[] = {
      {"90.0000", "1.570796"},     {"90", "1.570796"},          {"45.3015", "0.794198"},
      {"123.4556789", "2.160120"}, {"270.0000", "4.712389"},    {"90.30", "1.579523"},
      {"90.3", "1.571669"},        {"90.301", "1.579528"},      {"0.00001", "0.000000"},
      {"-10.3000", "-0.183260"},   {"-0.3000", "-0.008727"},    {".3000", "0.008727"},
      {"", "0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AngleTextToRadiansText(c.text), c.radians);
  }
}

TEST(GeometryAngleText, AngleTextValueFollowsWrittenOrder) {
  // value = (minutes * f1 + degrees * f2) + seconds * f3, then * pi.
  const double minutes = 45, degrees = 123, seconds = 56.789;
  // Floating-point sums depend on their order, so the expected value is added up in the order the
  // conversion uses.
  const double value = ((minutes * MINUTES_TO_HALF_TURNS + degrees * DEGREES_TO_HALF_TURNS) +
                        seconds * SECONDS_TO_HALF_TURNS) *
                       PI;
  EXPECT_EQ(AngleTextToRadiansText("123.4556789"), FormatFixed(value, 6));
  // The sign after leading blanks belongs to the whole angle.
  EXPECT_EQ(AngleTextToRadiansText("  -10.3000"), "-0.183260");
  // The same sign rule for an angle of whole degrees without a point: -10° is -0.174533.
  EXPECT_EQ(AngleTextToRadiansText("  -10"), "-0.174533");
}

TEST(GeometryAngleText, RadiansTextToAngleTextTable) {
  // The last digit of the result is tenths of a second, and everything is cut off rather than
  // rounded. For 0.2 the angle is 11° 27' 32.96", written 11.27329. The text 1.570796 lies just
  // below a right angle, at 89° 59' 59.93", and so becomes 89.59599. Full turns stay in: 6.483188
  // gives 371 degrees.
  struct Case {
    const char* text;
    const char* angle;
  } cases[] = {
      {"1.5707963267948966", "90.00000"},
      {"1.570796", "89.59599"},
      {"0.785398", "44.59599"},
      {"3.141593", "180.00000"},
      {"0", "0.00000"},
      {"0.2", "11.27329"},
      {"6.283185307179586", "360.00000"},
      {"6.483188", "371.27335"},
      {"-0.5", "-28.38524"},
      {"-0.000001", "-0.00002"},
      {"abc", "0.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RadiansTextToAngleText(c.text), c.angle);
  }
}

TEST(GeometryAngleText, NotInverses) {
  // The first conversion keeps six decimals and the second cuts off, so 90 degrees come back a
  // tenth of a second short.
  EXPECT_EQ(RadiansTextToAngleText(AngleTextToRadiansText("90.0000")), "89.59599");
  // Negative zero is not negative.
  EXPECT_EQ(RadiansTextToAngleText("-0"), "0.00000");
  EXPECT_EQ(RadiansTextToAngleText("-0.000000"), "0.00000");
}

TEST(GeometryAngleText, OutOfRangeTruncatesToIntMinWithoutUndefinedBehaviour) {
  // The azimuth of two identical points, written with "%lf": degrees, seconds and tenths are
  // all beyond int range, so each truncation gives INT_MIN; the minutes are INT_MIN / 60.
  const std::string errorText = FormatFixed(AZIMUTH_ERROR, 6);
  EXPECT_EQ(errorText, "4294967295.000000");
  EXPECT_EQ(RadiansTextToAngleText(errorText), "-2147483648.-35791394-2147483648");
  // An overflowing number reads as infinity and takes the same path.
  EXPECT_EQ(RadiansTextToAngleText("1e400"), "-2147483648.-35791394-2147483648");
  // The sign of the text is written in front of the degrees, which are INT_MIN and bring a minus
  // of their own, hence two.
  EXPECT_EQ(RadiansTextToAngleText("-1e400"), "--2147483648.-35791394-2147483648");
}

// ---------------------------------------------------------------------------------------
// Transition curve series

TEST(GeometryTransition, PowerAndFactorial) {
  EXPECT_EQ(Power(2.0, 10), 1024.0);
  EXPECT_EQ(Power(3.0, 0), 1.0);
  // An exponent below zero gives 1 like an exponent of zero, not a reciprocal.
  EXPECT_EQ(Power(3.0, -2), 1.0);
  // The product is built from the right, starting with 1.0. Another grouping could differ in the
  // last bit, and the series results are compared exactly.
  EXPECT_EQ(Power(0.1, 3), 0.1 * (0.1 * (0.1 * 1.0)));
  EXPECT_EQ(Factorial(0), 1.0);
  EXPECT_EQ(Factorial(-3), 1.0);
  EXPECT_EQ(Factorial(1), 1.0);
  EXPECT_EQ(Factorial(5), 120.0);
  // 13! is beyond the range of a 32-bit integer, whose largest value is 2147483647, so the result
  // must be built as a double.
  EXPECT_EQ(Factorial(13), 6227020800.0);
}

TEST(GeometryTransition, ClothoidPointsOfPart23) {
  struct Case {
    double l, R, Ls;
    double x, y;
  } cases[] = {
      {100, 500, 100, 99.900046285614, 3.3309531383958784},
      {50, 500, 100, 49.99687509042115, 0.4166480658460965},
      {800.0 / 3, 500, 800.0 / 3, 264.77660308623973, 23.583576020550634},
      {200, 300, 200, 197.78917969574752, 22.046477690154138},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatGeneral(c.l) + " " + FormatGeneral(c.R) + " " + FormatGeneral(c.Ls));
    const PlanePoint p = TransitionLocalPoint(c.l, c.R, c.Ls);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    // Only R * Ls counts.
    const PlanePoint swapped = TransitionLocalPoint(c.l, c.Ls, c.R);
    EXPECT_EQ(swapped.x, p.x);
    EXPECT_EQ(swapped.y, p.y);
  }
}

TEST(GeometryTransition, OriginAndZeroParameter) {
  const PlanePoint origin = TransitionLocalPoint(0, 500, 100);
  EXPECT_EQ(origin.x, 0.0);
  EXPECT_EQ(origin.y, 0.0);
  // With a product R × Ls of zero even the origin is 0 / 0, so the point is not a number.
  const PlanePoint bad = TransitionLocalPoint(0, 0, 0);
  EXPECT_TRUE(std::isnan(bad.x));
  EXPECT_TRUE(std::isnan(bad.y));
}

// ---------------------------------------------------------------------------------------
// Segment evaluation

struct SegmentCase {
  const char* name;
  // The kind is 0 for a straight, 1 for a circular arc and 2 for a transition; the sign is 1 for a
  // right turn and -1 for a left one.
  int kind, sign;
  double K1;
  PlanePoint P1;
  double R1, K2;
  PlanePoint P2;
  double R2, K, d;
  // Expected results as texts with six decimals, compared with the formatted values and not with
  // the doubles.
  const char *x, *y, *azimuth;
};

// Other tests pick entries 0, 2 and 4 by index and need the straight, the right arc and the left
// arc there, each without offset. New examples therefore belong at the end.
const SegmentCase kWorkedExamples[] = {
    {"straight d=0", 0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100}, INF, 50, 0,
     "1035.355339", "1035.355339", "0.785398"},
    {"straight d=5", 0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100}, INF, 50, 5,
     "1031.819805", "1038.890873", "0.785398"},
    {"circular right d=0", 1, 1, 1000, {2000, 3000}, 500, 1200, {2194.709, 3039.470}, INF,
     1100, 0, "2099.334639", "3009.966972", "6.483188"},
    {"circular right d=5", 1, 1, 1000, {2000, 3000}, 500, 1200, {2194.709, 3039.470}, INF,
     1100, 5, "2098.341280", "3014.867302", "6.483188"},
    {"circular left d=0", 1, -1, 1000, {2000, 3000}, 500, 1200, {2194.709, 2960.530}, INF,
     1100, 0, "2099.334639", "2990.033028", "-0.200003"},
    {"circular left d=5", 1, -1, 1000, {2000, 3000}, 500, 1200, {2194.709, 2960.530}, INF,
     1100, 5, "2100.327999", "2994.933359", "-0.200003"},
    {"transition entering d=0", 2, 1, 0, {1000, 1000}, INF, 100, {1099.900, 1003.331}, 500,
     50, 0, "1049.996875", "1000.416672", "0.025000"},
    {"transition entering d=5", 2, 1, 0, {1000, 1000}, INF, 100, {1099.900, 1003.331}, 500,
     50, 5, "1049.871885", "1005.415110", "0.025000"},
    {"transition entering left d=5", 2, -1, 0, {1000, 1000}, INF, 100, {1099.900, 996.669},
     500, 50, 5, "1050.121864", "1004.581765", "6.258185"},
    {"transition leaving d=5", 2, 1, 0, {1000.100, 1003.331}, 500, 100, {1100, 1000}, INF, 50,
     5, "1050.128115", "1005.415110", "6.258185"},
    {"transition leaving left d=0", 2, -1, 0, {1000.100, 996.669}, 500, 100, {1100, 1000}, INF,
     50, 0, "1050.003125", "999.583328", "6.308186"},
    {"partial transition entering", 2, 1, 0, {1000, 1000}, 800, 100, {1099.609, 1007.484},
     500, 30, 0, "1029.991989", "1000.596038", "0.040871"},
    {"partial transition leaving", 2, 1, 0, {1000.391, 1007.484}, 500, 100, {1100, 1000}, 800,
     30, 0, "1030.119742", "1003.487824", "6.177315"},
};

// Chainage, offset and deflection are passed separately from the case, so a test can move along an
// element without copying it. The values stored in the case are used only where a test hands them
// over.
StakePosition Evaluate(const SegmentCase& c, double K, double d, double theta,
                       AzimuthAlarm* alarm = nullptr) {
  return EvaluateSegment(c.kind, c.sign, c.K1, c.P1, c.R1, c.K2, c.P2, c.R2, K, d, theta,
                         alarm);
}

TEST(GeometrySegment, WorkedExamplesOfPart24) {
  for (const SegmentCase& c : kWorkedExamples) {
    SCOPED_TRACE(c.name);
    CountingAlarm alarm;
    const StakePosition r = Evaluate(c, c.K, c.d, HALF_PI, &alarm);
    EXPECT_EQ(Fixed6(r.x), c.x);
    EXPECT_EQ(Fixed6(r.y), c.y);
    EXPECT_EQ(Fixed6(r.azimuth), c.azimuth);
    EXPECT_EQ(alarm.count, 0);
  }
}

TEST(GeometrySegment, IntermediatesOfCircularRight) {
  // Rebuilt with the public operations, in the written order of the evaluation.
  const PlanePoint P1(2000, 3000), P2(2194.709, 3039.470);
  const double s = 1.0, K1 = 1000, K2 = 1200, R1 = 500, K = 1100;
  const double c = P1.azimuthTo(P2);
  EXPECT_EQ(Fixed9(c), "0.200002623");
  // The angle the arc turns through is its length over its radius: 200 / 500 = 0.4.
  const double alpha = (K2 - K1) / R1;
  EXPECT_EQ(alpha, 0.4);
  // Half of what the turned angle leaves of pi lies between the chord and the radius, so adding it
  // to the chord's azimuth points from the start to the centre: (3.141593 - 0.4) / 2 + 0.200003 =
  // 1.570799.
  const double beta = ((PI - alpha) * s) * 0.5 + c;
  EXPECT_EQ(Fixed9(beta), "1.570798950");
  const PlanePoint centre(P1.x + R1 * std::cos(beta), P1.y + R1 * std::sin(beta));
  EXPECT_EQ(Fixed6(centre.x), "1999.998689");
  EXPECT_EQ(Fixed6(centre.y), "3500.000000");
  const double a0 = centre.azimuthTo(P1);
  EXPECT_EQ(Fixed9(a0), "4.712391603");
  // The part of the arc covered so far: 100 / 500 = 0.2. Its sign turns the radius clockwise for a
  // right curve.
  const double phi = ((K - K1) * s) / R1;
  EXPECT_EQ(phi, 0.2);
  // And they give the evaluation's result bit for bit.
  const StakePosition r = EvaluateSegment(1, 1, K1, P1, R1, K2, P2, INF, K, 0, HALF_PI);
  EXPECT_EQ(r.x, centre.x + R1 * std::cos(a0 + phi));
  EXPECT_EQ(r.y, centre.y + R1 * std::sin(a0 + phi));
  // The road runs at a right angle to the radius: 1.570796 + 4.712392 + 0.2 = 6.483188, more than
  // a full turn and left so.
  EXPECT_EQ(r.azimuth, ((s * PI) * 0.5 + a0) + phi);
}

TEST(GeometrySegment, IntermediatesOfTransitionEnteringFromStraight) {
  const PlanePoint G(1000, 1000), H(1099.900, 1003.331);
  const double lG = 0, lH = 100 - 0, l = (50.0 - 0) + lG, RH = 500;
  const PlanePoint g(0, 0);
  // The curve is first calculated in axes of its own, starting where the curvature is zero, and
  // only later turned and moved into the road's coordinates.
  const PlanePoint h = TransitionLocalPoint(lH, RH, lH);
  EXPECT_EQ(Fixed6(h.x), "99.900046");
  EXPECT_EQ(Fixed6(h.y), "3.330953");
  const PlanePoint q = TransitionLocalPoint(l, RH, lH);
  EXPECT_EQ(Fixed6(q.x), "49.996875");
  EXPECT_EQ(Fixed6(q.y), "0.416648");
  // The tangent's angle grows with the square of the length: 50² / (2 × 100 × 500) = 0.025. The
  // divisor is a sum of two equal products, as in the evaluation, so that the bits agree.
  const double tau = (l * l) / (lH * RH + lH * RH);
  EXPECT_EQ(tau, 0.025);
  const double psi = tau;  // entering, axes as they are
  // The offset of 5 is applied in the local axes, a quarter turn from the tangent, before anything
  // is rotated.
  const double qx = q.x + 5 * std::cos(psi + HALF_PI);
  const double qy = q.y + 5 * std::sin(psi + HALF_PI);
  EXPECT_EQ(Fixed6(qx), "49.871888");
  EXPECT_EQ(Fixed6(qy), "5.415086");
  const double azGlobal = G.azimuthTo(H);
  const double azLocal = g.azimuthTo(h);
  EXPECT_EQ(Fixed9(azGlobal), "0.033330995");
  EXPECT_EQ(Fixed9(azLocal), "0.033330511");
  // The turn between both systems is the difference of the two chord directions. It is nearly zero
  // here because the road starts due north; what remains comes from end points rounded to the
  // millimetre.
  const double omega = azGlobal - azLocal;
  EXPECT_EQ(Fixed9(omega), "0.000000484");
  const StakePosition r = EvaluateSegment(2, 1, 0, G, INF, 100, H, 500, 50, 5, HALF_PI);
  const double co = std::cos(omega), si = std::sin(omega);
  // Rotates the local point by omega and moves it so that the local start g falls on G. The
  // grouping of the sums follows the evaluation, because the comparison is exact.
  EXPECT_EQ(r.x, (co * qx + ((G.x - co * g.x) + si * g.y)) - si * qy);
  EXPECT_EQ(r.y, (co * qy + si * qx) + ((G.y - si * g.x) - co * g.y));
  EXPECT_EQ(r.azimuth, omega + psi);
}

TEST(GeometrySegment, IntermediatesOfPartialTransitionEntering) {
  const PlanePoint G(1000, 1000), H(1099.609, 1007.484);
  const double L = 100, RG = 800, RH = 500, K1 = 0, K = 30;
  // A transition between two radii is a piece cut from a longer spiral that starts straight. Its
  // ends lie at 100 × 500 / 300 = 166.667 and 100 × 800 / 300 = 266.667, which are 100 apart, and
  // radius times length is 133333.3 at both.
  const double lG = (L * RH) / (RG - RH);
  const double lH = (L * RG) / (RG - RH);
  EXPECT_EQ(Fixed6(lG), "166.666667");
  EXPECT_EQ(Fixed6(lH), "266.666667");
  // The piece starts 166.667 into the spiral, so 30 further along is 196.667.
  const double l = (K - K1) + lG;
  EXPECT_EQ(Fixed6(l), "196.666667");
  const PlanePoint g = TransitionLocalPoint(lG, RG, lG);
  const PlanePoint h = TransitionLocalPoint(lH, RH, lH);
  const PlanePoint q = TransitionLocalPoint(l, RH, lH);
  EXPECT_EQ(Fixed6(g.x), "166.485913");
  EXPECT_EQ(Fixed6(g.y), "5.782553");
  EXPECT_EQ(Fixed6(h.x), "264.776603");
  EXPECT_EQ(Fixed6(h.y), "23.583576");
  EXPECT_EQ(Fixed6(q.x), "196.253340");
  EXPECT_EQ(Fixed6(q.y), "9.494009");
  // 196.667² / (2 × 133333.3) = 0.145042.
  const double tau = (l * l) / (lH * RH + lH * RH);
  EXPECT_EQ(Fixed9(tau), "0.145041667");
  const double azGlobal = G.azimuthTo(H);
  const double azLocal = g.azimuthTo(h);
  EXPECT_EQ(Fixed9(azGlobal), "0.074992871");
  EXPECT_EQ(Fixed9(azLocal), "0.179163912");
  const double omega = azGlobal - azLocal;
  EXPECT_EQ(Fixed9(omega), "-0.104171041");
  const StakePosition r = EvaluateSegment(2, 1, K1, G, RG, 100, H, RH, K, 0, HALF_PI);
  // -0.104171 + 0.145042 = 0.040871, the azimuth of the worked example. The offset is zero in this
  // call, so the deflection has no effect.
  EXPECT_EQ(r.azimuth, omega + tau);
}

TEST(GeometrySegment, StartChainageGivesStartPoint) {
  for (const SegmentCase& c : kWorkedExamples) {
    SCOPED_TRACE(c.name);
    const StakePosition r = Evaluate(c, c.K1, 0, HALF_PI);
    // Half a millimetre is allowed, since the stored points are themselves rounded to the
    // millimetre.
    EXPECT_NEAR(r.x, c.P1.x, 0.0005);
    EXPECT_NEAR(r.y, c.P1.y, 0.0005);
  }
  const StakePosition circ = Evaluate(kWorkedExamples[2], 1000, 0, HALF_PI);
  EXPECT_EQ(Fixed6(circ.x), "2000.000000");
  EXPECT_EQ(Fixed6(circ.y), "3000.000000");
}

TEST(GeometrySegment, EndChainageGivesEndPointForCurves) {
  for (const SegmentCase& c : kWorkedExamples) {
    // A straight takes only its direction from the end point, so it need not reach it; it has its
    // own check below.
    if (c.kind == Straight) continue;
    SCOPED_TRACE(c.name);
    const StakePosition r = Evaluate(c, c.K2, 0, HALF_PI);
    // The stored points lie on their elements to the millimetre.
    EXPECT_NEAR(r.x, c.P2.x, 0.001);
    EXPECT_NEAR(r.y, c.P2.y, 0.001);
  }
  const StakePosition circ = Evaluate(kWorkedExamples[2], 1200, 0, HALF_PI);
  EXPECT_EQ(Fixed6(circ.x), "2194.709068");
  EXPECT_EQ(Fixed6(circ.y), "3039.470014");
  // The straight goes K2 - K1 along the chord, not to P2.
  const SegmentCase& st = kWorkedExamples[0];
  const StakePosition line = Evaluate(st, st.K2, 0, HALF_PI);
  const double az = st.P1.azimuthTo(st.P2);
  EXPECT_EQ(line.x, st.P1.x + 141.421 * std::cos(az));
  EXPECT_EQ(line.y, st.P1.y + 141.421 * std::sin(az));
  // The points are 141.42136 apart but the chainages 141.421, so the straight stops about 0.36 mm
  // before the end point.
  EXPECT_NEAR(st.P1.distanceTo(line.x, line.y), 141.421, 1e-9);
}

TEST(GeometrySegment, AzimuthNotReduced) {
  const StakePosition right = Evaluate(kWorkedExamples[2], 1100, 0, HALF_PI);
  EXPECT_GT(right.azimuth, PI + PI);
  EXPECT_EQ(Fixed6(right.azimuth), "6.483188");
  // Taking off the full turn leaves 6.483188 - 6.283185 = 0.200003, the mirror image of the left
  // curve's azimuth. Callers that compare directions have to allow for such turns.
  EXPECT_EQ(Fixed6(right.azimuth - (PI + PI)), "0.200003");
  const StakePosition left = Evaluate(kWorkedExamples[4], 1100, 0, HALF_PI);
  EXPECT_LT(left.azimuth, 0.0);
  EXPECT_EQ(Fixed6(left.azimuth), "-0.200003");
}

TEST(GeometrySegment, StraightIgnoresSignRadiiAndEndChainage) {
  for (double d : {0.0, 5.0}) {
    const StakePosition a =
        EvaluateSegment(0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100}, INF, 50, d, HALF_PI);
    // Differs from the first call in sign, both radii and end chainage, and must still give the
    // same bits.
    const StakePosition b =
        EvaluateSegment(0, -1, 0, {1000, 1000}, 500, 999, {1100, 1100}, 300, 50, d, HALF_PI);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.azimuth, b.azimuth);
  }
}

TEST(GeometrySegment, UnknownKindIsAStraightAlongTheChord) {
  // Numbers next to the known kinds and one far away. The other sign and the finite radii in the
  // second call show that they are ignored as for a real straight.
  for (int kind : {3, -1, 42}) {
    SCOPED_TRACE(kind);
    const StakePosition a =
        EvaluateSegment(0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100}, INF, 50, 5, HALF_PI);
    const StakePosition b =
        EvaluateSegment(kind, -1, 0, {1000, 1000}, 500, 141.421, {1100, 1100}, 300, 50, 5,
                        HALF_PI);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.azimuth, b.azimuth);
  }
}

TEST(GeometrySegment, ChainageOutsideElement) {
  // Chainage 200 lies beyond the end at 141.421. The line is simply continued: 200 / √2 =
  // 141.421356 is added to both coordinates, and nothing is cut back to the end point.
  const StakePosition r =
      EvaluateSegment(0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100}, INF, 200, 0, HALF_PI);
  EXPECT_EQ(Fixed6(r.x), "1141.421356");
  EXPECT_EQ(Fixed6(r.y), "1141.421356");
}

TEST(GeometrySegment, DeflectionThreeQuarterTurnMirrors) {
  // The road heads 45° and the deflection adds 270°, which points to the north-west. The offset of
  // 5 adds 3.535534 to x and takes it from y, the opposite of what a quarter turn does.
  const StakePosition r = EvaluateSegment(0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100},
                                          INF, 50, 5, PI * 1.5);
  EXPECT_EQ(Fixed6(r.x), "1038.890873");
  EXPECT_EQ(Fixed6(r.y), "1031.819805");
  // d = 0 gives the centre-line point whatever the deflection.
  const StakePosition c0 = EvaluateSegment(0, 1, 0, {1000, 1000}, INF, 141.421, {1100, 1100},
                                           INF, 50, 0, 1.234);
  EXPECT_EQ(Fixed6(c0.x), "1035.355339");
  EXPECT_EQ(Fixed6(c0.y), "1035.355339");
}

TEST(GeometrySegment, TransitionWithBothRadiiInfiniteFollowsTheChord) {
  const StakePosition r =
      EvaluateSegment(2, 1, 0, {0, 0}, INF, 100, {100, 0}, INF, 50, 0, HALF_PI);
  EXPECT_EQ(Fixed6(r.x), "50.000000");
  EXPECT_NEAR(r.y, 0.0, 0.000001);
  // The infinite radius is a finite number, so a tiny bend remains. Halfway, the curve is 50³ / (6
  // × 100 × 4294967295) = 0.000000049 from its tangent and the chord 0.000000194, which leaves
  // -0.000000146.
  EXPECT_EQ(FormatFixed(r.y, 9), "-0.000000146");
  EXPECT_EQ(Fixed6(r.azimuth), "6.283185");
  EXPECT_GT(r.azimuth, 6.0);  // 2 pi, not 0
}

TEST(GeometrySegment, IdenticalPointsAlarmOncePerAzimuth) {
  const PlanePoint P(1000, 1000);
  {
    CountingAlarm alarm;
    const StakePosition r =
        EvaluateSegment(0, 1, 0, P, INF, 100, P, INF, 50, 0, HALF_PI, &alarm);
    EXPECT_EQ(alarm.count, 1);
    // The error value is passed on as the stake's azimuth, so a caller without an alarm can still
    // recognise it.
    EXPECT_EQ(r.azimuth, 4294967295.0);
  }
  {
    CountingAlarm alarm;
    // An unknown kind raises the alarm once, like the straight it is treated as.
    EvaluateSegment(7, 1, 0, P, INF, 100, P, INF, 50, 0, HALF_PI, &alarm);
    EXPECT_EQ(alarm.count, 1);
  }
  {
    // The chord azimuth fails; the centre differs from P1, so the second azimuth does not.
    CountingAlarm alarm;
    EvaluateSegment(1, 1, 0, P, 500, 100, P, INF, 50, 0, HALF_PI, &alarm);
    EXPECT_EQ(alarm.count, 1);
  }
  {
    // The global chord fails; the local chord does not.
    CountingAlarm alarm;
    EvaluateSegment(2, 1, 0, P, INF, 100, P, 500, 50, 0, HALF_PI, &alarm);
    EXPECT_EQ(alarm.count, 1);
  }
  {
    // A zero-length transition: both chords are of identical points (the local ones are not
    // numbers, so only the global one is exactly equal).
    CountingAlarm alarm;
    // Not-a-number never equals anything, itself included, so the test for identical points does
    // not hold for the local chord.
    EvaluateSegment(2, 1, 0, P, INF, 0, P, 500, 0, 0, HALF_PI, &alarm);
    EXPECT_EQ(alarm.count, 1);
  }
  {
    // The result still reaches the angle text, which is defined.
    CountingAlarm alarm;
    const StakePosition r =
        EvaluateSegment(0, 1, 0, P, INF, 100, P, INF, 50, 0, HALF_PI, &alarm);
    EXPECT_EQ(RadiansTextToAngleText(FormatFixed(r.azimuth, 6)),
              "-2147483648.-35791394-2147483648");
  }
}

}  // namespace
}  // namespace kelvane
