// The profile: `kelvane-cli profile` of 1,000,000 chainages, and the stake run with and
// without the design elevation column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "road/ProfileFile.hpp"
#include "text/NumberText.hpp"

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
