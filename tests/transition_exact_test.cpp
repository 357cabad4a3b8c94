// Clothoid points and transition stakes against 40-digit references (tests/data, made with
// mpmath by make_transition_reference.py), and the series kept where it is exact.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "geometry/Transition.hpp"

namespace kelvane {
namespace {

struct LocalReference {
  double l, A2;
  double x, y;
  char kind;  // 'S': the series truncates by < 1e-10 m there, 'F': by > 1e-8 m
};

const LocalReference kLocal[] = {
#define KELVANE_LOCAL_POINTS
#include "data/transition_reference.inc"
#undef KELVANE_LOCAL_POINTS
};

struct StakeReference {
  int turnSign;
  double K1, X1, Y1, R1, K2, X2, Y2, R2, K, d;
  double x, y, azimuth;
};

const StakeReference kStakes[] = {
#define KELVANE_TRANSITION_STAKES
#include "data/transition_reference.inc"
#undef KELVANE_TRANSITION_STAKES
};

constexpr double HALF_PI = 1.5707963267948966;
constexpr double RELATIVE = 1e-14;     // of the point's distance from the origin
constexpr double STAKE_METRES = 1e-4;  // 0.1 mm
constexpr double AZIMUTH_RADIANS = 1e-9;

double Miss(PlanePoint p, double x, double y) {
  return std::hypot(p.x - x, p.y - y);
}

TEST(TransitionExact, LocalPointsMatchFresnelIntegrals) {
  for (const LocalReference& r : kLocal) {
    SCOPED_TRACE(testing::Message() << "l " << r.l << " A2 " << r.A2 << " kind " << r.kind);
    const double size = std::hypot(r.x, r.y);
    const double x = r.kind == 'S' ? TRANSITION_SERIES_ERROR : RELATIVE * size;
    EXPECT_LE(Miss(TransitionLocalPoint(r.l, r.A2, 1.0), r.x, r.y), x);
    // Only the product counts, and the two integrals are exact everywhere.
    EXPECT_LE(Miss(TransitionLocalPoint(r.l, 1.0, r.A2), r.x, r.y), x);
    EXPECT_LE(Miss(ClothoidPoint(r.l, r.A2), r.x, r.y), RELATIVE * size);
    // Odd in l; a negative parameter mirrors y.
    EXPECT_LE(Miss(ClothoidPoint(-r.l, r.A2), -r.x, -r.y), RELATIVE * size);
    EXPECT_LE(Miss(ClothoidPoint(r.l, -r.A2), r.x, -r.y), RELATIVE * size);
  }
}

TEST(TransitionExact, SeriesKeptWhereExactToANanometre) {
  // Every point of the worked examples and the existing tables is the series' own.
  struct Case {
    double l, R, Ls;
  } cases[] = {
      {100, 500, 100},
      {50, 500, 100},
      {800.0 / 3, 500, 800.0 / 3},
      {200, 300, 200},
      {500.0 / 3, 800, 500.0 / 3},
      {0, 500, 100},
      {100, INFINITE_RADIUS, 100},
      {30, 60, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "l " << c.l << " R " << c.R << " Ls " << c.Ls);
    const PlanePoint p = TransitionLocalPoint(c.l, c.R, c.Ls);
    const PlanePoint s = TransitionSeriesPoint(c.l, c.R, c.Ls);
    EXPECT_EQ(p.x, s.x);
    EXPECT_EQ(p.y, s.y);
  }
  // Not a number stays not a number, for a zero parameter as for a zero length.
  for (const PlanePoint& p : {TransitionLocalPoint(0, 0, 0), TransitionLocalPoint(10, 0, 100)})
    EXPECT_FALSE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(TransitionExact, ClothoidPointAtTheOriginAndWithoutNumbers) {
  const PlanePoint origin = ClothoidPoint(0.0, 50000.0);
  EXPECT_EQ(origin.x, 0.0);
  EXPECT_EQ(origin.y, 0.0);
  // Not a number in, not a number out, in bounded time.
  for (const PlanePoint& p : {ClothoidPoint(std::nan(""), 50000.0), ClothoidPoint(100.0, 0.0),
                              ClothoidPoint(100.0, std::nan(""))})
    EXPECT_FALSE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(TransitionExact, NoStepWhereTheSeriesEnds) {
  // Either side of the switch, for short and long clothoids, the two evaluations agree to the
  // series' own error.
  for (const double A2 : {50.0, 50000.0, 2.16e7}) {
    double lo = 0.0;
    double hi = std::sqrt(2.0 * A2 * 10.0);
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (TransitionSeriesError(mid, A2) < TRANSITION_SERIES_ERROR ? lo : hi) = mid;
    }
    SCOPED_TRACE(testing::Message() << "A2 " << A2 << " switch at l " << lo);
    const PlanePoint below = TransitionLocalPoint(lo, A2, 1.0);
    const PlanePoint series = TransitionSeriesPoint(lo, A2, 1.0);
    EXPECT_EQ(below.x, series.x);
    EXPECT_EQ(below.y, series.y);
    const PlanePoint above = TransitionLocalPoint(hi, A2, 1.0);
    const PlanePoint exact = ClothoidPoint(hi, A2);
    EXPECT_EQ(above.x, exact.x);
    EXPECT_EQ(above.y, exact.y);
    EXPECT_LE(Miss(below, above.x, above.y), 2 * TRANSITION_SERIES_ERROR + (hi - lo));
  }
}

TEST(TransitionExact, StakesOnLongAndEggShapedTransitions) {
  // Complete transitions up to a tangent angle of 2 pi and egg shapes between close radii
  // (down to 600 -> 601 and 2000 -> 1999), entering and leaving, turning either way.
  for (const StakeReference& r : kStakes) {
    SCOPED_TRACE(testing::Message() << "s " << r.turnSign << " R1 " << r.R1 << " R2 " << r.R2
                                    << " L " << r.K2 - r.K1 << " K " << r.K << " d " << r.d);
    const StakePosition at =
        EvaluateSegment(Transition, r.turnSign, r.K1, PlanePoint(r.X1, r.Y1), r.R1, r.K2,
                        PlanePoint(r.X2, r.Y2), r.R2, r.K, r.d, HALF_PI);
    EXPECT_LE(std::hypot(at.x - r.x, at.y - r.y), STAKE_METRES);
    const double turns = (at.azimuth - r.azimuth) / (PI + PI);
    EXPECT_LE(std::fabs(turns - std::round(turns)) * (PI + PI), AZIMUTH_RADIANS);
  }
}

}  // namespace
}  // namespace kelvane
