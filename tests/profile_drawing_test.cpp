// The profile view's drawing model: axis ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view/ProfileDrawing.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

TEST(ProfileDrawing, AxisTicksAreMultiplesOfTheStepWithoutNegativeZero) {
  struct Case {
    double low, high, step;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {-20, 260, 50, {0, 50, 100, 150, 200, 250}},  // ceil(-0.4) is -0
      {-0.25,
       0.75,
       0.1,
       {-0.2, -0.1, 0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001,
        0.7000000000000001}},
      {100, 100, 10, {100}},
      {101, 109, 10, {}},
      {0, 1, 0, {}},
      {0, 1e300, 1, {}},  // far too many to draw
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = AxisTicks(c.low, c.high, c.step);
    EXPECT_EQ(ticks, c.ticks) << c.low << " " << c.high << " " << c.step;
    for (const double t : ticks) EXPECT_FALSE(t == 0 && std::signbit(t)) << c.low;
  }
  // A running sum from -1 at 0.2 would give 1.1e-16 and -5.5e-17 beside zero.
  for (const double t : AxisTicks(-1.0, 1.0, 0.2)) EXPECT_NE(FormatFixed(t, 1), "-0.0") << t;
}

}  // namespace
}  // namespace kelvane
