// Edge stakes: 1,000,000 chainages giving the left edge, the centre and the right edge with
// their design elevations, against the 1,000,000-stake run of centre stakes with the profile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFixture.hpp"
#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/FileSave.hpp"
#include "road/CrossSectionFile.hpp"
#include "road/ProfileFile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double SECTION_SPACING = 50.0;  // a cross-section station every 50 m

// Normal crown, superelevation and widening in turn, cubic changes: 2,030 stations.
CrossSection BenchSection() {
  std::vector<CrossSectionStation> stations;
  for (double c = 0; c <= 101500; c += SECTION_SPACING) {
    CrossSectionStation s;
    s.chainage = c;
    const int phase = static_cast<int>(c / SECTION_SPACING) % 4;
    s.leftWidth = 3.75;
    s.rightWidth = phase == 2 ? 4.25 : 3.75;
    s.leftSlope = phase == 2 ? -6 : -2;
    s.rightSlope = phase == 2 ? 6 : -2;
    s.transition = phase % 2 ? CrossFallTransition::Cubic : CrossFallTransition::Linear;
    stations.push_back(s);
  }
  return CrossSection(std::move(stations));
}

// Argument 0: 1,000,000 centre stakes with the profile; 1: the edge stakes of 1,000,000
// chainages with the profile and the cross-section (3,000,000 lines).
void BM_EdgeStakeRun(benchmark::State& state) {
  Profile profile;
  profile.assign(bench::Pvis());
  const CrossSection section = BenchSection();
  StakeOptions options;
  options.deflection = ScanDouble("1.570796");
  options.profile = &profile;
  if (state.range(0)) {
    options.crossSection = &section;
    options.edges = true;
  }
  bench::TimeStakeRun(state, bench::Alignment(), options);
}

// kelvane-cli stakes of 1,000,000 chainages to a list file with --profile, and (1) with
// --cross-section and --edges.
void BM_CliEdgeStakes(benchmark::State& state) {
  const std::filesystem::path dir = bench::Folder();
  const std::string control = (dir / "kelvane-bench-edges.kvd").string();
  const std::string kvz = (dir / "kelvane-bench-edges.kvz").string();
  const std::string kvc = (dir / "kelvane-bench-edges.kvc").string();
  const std::string out = (dir / "kelvane-bench-edges.txt").string();
  SaveFileReplacing(control, ComposeControlFile(0, bench::Alignment()));
  SaveProfileFile(kvz, bench::Pvis());
  SaveCrossSectionFile(kvc, BenchSection());
  cli::Args args = {
      "stakes", control, "--from", "0", "--to",      FormatGeneral(bench::STAKES_END),
      "--step", "0.1",   "-o",     out, "--profile", kvz};
  if (state.range(0)) {
    for (const std::string& a : {std::string("--cross-section"), kvc, std::string("--edges")})
      args.push_back(a);
  }
  bench::TimeCli(state, args);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  for (const std::string& f : {control, kvz, kvc, out}) std::filesystem::remove(f);
}

}  // namespace
}  // namespace kelvane

BENCHMARK(kelvane::BM_EdgeStakeRun)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);
BENCHMARK(kelvane::BM_CliEdgeStakes)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
