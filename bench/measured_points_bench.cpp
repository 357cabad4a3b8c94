// Speed of measured points: 100,000 GSI-16 blocks read, and the design and 填挖 at 100,000 feet.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "exchange/SurveyPoints.hpp"
#include "road/CrossSection.hpp"
#include "road/DesignSurface.hpp"
#include "road/Profile.hpp"
#include "stakes/CutFill.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

// Times two steps of work with measured points. The first benchmark composes a GSI text once,
// untimed, then parses it in every iteration; the second builds a profile, a cross-section and
// random feet, then times only the design and cut/fill lookups. Fixed random seeds repeat the same
// input from run to run.
constexpr int POINTS = 100000;
constexpr double LENGTH = 50000.0;  // metres of road

// Grid coordinates with heights in 0.1 mm, as a total station records them.
std::string GsiFile() {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> x(3400000, 3460000), y(500000, 560000), h(50, 150);
  std::vector<SurveyPoint> points;
  points.reserve(POINTS);
  for (int i = 0; i < POINTS; ++i)
    points.push_back({"M" + FormatInt(i), x(rng), y(rng), true, h(rng), ""});
  std::string text, error;
  // A refused format yields an empty text, so the caller's count misses POINTS and the benchmark
  // reports an error.
  if (!FormatGsi(points, GsiWordSize::Gsi16, GsiUnit::TenthMillimetre, text, error)) return {};
  return text;
}

void BM_ReadHundredThousandGsiPoints(benchmark::State& state) {
  const std::string text = GsiFile();
  std::size_t read = 0;
  for (auto _ : state) {
    // Guess leaves the parser to recognise the format from the text, so that work is timed too.
    const MeasuredPoints points = ParseMeasuredPoints(text, PointsFormat::Guess);
    read = points.points.size();
    benchmark::DoNotOptimize(points.points.data());
  }
  if (read != POINTS) state.SkipWithError("a point was not read");
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.SetItemsProcessed(state.iterations() * POINTS);
}

// A PVI every 250 m with vertical curves, a cross-section station every 100 m; the feet in
// random order along the road.
void BM_CutFillHundredThousandFeet(benchmark::State& state) {
  std::vector<Pvi> pvis;
  // Heights alternate 100, 102, 100, so grades alternate between +0.8 % and -0.8 % (2 m in 250 m);
  // the two end points get 0 as their third value.
  for (double k = 0; k <= LENGTH; k += 250)
    pvis.push_back(
        {k, 100.0 + 2 * (static_cast<int>(k / 250) % 2), k > 0 && k < LENGTH ? 8000.0 : 0.0});
  Profile profile;
  if (!profile.assign(std::move(pvis)).message.empty()) state.SkipWithError("profile refused");
  std::vector<CrossSectionStation> stations;
  // The fourth value cycles through -1, 0, 1: k = 200 gives 2 - 0 - 1 = 1, k = 300 gives 3 - 3 - 1
  // = -1.
  for (double k = 0; k <= LENGTH; k += 100)
    stations.push_back({k, 7.5, 7.5, k / 100 - 3 * (static_cast<int>(k / 300)) - 1, -2,
                        CrossFallTransition::Linear, ""});
  const CrossSection crossSection(std::move(stations));
  const DesignSurface surface(&profile, &crossSection);
  std::mt19937_64 rng(4);
  // Offsets reach 10 m while the widths are 7.5 m, so about a quarter of the feet fall beyond the
  // edges.
  std::uniform_real_distribution<double> chainage(0, LENGTH), offset(-10, 10), h(90, 110);
  std::vector<ReverseResult> feet(POINTS);
  std::vector<double> heights(POINTS);
  for (int i = 0; i < POINTS; ++i) {
    // The feet are filled in by hand, keeping the reverse computation out of the timing.
    feet[i].status = ReverseStatus::Ok;
    feet[i].chainage = chainage(rng);
    feet[i].offset = offset(rng);
    heights[i] = h(rng);
  }
  const CutFillTarget target{true, 0, true, 20};
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < POINTS; ++i)
      sum += DesignAtFoot(surface, feet[i], true, heights[i], target).cutFill;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * POINTS);
}

BENCHMARK(BM_ReadHundredThousandGsiPoints)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CutFillHundredThousandFeet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kelvane
