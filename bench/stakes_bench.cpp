// Speed and memory of the range run, the emptying of the result list and the export, through
// the real window code with the real Qt list, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "bench/BenchFixture.hpp"
#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeEngine.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

constexpr long long STAKES = 1000000;

// The bench is compiled without the GBK execution charset (it includes Qt): its literals are
// UTF-8 and are converted for the logic.
std::string Gbk(const char* utf8) { return ui::qt::ToGbk(QString::fromUtf8(utf8)); }

// A toolkit whose save dialog answers with a fixed file and whose messages answer at once.
class BenchToolkit : public ui::qt::QtToolkit {
 public:
  BenchToolkit() : QtToolkit(QStringLiteral("kelvane")) {}
  std::filesystem::path exportPath = bench::Folder() / "kelvane-bench.txt";
  ui::FileChoice fileDialog(const ui::FileDialogRequest&) override {
    return {exportPath, "kelvane-bench.txt", 1};
  }
  int messageBox(std::string_view text, std::string_view, ui::Buttons, ui::Window*) override {
    std::fprintf(stderr, "unexpected message: %s\n", ui::qt::FromGbk(text).toUtf8().constData());
    return ui::IDOK;
  }
};

// The main window, shown offscreen, with the alignment loaded into its control list.
struct Window {
  BenchToolkit toolkit;
  StakeDialog dialog{toolkit};
  ui::qt::QtDialog widget{*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr};

  explicit Window(long long stakes = STAKES) {
    dialog.onInitDialog(widget);
    widget.show();
    for (const std::string& r : bench::Alignment()) widget.insertRow(ID_CONTROL_LIST, -1, r);
    const double interval = 0.1;
    widget.setText(ID_START, "0");
    // Half a step of slack, so that the running sum of the steps still ends on the last stake.
    widget.setText(ID_END, FormatGeneral((stakes - 1) * interval + interval / 2));
    widget.setText(ID_INTERVAL, FormatGeneral(interval));
    QApplication::processEvents();
  }
  void compute() {
    dialog.onCompute();
    QApplication::processEvents();  // the list announces its rows to the view
  }
  int results() const { return widget.rowCount(ID_RESULT_LIST) - 1; }
};

long ReadStatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return 0;
}

// "计算" of range(0) stakes over a list that holds the previous run's lines.
void BM_RangeRunThroughTheWindow(benchmark::State& state) {
  const long long stakes = state.range(0);
  Window w(stakes);
  w.compute();
  for (auto _ : state) {
    w.compute();
    if (w.results() != stakes) state.SkipWithError("wrong number of stakes");
  }
  state.counters["stakes"] = static_cast<double>(w.results());
  state.counters["ns_per_stake"] = benchmark::Counter(
      static_cast<double>(stakes), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * stakes);
}

// The numbers of one control record, read once with the C library's scan.
struct CRecord {
  double k, r, x, y;
  int kind, sign;
  std::string description;
};

std::vector<CRecord> ReadRecordsOnce(const std::vector<std::string>& records) {
  std::vector<CRecord> out;
  for (const std::string& r : records) {
    CRecord c{};
    c.k = std::strtod(r.substr(0, 12).c_str(), nullptr);
    const std::string type = std::string(TrimRight(FieldAt(r, 12, 10)));
    const std::string radius = std::string(TrimRight(FieldAt(r, 22, 12)));
    const bool transition = type == Gbk("缓和曲线"), circular = type == Gbk("圆曲线");
    c.kind = transition ? Transition : circular ? Circular : Straight;
    c.description = transition         ? Gbk("缓曲段")
                    : circular         ? Gbk("圆曲段")
                    : type == Gbk("直线") ? Gbk("直线段")
                                        : "";
    if (radius == Gbk("∞") || radius == Gbk("-∞")) {
      c.r = INFINITE_RADIUS;
      c.sign = radius == Gbk("∞") ? 1 : -1;
    } else {
      const double v = std::strtod(radius.c_str(), nullptr);
      c.r = std::fabs(v);
      c.sign = v < 0 ? -1 : 1;
    }
    c.x = std::strtod(r.substr(34, 12).c_str(), nullptr);
    c.y = std::strtod(r.substr(46, 12).c_str(), nullptr);
    out.push_back(c);
  }
  return out;
}

// The plain loop: the records read once, each stake placed on its element by the same
// evaluation, and the line made with snprintf and sscanf as a C program would, the azimuth's
// text steps included. With `format` false only the arithmetic is left.
template <bool format>
void PlainLoop(benchmark::State& state) {
  const std::vector<CRecord> e = ReadRecordsOnce(bench::Alignment());  // in chainage order
  std::size_t bytes = 0;
  double sum = 0;
  for (auto _ : state) {
    const double end = (STAKES - 1) * 0.1 + 0.05;
    const double deflection = 1.570796;
    std::size_t i = 0;
    char line[512], radians[64], angle[64], azimuth[64];
    for (double c = 0.0; c <= end; c = c + 0.1) {
      while (i + 2 < e.size() && e[i + 1].k <= c) ++i;
      const CRecord& a = e[i];
      const CRecord& b = e[i + 1];
      const StakePosition at = EvaluateSegment(a.kind, a.sign, a.k, PlanePoint(a.x, a.y), a.r, b.k,
                                               PlanePoint(b.x, b.y), b.r, c, 0.0, deflection);
      if constexpr (!format) {
        sum += at.x + at.y + at.azimuth;
        continue;
      }
      std::snprintf(radians, sizeof radians, "%lf", at.azimuth);
      double v = 0;
      std::sscanf(radians, "%lf", &v);
      const bool negative = v < 0;
      const double deg = (std::fabs(v) * 180.0) / PI;
      int D = static_cast<int>(deg);
      const double s = (deg - D) * 3600.0;
      int M = static_cast<int>(s) / 60;
      int T = static_cast<int>((s - M * 60) * 10.0);
      if (T == 600) T = 0, M = M + 1;
      if (M >= 60) M = M - 60, D = D + 1;
      std::snprintf(angle, sizeof angle, "%s%d.%02d%03d", negative ? "-" : "", D, M, T);
      std::sscanf(angle, "%lf", &v);
      if (std::fabs(v) >= 360.0) v = (std::fabs(v) - 360.0) * v / std::fabs(v);
      std::snprintf(azimuth, sizeof azimuth, "%.4lf", v);
      char chainage[64], x[64], y[64];
      std::snprintf(chainage, sizeof chainage, "%.3lf", c);
      std::snprintf(x, sizeof x, "%.3lf", at.x);
      std::snprintf(y, sizeof y, "%.3lf", at.y);
      bytes += static_cast<std::size_t>(std::snprintf(line, sizeof line, "%-12s%-14s%-12s%-10s%-10s",
                                                      chainage, x, y, azimuth, a.description.c_str()));
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * STAKES);
}

void BM_PlainLoopWithSnprintf(benchmark::State& state) { PlainLoop<true>(state); }
void BM_PlainLoopArithmeticAlone(benchmark::State& state) { PlainLoop<false>(state); }

// "计算" of two stakes over a control list of 100,000 records.
void BM_TwoStakesOver100000Records(benchmark::State& state) {
  BenchToolkit toolkit;
  StakeDialog dialog{toolkit};
  ui::qt::QtDialog widget{*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr};
  dialog.onInitDialog(widget);
  widget.show();
  constexpr int records = 100000;
  // Rows in descending chainage, the order that costs a sort the most.
  for (int i = records - 1; i >= 0; --i)
    widget.insertRow(ID_CONTROL_LIST, -1,
                     ControlRecord::compose(FormatFixed(i * 10.0, 3), Gbk("直线"), Gbk("∞"),
                                            FormatFixed(1000.0 + i * 10.0, 3), "500.000"));
  widget.setText(ID_START, "5000");
  widget.setText(ID_END, "5010");
  widget.setText(ID_INTERVAL, "10");
  QApplication::processEvents();
  for (auto _ : state) {
    dialog.onCompute();
    QApplication::processEvents();
    if (widget.rowCount(ID_RESULT_LIST) != 3) state.SkipWithError("wrong number of stakes");
  }
}

// kelvane-cli stakes of 1,000,000 stakes from a control file to a list file.
void BM_CliStakesToFile(benchmark::State& state) {
  const std::filesystem::path dir = bench::Folder();
  const std::string control = (dir / "kelvane-bench.kvd").string();
  const std::string out = (dir / "kelvane-bench-cli.txt").string();
  {
    std::ofstream f(control, std::ios::binary);
    f << ComposeControlFile(0, bench::Alignment());
  }
  const cli::Args args = {"stakes", control, "--from", "0", "--to",
                          FormatGeneral((STAKES - 1) * 0.1 + 0.05), "--step", "0.1", "-o", out};
  bench::TimeCli(state, args);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  std::filesystem::remove(out);
  std::filesystem::remove(control);
}

// The floor: the same lines computed and formatted alone, with nowhere to put them.
void BM_ComputeAndFormatLinesAlone(benchmark::State& state) {
  const std::vector<std::string> records = bench::Alignment();
  const ChainageTable table = BuildChainageTable(records);
  std::size_t bytes = 0;
  for (auto _ : state) {
    double c = 0.0;
    const double end = (STAKES - 1) * 0.1 + 0.05;
    const double deflection = ScanDouble("1.570796");
    while (c <= end) {
      const BracketRows rows = FindBracketRows(table, c);
      const std::string line =
          ComputeStakeLine(c, records[rows.first - 1], records[rows.second - 1], 0.0, deflection,
                           0, PlanePoint(), PlanePoint(), "", "");
      bytes += line.size();
      c = c + 0.1;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * STAKES);
}

// The engine's lines alone, handed to a listener that only counts their bytes.
void BM_EngineLinesAlone(benchmark::State& state) {
  StakeOptions options;
  options.deflection = ScanDouble("1.570796");
  bench::TimeStakeRun(state, bench::Alignment(), options);
}

// Emptying a list of n rows with the radio handler, which also steps the progress bar down.
void BM_EmptyResultList(benchmark::State& state) {
  Window w;
  const std::string row(58, 'x');
  for (auto _ : state) {
    state.PauseTiming();
    for (long long i = 0; i < state.range(0); ++i) w.widget.insertRow(ID_RESULT_LIST, -1, row);
    QApplication::processEvents();
    state.ResumeTiming();
    w.dialog.onCoordinatesMode();
    QApplication::processEvents();
  }
  state.SetComplexityN(state.range(0));
}

// Peak memory of a range run of a million stakes over the empty window, per result row.
void BM_MemoryPerResultRow(benchmark::State& state) {
  Window w;
  double perRow = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.dialog.onCoordinatesMode();
    QApplication::processEvents();
    malloc_trim(0);  // freed memory of earlier runs must not be reused unseen
    std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak from here
    const long base = ReadStatusKb("VmRSS:");
    state.ResumeTiming();
    w.compute();
    state.PauseTiming();
    perRow = (ReadStatusKb("VmHWM:") - base) * 1024.0 / w.results();
    state.ResumeTiming();
  }
  state.counters["bytes_per_row"] = perRow;
}

void BM_ExportThroughTheWindow(benchmark::State& state) {
  Window w;
  w.compute();
  for (auto _ : state) {
    w.dialog.resultsSaved = 0;
    w.dialog.onSaveResults();
    if (w.dialog.resultsSaved != 1) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(w.toolkit.exportPath));
  std::filesystem::remove(w.toolkit.exportPath);
}

// The floor: the same bytes written with one buffered write (and, with range(0) = 1, synced to
// the disk as the export does before it replaces the old file).
void BM_WriteSameBytesOnce(benchmark::State& state) {
  Window w;
  w.compute();
  w.dialog.onSaveResults();
  std::string bytes;
  {
    std::ifstream in(w.toolkit.exportPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path path = w.toolkit.exportPath.string() + ".floor";
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    if (state.range(0) == 1) fsync(fileno(f));
    std::fclose(f);
  }
  std::filesystem::remove(path);
  std::filesystem::remove(w.toolkit.exportPath);
}

BENCHMARK(BM_RangeRunThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(STAKES);
// A short run and a one-stake run (the fixed cost), often enough to see past the noise.
BENCHMARK(BM_RangeRunThroughTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Arg(10000)
    ->Arg(1);
BENCHMARK(BM_PlainLoopWithSnprintf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainLoopArithmeticAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CliStakesToFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TwoStakesOver100000Records)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ComputeAndFormatLinesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineLinesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmptyResultList)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(250000, 1000000)
    ->Iterations(3)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MemoryPerResultRow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  kelvane::ui::qt::UseCLocaleForNumbersAndTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
