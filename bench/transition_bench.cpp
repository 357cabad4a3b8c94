// Cost of one clothoid point: the seven-term series, and the Fresnel integrals by their power
// series and by the continued fraction, at tangent angles where each is used.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/Transition.hpp"

namespace kelvane {
namespace {

constexpr double A2 = 50000.0;  // R 500 at 100 m

// The argument is the tangent angle in hundredths of a radian.
void BM_TransitionLocalPoint(benchmark::State& state) {
  const double tau = static_cast<double>(state.range(0)) / 100.0;
  double l = std::sqrt(2.0 * A2 * tau);
  for (auto _ : state) {
    benchmark::DoNotOptimize(l);
    const PlanePoint p = TransitionLocalPoint(l, A2, 1.0);
    benchmark::DoNotOptimize(p.x);
    benchmark::DoNotOptimize(p.y);
  }
}

// The series alone, without the choice of the evaluation.
void BM_TransitionSeriesPoint(benchmark::State& state) {
  const double tau = static_cast<double>(state.range(0)) / 100.0;
  double l = std::sqrt(2.0 * A2 * tau);
  for (auto _ : state) {
    benchmark::DoNotOptimize(l);
    const PlanePoint p = TransitionSeriesPoint(l, A2, 1.0);
    benchmark::DoNotOptimize(p.x);
    benchmark::DoNotOptimize(p.y);
  }
}

}  // namespace
}  // namespace kelvane

// 0.1 rad: the series; 3 and 4 rad: the power series of the integrals; 4.01, 6.28 and 30 rad:
// the continued fraction.
BENCHMARK(kelvane::BM_TransitionSeriesPoint)->Arg(10);
BENCHMARK(kelvane::BM_TransitionLocalPoint)
    ->Arg(10)
    ->Arg(300)
    ->Arg(400)
    ->Arg(401)
    ->Arg(628)
    ->Arg(3000);
