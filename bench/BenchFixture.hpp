// The fixture the stake benches share: a RAM-backed folder, the 200-record alignment, the
// 1,000-PVI profile over it, a listener that only counts bytes, and the timed loops of the
// engine's run and of kelvane-cli.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlRecord.hpp"
#include "road/Profile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::bench {

constexpr long long STAKES = 1000000;  // at 0.1 m from 0
// The end of the run of STAKES stakes: half a step of slack, so that the running sum of the
// steps still ends on the last stake.
constexpr double STAKES_END = (STAKES - 1) * 0.1 + 0.05;

constexpr int PVIS = 1000;
constexpr double PVI_SPACING = 101.49;  // 1,000 PVIs over the alignment's 101,490 m

// A RAM-backed folder where there is one, so that the disk does not time the writers.
inline std::filesystem::path Folder() {
  return std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
}

// 200 change points 510 m apart: straight, transition, circular arc and transition in turn,
// with points laid out along a gently winding line. The benches are compiled without the GBK
// execution charset: the literals are UTF-8 and are converted for the logic.
inline std::vector<std::string> Alignment() {
  constexpr int RECORDS = 200;
  constexpr double LENGTH = 510.0;
  const char* types[] = {"直线", "缓和曲线", "圆曲线", "缓和曲线"};
  const char* radii[] = {"-∞", "-∞", "-800", "-800"};
  std::vector<std::string> records;
  double x = 3000000.0, y = 500000.0, heading = 0.3;
  for (int i = 0; i < RECORDS; ++i) {
    records.push_back(ControlRecord::compose(
        FormatFixed(i * LENGTH, 3), Utf8ToGbk(i == RECORDS - 1 ? "终点" : types[i % 4]),
        Utf8ToGbk(radii[i % 4]), FormatFixed(x, 3), FormatFixed(y, 3)));
    heading += (i % 4 == 2) ? 0.05 : -0.02;
    x += LENGTH * std::cos(heading);
    y += LENGTH * std::sin(heading);
  }
  return records;
}

// Grades of +2 % and -2 % in turn, a parabola of R 2000 (80 m) at every inner PVI.
inline std::vector<Pvi> Pvis() {
  std::vector<Pvi> pvis(PVIS);
  double z = 100;
  for (int k = 0; k < PVIS; ++k) {
    pvis[k].chainage = k * PVI_SPACING;
    pvis[k].elevation = z;
    pvis[k].radius = k == 0 || k == PVIS - 1 ? 0 : 2000;
    z += (k % 2 == 0 ? 0.02 : -0.02) * PVI_SPACING;
  }
  return pvis;
}

// A stake listener that only counts the bytes of the lines.
struct ByteCount : StakeListener {
  std::size_t bytes = 0;
  void line(std::string_view text) override { bytes += text.size(); }
  void message(StakeMessage, std::string_view) override {}
};

// The engine made over `records` and its run of STAKES stakes at 0.1 m, to a listener that
// counts bytes, in every iteration.
inline void TimeStakeRun(benchmark::State& state, const std::vector<std::string>& records,
                         const StakeOptions& options) {
  ByteCount count;
  for (auto _ : state) {
    StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
    engine.run(0.0, STAKES_END, 0.1, options, count, 0);
    benchmark::DoNotOptimize(count.bytes);
  }
  state.SetItemsProcessed(state.iterations() * STAKES);
}

// kelvane-cli with `args` in every iteration, its messages to /dev/null.
inline void TimeCli(benchmark::State& state, const cli::Args& args) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  cli::Io io{sink, sink};
  for (auto _ : state) {
    if (cli::Main(args, io) != cli::EXIT_OK) state.SkipWithError("kelvane-cli failed");
  }
  std::fclose(sink);
}

}  // namespace kelvane::bench
