// Station equations: conversions between length and station over 100,000 equations, and the
// equation file read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {
namespace {

constexpr int EQUATIONS = 100000;

// Long and short chains in turn, 100 to 900 m apart, some long chains repeating 50 m.
std::vector<StationEquation> Table(int count) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> run(100.0, 900.0);
  std::vector<StationEquation> equations;
  double ahead = 0;
  for (int i = 0; i < count; ++i) {
    StationEquation e;
    e.back = ahead + std::round(run(random) * 1000) / 1000;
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
  const double last = model.equationLength(model.size() - 1);
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> place(0.0, last);
  std::vector<double> lengths(4096);
  for (double& l : lengths) l = place(random);
  std::size_t i = 0;
  for (auto _ : state) {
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
    ParseEquationFile(bytes, equations, why);
    StationEquations model;
    model.assign(std::move(equations), why);
    benchmark::DoNotOptimize(model.size());
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_ReadEquationFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
