// Station equations: conversions between length and station over 100,000 equations, and the
// equation file read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFixture.hpp"
#include "control/ControlRecord.hpp"
#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"
#include "stakes/ChainageLabels.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr int EQUATIONS = 100000;

// Long and short chains in turn, 100 to 900 m apart, some long chains repeating 50 m.
std::vector<StationEquation> Table(int count) {
  // The fixed seed gives the same table for the same count at each call, so the benchmarks that
  // build their own copy work on equal data.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> run(100.0, 900.0);
  std::vector<StationEquation> equations;
  double ahead = 0;
  for (int i = 0; i < count; ++i) {
    StationEquation e;
    // Each run is rounded to whole millimetres: 523.4567 becomes 523457 / 1000 = 523.457.
    e.back = ahead + std::round(run(random) * 1000) / 1000;
    // With back at 523.457 an even i gives ahead 473.457, so the stations between them occur
    // twice; an odd i jumps 30 forward and leaves stations out. The next run is at least 100, so
    // back still rises by at least 50 from one equation to the next.
    e.ahead = e.back + (i % 2 == 0 ? -50.0 : 30.0);
    ahead = e.ahead;
    equations.push_back(e);
  }
  return equations;
}

StationEquations Model(int count) {
  StationEquations model;
  std::string why;
  model.assign(Table(count), why);
  return model;
}

void BM_LengthToStation(benchmark::State& state) {
  const StationEquations model = Model(static_cast<int>(state.range(0)));
  // Places are drawn up to the last equation, which spreads the lookups over the whole table. The
  // index size() - 1 needs a table that is not empty.
  const double last = model.equationLength(model.size() - 1);
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> place(0.0, last);
  std::vector<double> lengths(4096);
  for (double& l : lengths) l = place(random);
  std::size_t i = 0;
  for (auto _ : state) {
    // 4096 is a power of two, so the mask wraps the index from 4095 to 0. The places are drawn
    // before the loop and stay out of the timing.
    benchmark::DoNotOptimize(model.format(lengths[i++ & 4095], 3));
  }
}
BENCHMARK(BM_LengthToStation)->Arg(100)->Arg(EQUATIONS);

void BM_StationToLength(benchmark::State& state) {
  const StationEquations model = Model(static_cast<int>(state.range(0)));
  const double last = model.equationLength(model.size() - 1);
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> place(0.0, last);
  std::vector<std::string> texts(4096);
  // The same model writes the texts that it later parses, so they are in its own notation.
  for (std::string& t : texts) t = model.format(place(random), 3);
  std::size_t i = 0;
  double length = 0;
  std::string why;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.parseLength(texts[i++ & 4095], length, why));
  }
}
BENCHMARK(BM_StationToLength)->Arg(100)->Arg(EQUATIONS);

void BM_ReadEquationFile(benchmark::State& state) {
  const std::string bytes = FormatEquationFile(Table(EQUATIONS));
  for (auto _ : state) {
    std::vector<StationEquation> equations;
    std::string why;
    StationEquations model;
    // assign runs only once the parser has accepted the bytes. The vector is new in each
    // iteration, so it can be moved from.
    if (!ParseEquationFile(bytes, equations, why) || !model.assign(std::move(equations), why))
      state.SkipWithError("the equation file was refused");
    benchmark::DoNotOptimize(model.size());
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_ReadEquationFile)->Unit(benchmark::kMillisecond);

// 1,000,000 stakes at 0.1 m along a 100 km straight through the engine, to a listener that
// counts bytes: /0 metres, /1 K notation, /2 stations through 100 equations.
void BM_RunWithStationLabels(benchmark::State& state) {
  const std::vector<std::string> records{
      ControlRecord::compose("0", Utf8ToGbk("直线"), Utf8ToGbk("∞"), "3000000", "500000"),
      ControlRecord::compose("100000", Utf8ToGbk("终点"), Utf8ToGbk("∞"), "3100000", "500000")};
  // Runs of 100 to 900 m add up to 90 km at most for 100 equations, which keeps them inside the
  // 100 km road.
  const StationEquations equations = Model(100);
  const StationEquations none;
  const StationLabels labels(state.range(0) == 2 ? &equations : &none);
  StakeOptions options;
  if (state.range(0) > 0) options.chainageLabels = &labels;
  bench::TimeStakeRun(state, records, options);
}
BENCHMARK(BM_RunWithStationLabels)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace kelvane
