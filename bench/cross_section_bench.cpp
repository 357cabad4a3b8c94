// Edge stakes: 1,000,000 chainages giving the left edge, the centre and the right edge with
// their design elevations, against the 1,000,000-stake run of centre stakes with the profile.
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
#include "road/CrossSectionFile.hpp"
#include "road/ProfileFile.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr long long CHAINAGES = 1000000;
constexpr int PVIS = 1000;
constexpr double PVI_SPACING = 101.49;    // over the bench alignment's 101,490 m
constexpr double SECTION_SPACING = 50.0;  // a cross-section station every 50 m

std::filesystem::path Folder() {
  return std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
}

// The profile bench's profile: grades of +2 % and -2 % in turn, a parabola of R 2000 at each
// inner PVI.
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

// The stake benches' alignment: 200 change points 510 m apart.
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
  struct Count : StakeListener {
    std::size_t bytes = 0;
    void line(std::string_view text) override { bytes += text.size(); }
    void message(StakeMessage, std::string_view) override {}
  } count;
  const std::vector<std::string> records = Alignment();
  Profile profile;
  profile.assign(BenchPvis());
  const CrossSection section = BenchSection();
  for (auto _ : state) {
    StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
    StakeOptions options;
    options.deflection = ScanDouble("1.570796");
    options.profile = &profile;
    if (state.range(0)) {
      options.crossSection = &section;
      options.edges = true;
    }
    engine.run(0.0, (CHAINAGES - 1) * 0.1 + 0.05, 0.1, options, count, 0);
    benchmark::DoNotOptimize(count.bytes);
  }
  state.SetItemsProcessed(state.iterations() * CHAINAGES);
}

// kelvane-cli stakes of 1,000,000 chainages to a list file with --profile, and (1) with
// --cross-section and --edges.
void BM_CliEdgeStakes(benchmark::State& state) {
  const std::filesystem::path dir = Folder();
  const std::string control = (dir / "kelvane-bench-edges.kvd").string();
  const std::string kvz = (dir / "kelvane-bench-edges.kvz").string();
  const std::string kvc = (dir / "kelvane-bench-edges.kvc").string();
  const std::string out = (dir / "kelvane-bench-edges.txt").string();
  SaveFileReplacing(control, ComposeControlFile(0, Alignment()));
  SaveProfileFile(kvz, BenchPvis());
  SaveCrossSectionFile(kvc, BenchSection());
  cli::Args args = {
      "stakes", control, "--from", "0", "--to",      FormatGeneral((CHAINAGES - 1) * 0.1 + 0.05),
      "--step", "0.1",   "-o",     out, "--profile", kvz};
  if (state.range(0)) {
    for (const std::string& a : {std::string("--cross-section"), kvc, std::string("--edges")})
      args.push_back(a);
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  cli::Io io{sink, sink};
  for (auto _ : state) {
    if (cli::Main(args, io) != cli::EXIT_OK) state.SkipWithError("kelvane-cli failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  std::fclose(sink);
  for (const std::string& f : {control, kvz, kvc, out}) std::filesystem::remove(f);
}

}  // namespace
}  // namespace kelvane

BENCHMARK(kelvane::BM_EdgeStakeRun)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);
BENCHMARK(kelvane::BM_CliEdgeStakes)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);
