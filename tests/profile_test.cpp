#include "road/Profile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvane {
namespace {

constexpr double HALF_MM = 0.0005;  ///< worked examples are printed to the millimetre

Pvi P(double c, double z, double r = 0, CurveType t = CurveType::Parabola, double lin = 0,
      double lout = 0) {
  Pvi p;
  p.chainage = c;
  p.elevation = z;
  p.radius = r;
  p.type = t;
  p.lengthIn = lin;
  p.lengthOut = lout;
  return p;
}

// The textbook's first worked example: +5 % then -4 % at K5+030, 427.68 m, R 2000.
Profile FirstExample(CurveType type) {
  Profile profile;
  const ProfileRefusal r = profile.assign(
      {P(4800, 427.68 - 0.05 * 230), P(5030, 427.68, 2000, type), P(5300, 427.68 - 0.04 * 270)});
  EXPECT_TRUE(r.message.empty()) << r.message;
  return profile;
}

double ElevationAt(const Profile& profile, double chainage) {
  double z = NAN;
  EXPECT_TRUE(profile.elevationAt(chainage, z)) << chainage;
  return z;
}

TEST(Profile, ParabolaWorkedExamples) {
  // Worked examples of a road design textbook (elements and elevations to the millimetre).
  const Profile first = FirstExample(CurveType::Parabola);
  const ProfileElement& e = first.elements()[1];
  EXPECT_NEAR(e.length, 180, HALF_MM);
  EXPECT_NEAR(e.tangent, 90, HALF_MM);
  EXPECT_NEAR(e.external, 2.025, HALF_MM);
  EXPECT_NEAR(e.start, 4940, HALF_MM);
  EXPECT_NEAR(e.end, 5120, HALF_MM);
  EXPECT_NEAR(e.omega, -0.09, 1e-12);
  EXPECT_STREQ(ConvexityText(e), "凸");
  const struct {
    double chainage, elevation;
  } firstCases[] = {{4940, 423.180}, {5000, 425.280}, {5010, 425.455},
                    {5080, 425.280}, {5100, 424.780}, {5030, 427.68 - 2.025}};
  for (const auto& c : firstCases)
    EXPECT_NEAR(ElevationAt(first, c.chainage), c.elevation, HALF_MM) << c.chainage;

  Profile second;
  ASSERT_TRUE(second
                  .assign({P(6300, 47.282 - 0.02 * 280), P(6580, 47.282, 5000),
                           P(6900, 47.282 - 0.02 * 320)})
                  .message.empty());
  const ProfileElement& f = second.elements()[1];
  EXPECT_NEAR(f.length, 200, HALF_MM);
  EXPECT_NEAR(f.tangent, 100, HALF_MM);
  EXPECT_NEAR(f.external, 1.000, HALF_MM);
  // The textbook prints 46.193 for K6+550; its own arithmetic (46.682 - 0.490) gives 46.192.
  const struct {
    double chainage, elevation;
  } secondCases[] = {{6500, 45.642}, {6550, 46.192}, {6600, 46.242}};
  for (const auto& c : secondCases)
    EXPECT_NEAR(ElevationAt(second, c.chainage), c.elevation, HALF_MM) << c.chainage;
}

TEST(Profile, PointsSplitIntoTangentAndSignedOffset) {
  const Profile first = FirstExample(CurveType::Parabola);
  ProfilePoint p;
  // K5+000: 60 m after the start, on the incoming grade: 426.180 - 0.900.
  ASSERT_TRUE(first.at(5000, p));
  EXPECT_NEAR(p.tangentElevation, 426.180, 1e-9);
  EXPECT_NEAR(p.verticalOffset, -0.900, 1e-9);
  EXPECT_NEAR(p.grade, 0.05 - 0.09 * 60 / 180, 1e-12);
  // K5+080: nearer the end, on the outgoing grade: 425.680 - 0.400.
  ASSERT_TRUE(first.at(5080, p));
  EXPECT_NEAR(p.tangentElevation, 425.680, 1e-9);
  EXPECT_NEAR(p.verticalOffset, -0.400, 1e-9);
  // On a grade line: no offset.
  ASSERT_TRUE(first.at(4900, p));
  EXPECT_EQ(p.verticalOffset, 0);
  EXPECT_NEAR(p.grade, 0.05, 1e-12);
  EXPECT_NEAR(p.elevation, 427.68 - 0.05 * 130, 1e-9);
  // Nothing outside the profile, not even just beyond its ends.
  EXPECT_FALSE(first.at(4799.9999, p));
  EXPECT_FALSE(first.at(5300.0001, p));
  EXPECT_FALSE(first.at(NAN, p));
  EXPECT_TRUE(first.at(4800, p));
  EXPECT_TRUE(first.at(5300, p));
}

TEST(Profile, CircleOfTheFirstExample) {
  const Profile circle = FirstExample(CurveType::Circle);
  const ProfileElement& e = circle.elements()[1];
  EXPECT_NEAR(e.tangent, 89.998, HALF_MM);
  EXPECT_NEAR(e.external, 2.024, HALF_MM);
  EXPECT_NEAR(ElevationAt(circle, 5030), 427.68 - e.external, 1e-9);
  // The circle touches each grade line at its tangent point: same elevation, same slope.
  ProfilePoint p;
  ASSERT_TRUE(circle.at(e.start, p));
  EXPECT_NEAR(p.elevation, 427.68 - 0.05 * (5030 - e.start), 1e-9);
  EXPECT_NEAR(p.grade, 0.05, 1e-9);
  ASSERT_TRUE(circle.at(e.end, p));
  EXPECT_NEAR(p.elevation, 427.68 - 0.04 * (e.end - 5030), 1e-9);
  EXPECT_NEAR(p.grade, -0.04, 1e-9);
  // The tangent points are T along each grade line: their chainages are T·cos(θ) away.
  EXPECT_NEAR(5030 - e.start, e.tangent * std::cos(std::atan(0.05)), 1e-9);
  EXPECT_NEAR(e.end - 5030, e.tangent * std::cos(std::atan(-0.04)), 1e-9);
  // Every point lies at R from one centre, found from three of them.
  const double a = 4960, b = 5030, c = 5100;
  const double za = ElevationAt(circle, a), zb = ElevationAt(circle, b),
               zc = ElevationAt(circle, c);
  // Circumcentre of the three points.
  const double d = 2 * (a * (zb - zc) + b * (zc - za) + c * (za - zb));
  const double ux = ((a * a + za * za) * (zb - zc) + (b * b + zb * zb) * (zc - za) +
                     (c * c + zc * zc) * (za - zb)) /
                    d;
  const double uz =
      ((a * a + za * za) * (c - b) + (b * b + zb * zb) * (a - c) + (c * c + zc * zc) * (b - a)) / d;
  EXPECT_NEAR(std::hypot(a - ux, za - uz), 2000, 1e-3);
  const double s = 5050;
  EXPECT_NEAR(std::hypot(s - ux, ElevationAt(circle, s) - uz), 2000, 1e-3);
}

TEST(Profile, UnsymmetricParabola) {
  // +3 % then -2 % at K1+000, 100 m; 60 m before, 40 m after: h = 60·40·(-0.05)/(2·100).
  Profile u;
  ASSERT_TRUE(u.assign({P(800, 94), P(1000, 100, 0, CurveType::Unsymmetric, 60, 40), P(1200, 96)})
                  .message.empty());
  const ProfileElement& e = u.elements()[1];
  EXPECT_NEAR(e.external, 0.6, 1e-12);
  EXPECT_NEAR(e.length, 100, 1e-12);
  EXPECT_NEAR(e.start, 940, 1e-12);
  EXPECT_NEAR(e.end, 1040, 1e-12);
  EXPECT_NEAR(ElevationAt(u, 1000), 99.4, 1e-9);
  // Each half touches its grade line at its end; the halves share the slope at the PVI.
  EXPECT_NEAR(ElevationAt(u, 940), 100 - 0.03 * 60, 1e-9);
  EXPECT_NEAR(ElevationAt(u, 1040), 100 - 0.02 * 40, 1e-9);
  ProfilePoint left, right;
  ASSERT_TRUE(u.at(1000 - 1e-7, left));
  ASSERT_TRUE(u.at(1000 + 1e-7, right));
  EXPECT_NEAR(left.grade, right.grade, 1e-8);
  EXPECT_NEAR(left.grade, (0.03 * 60 - 0.02 * 40) / 100, 1e-8);
  // Halfway into the first half: a quarter of h below the incoming grade.
  EXPECT_NEAR(ElevationAt(u, 970), 100 - 0.03 * 30 - 0.15, 1e-9);
}

TEST(Profile, AHintGivesTheSameDesignInAnyOrder) {
  // A parabola, an unsymmetric curve, a plain grade break (at 600, reached from the segment
  // before it) and a circle.
  Profile p;
  ASSERT_TRUE(p.assign({P(0, 100), P(200, 104, 3000), P(400, 101, 0, CurveType::Unsymmetric, 40, 60),
                        P(600, 103), P(800, 99, 2000, CurveType::Circle), P(1000, 100)})
                  .message.empty());
  std::size_t hint = 0;
  std::size_t elevationHint = 0;
  for (double c : {-1.0, 0.0, 10.0, 147.5, 150.0, 252.5, 300.0, 599.9, 600.0, 460.0, 1000.0,
                   1000.1, 780.0, 400.0, 200.0, 5.0, 999.0, 825.0, 360.0, 601.0, 0.0}) {
    ProfilePoint a, b;
    const bool inside = c >= 0 && c <= 1000;
    ASSERT_EQ(p.at(c, a, &hint), inside) << c;
    ASSERT_EQ(p.at(c, b), inside) << c;
    double z = NAN;
    ASSERT_EQ(p.elevationAt(c, z, &elevationHint), inside) << c;
    if (!inside) continue;
    EXPECT_EQ(a.grade, b.grade) << c;
    EXPECT_EQ(a.tangentElevation, b.tangentElevation) << c;
    EXPECT_EQ(a.verticalOffset, b.verticalOffset) << c;
    EXPECT_EQ(a.elevation, b.elevation) << c;
    EXPECT_EQ(z, b.elevation) << c;
  }
}

TEST(Profile, StartsWhereTheFileSays) {
  // A profile whose first PVI is at 1000 is not shifted to 0.
  Profile p;
  ASSERT_TRUE(p.assign({P(1000, 50), P(1100, 51, 3000), P(1300, 50)}).message.empty());
  EXPECT_NEAR(ElevationAt(p, 1000), 50, 1e-12);
  EXPECT_NEAR(ElevationAt(p, 1050), 50.5, 1e-12);
  double z;
  EXPECT_FALSE(p.elevationAt(999.999, z));
}

TEST(Profile, RefusesAndNamesThePvis) {
  const struct {
    std::vector<Pvi> pvis;
    const char* message;
    int first, second;
  } cases[] = {
      {{P(0, 10)}, "纵断面至少需要两个变坡点!", 0, 0},
      {{P(0, 10), P(100, 11), P(100, 12)},
       "第2个变坡点(K0+100.000)与第3个变坡点(K0+100.000)的桩号没有递增!",
       2,
       3},
      {{P(0, 10), P(100, 11, -500), P(200, 12)}, "第2个变坡点(K0+100.000)的竖曲线半径为负!", 2, 0},
      // Curves of 120 m around PVIs 100 m apart overlap by 20 m...
      {{P(0, 10), P(100, 12, 3000), P(200, 10, 3000), P(300, 12)},
       "第2个变坡点(K0+100.000)与第3个变坡点(K0+200.000)的竖曲线重叠!",
       2,
       3},
      // ...a curve running past a plain grade break overlaps it too...
      {{P(0, 10), P(100, 12, 2500), P(130, 11.4), P(300, 12)},
       "第2个变坡点(K0+100.000)的竖曲线越过了第3个变坡点(K0+130.000)!",
       2,
       3},
      {{P(0, 10), P(70, 11.4), P(100, 12, 2500), P(300, 10)},
       "第3个变坡点(K0+100.000)的竖曲线越过了第2个变坡点(K0+070.000)!",
       3,
       2},
      // ...and one reaching before the first PVI.
      {{P(0, 10), P(40, 10.8, 2500), P(300, 5.6)},
       "第2个变坡点(K0+040.000)的竖曲线超出了纵断面起点第1个变坡点(K0+000.000)!",
       2,
       1},
      {{P(0, 10, 1000), P(100, 11)}, "第1个变坡点(K0+000.000)是纵断面的起点，不能设竖曲线!", 1, 0},
      {{P(0, 10), P(100, 11, 0, CurveType::Unsymmetric, 20, 0), P(200, 10)},
       "第2个变坡点(K0+100.000)的不对称竖曲线需要两个大于0的长度!",
       2,
       0},
  };
  for (const auto& c : cases) {
    Profile p;
    const ProfileRefusal r = p.assign(c.pvis);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.first, c.first) << c.message;
    EXPECT_EQ(r.second, c.second) << c.message;
    EXPECT_TRUE(p.empty());
  }
  // Curves that touch, or overlap by less than a millimetre, are accepted: +2 %, -2 %, +2 %
  // with R 2500 gives two curves of 100 m whose ends meet at 150.
  Profile touching;
  EXPECT_TRUE(touching.assign({P(0, 10), P(100, 12, 2500), P(200, 10, 2500.02), P(300, 12)})
                  .message.empty());
}

TEST(Profile, TableTextHasOneRowPerPvi) {
  const std::string text = ProfileTableText(FirstExample(CurveType::Parabola));
  EXPECT_NE(
      text.find(
          "2\tK5+030.000\t427.680\t2000.000\tP\t5.0000\t-4.0000\t-9.0000\t凸\t180.000\t90.000\t"
          "2.025\tK4+940.000\tK5+120.000\r\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("1\tK4+800.000\t416.180\t\t\t\t5.0000\t\t\t\t\t\t\t\r\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace kelvane
