// Speed of the reverse computation: 100,000 points near alignments of 200 and of 100,000
// records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/Reverse.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/ForwardStake.hpp"
#include "tests/support/RoadDesign.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

using testing::road::INFINITE;
using testing::road::RoadDesign;

constexpr int POINTS = 100000;

// Straight, transition, arc, transition in turn, the curves turning right and left in turn,
// numbers written to 0.1 mm as a design office would.
RoadDesign Road(int elements) {
  RoadDesign road(0.0, 30000.0, 50000.0, 0.3, 4);
  int turn = +1;
  for (int i = 0; i < elements; ++i) {
    const double radius = 600.0 + 50.0 * (i % 7);
    switch (i % 4) {
      case 0: road.straight(300.0); break;
      case 1: road.transition(INFINITE, radius, turn, 120.0); break;
      case 2: road.arc(600.0 + 50.0 * ((i - 1) % 7), turn, 400.0); break;
      case 3:
        road.transition(600.0 + 50.0 * ((i - 2) % 7), INFINITE, turn, 120.0);
        turn = -turn;
        break;
    }
  }
  return road;
}

// Stakes at random chainages with offsets up to 30 m either side, by the forward computation.
std::vector<PlanePoint> Points(const std::vector<std::string>& records, double k0, double k1) {
  const ChainageTable table = BuildChainageTable(records);
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> chainage(k0, k1), offset(-30.0, 30.0);
  std::vector<PlanePoint> points;
  points.reserve(POINTS);
  for (int i = 0; i < POINTS; ++i) {
    const double k = chainage(rng);
    points.push_back(testing::StakePoint(records, table, k, offset(rng)));
  }
  return points;
}

// Preparation of the alignment of state.range(0) records and every point's foot, on one
// thread.
void BM_ReverseHundredThousandPoints(benchmark::State& state) {
  const RoadDesign road = Road(static_cast<int>(state.range(0)) - 1);  // and the end point
  const std::vector<std::string> records = road.records();
  const std::vector<PlanePoint> points = Points(records, 0.0, road.chainage());
  double sum = 0.0;
  int ok = 0;
  for (auto _ : state) {
    const ReverseAlignment alignment(records);
    ok = 0;
    for (const PlanePoint& p : points) {
      const ReverseResult r = alignment.locate(p);
      sum += r.chainage;
      ok += r.status == ReverseStatus::Ok;
    }
    benchmark::DoNotOptimize(sum);
  }
  if (ok != POINTS) state.SkipWithError("a point was not on the road");
  state.counters["records"] = static_cast<double>(records.size());
  state.SetItemsProcessed(state.iterations() * POINTS);
}

BENCHMARK(BM_ReverseHundredThousandPoints)
    ->Arg(200)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace kelvane
