// The profile: `kelvane-cli profile` of 1,000,000 chainages, and the stake run with and
// without the design elevation column.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "road/ProfileFile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr int PVIS = 1000;
constexpr double PVI_SPACING = 101.49;  // 1,000 PVIs over the bench alignment's 101,490 m
constexpr long long CHAINAGES = 1000000;

std::filesystem::path Folder() {
  return std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
}

// Grades of +2 % and -2 % in turn, a parabola of R 2000 (80 m) at every inner PVI.
std::vector<Pvi> BenchPvis() {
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

// The stake benches' alignment: 200 change points 510 m apart, straight, transition, circular
// arc and transition in turn along a gently winding line.
std::vector<std::string> Alignment() {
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

// 1,000,000 stakes at 0.1 m through the engine to a listener that counts bytes; argument 1
// with the design elevation of the 1,000-PVI profile.
void BM_StakeRunWithProfile(benchmark::State& state) {
  struct Count : StakeListener {
    std::size_t bytes = 0;
    void line(std::string_view text) override { bytes += text.size(); }
    void message(StakeMessage, std::string_view) override {}
  } count;
  const std::vector<std::string> records = Alignment();
  Profile profile;
  profile.assign(BenchPvis());
  for (auto _ : state) {
    StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
    StakeOptions options;
    options.deflection = ScanDouble("1.570796");
    if (state.range(0)) options.profile = &profile;
    engine.run(0.0, (CHAINAGES - 1) * 0.1 + 0.05, 0.1, options, count, 0);
    benchmark::DoNotOptimize(count.bytes);
  }
  state.SetItemsProcessed(state.iterations() * CHAINAGES);
}

// kelvane-cli stakes of 1,000,000 stakes to a list file, without (0) and with (1) --profile.
void BM_CliStakesWithProfile(benchmark::State& state) {
  const std::filesystem::path dir = Folder();
  const std::string control = (dir / "kelvane-bench-profile.kvd").string();
  const std::string kvz = (dir / "kelvane-bench-profile.kvz").string();
  const std::string out = (dir / "kelvane-bench-profile.txt").string();
  SaveFileReplacing(control, ComposeControlFile(0, Alignment()));
  SaveProfileFile(kvz, BenchPvis());
  cli::Args args = {
      "stakes", control, "--from", "0", "--to", FormatGeneral((CHAINAGES - 1) * 0.1 + 0.05),
      "--step", "0.1",   "-o",     out};
  if (state.range(0)) {
    args.push_back("--profile");
    args.push_back(kvz);
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  cli::Io io{sink, sink};
  for (auto _ : state) {
    if (cli::Main(args, io) != cli::EXIT_OK) state.SkipWithError("kelvane-cli failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  std::fclose(sink);
  for (const std::string& f : {control, kvz, out}) std::filesystem::remove(f);
}

void BM_CliProfile(benchmark::State& state) {
  const std::string file = (Folder() / "kelvane-bench.kvz").string();
  SaveProfileFile(file, BenchPvis());
  const double step = (PVIS - 1) * PVI_SPACING / (CHAINAGES - 1);
  const cli::Args args = {"profile", file,
                          "--from",  "0",
                          "--to",    FormatGeneral((PVIS - 1) * PVI_SPACING),
                          "--step",  FormatGeneral(step)};
  std::FILE* sink = std::fopen("/dev/null", "w");
  cli::Io io{sink, sink};
  for (auto _ : state) {
    if (cli::Main(args, io) != cli::EXIT_OK) state.SkipWithError("kelvane-cli profile failed");
  }
  state.SetItemsProcessed(state.iterations() * CHAINAGES);
  std::fclose(sink);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace kelvane

BENCHMARK(kelvane::BM_CliProfile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(kelvane::BM_StakeRunWithProfile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(0)
    ->Arg(1);
BENCHMARK(kelvane::BM_CliStakesWithProfile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(0)
    ->Arg(1);
