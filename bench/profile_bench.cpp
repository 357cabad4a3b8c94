// The profile: `kelvane-cli profile` of 1,000,000 chainages, and the stake run with and
// without the design elevation column.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFixture.hpp"
#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/FileSave.hpp"
#include "road/ProfileFile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr long long CHAINAGES = 1000000;

// 1,000,000 stakes at 0.1 m through the engine to a listener that counts bytes; argument 1
// with the design elevation of the 1,000-PVI profile.
void BM_StakeRunWithProfile(benchmark::State& state) {
  Profile profile;
  profile.assign(bench::Pvis());
  StakeOptions options;
  options.deflection = ScanDouble("1.570796");
  if (state.range(0)) options.profile = &profile;
  bench::TimeStakeRun(state, bench::Alignment(), options);
}

// kelvane-cli stakes of 1,000,000 stakes to a list file, without (0) and with (1) --profile.
void BM_CliStakesWithProfile(benchmark::State& state) {
  const std::filesystem::path dir = bench::Folder();
  const std::string control = (dir / "kelvane-bench-profile.kvd").string();
  const std::string kvz = (dir / "kelvane-bench-profile.kvz").string();
  const std::string out = (dir / "kelvane-bench-profile.txt").string();
  SaveFileReplacing(control, ComposeControlFile(0, bench::Alignment()));
  SaveProfileFile(kvz, bench::Pvis());
  cli::Args args = {
      "stakes", control, "--from", "0", "--to", FormatGeneral(bench::STAKES_END),
      "--step", "0.1",   "-o",     out};
  if (state.range(0)) {
    args.push_back("--profile");
    args.push_back(kvz);
  }
  bench::TimeCli(state, args);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  for (const std::string& f : {control, kvz, out}) std::filesystem::remove(f);
}

void BM_CliProfile(benchmark::State& state) {
  const std::string file = (bench::Folder() / "kelvane-bench.kvz").string();
  SaveProfileFile(file, bench::Pvis());
  const double step = (bench::PVIS - 1) * bench::PVI_SPACING / (CHAINAGES - 1);
  const cli::Args args = {"profile", file,
                          "--from",  "0",
                          "--to",    FormatGeneral((bench::PVIS - 1) * bench::PVI_SPACING),
                          "--step",  FormatGeneral(step)};
  bench::TimeCli(state, args);
  state.SetItemsProcessed(state.iterations() * CHAINAGES);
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
