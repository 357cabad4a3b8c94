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
#include "control/ControlRecord.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

constexpr int RECORDS = 200;
constexpr double ELEMENT_LENGTH = 510.0;  // metres between change points
constexpr long long STAKES = 1000000;

// 200 change points: straight, transition, circular arc, transition, in turn, with points laid
// out along a gently winding line.
std::vector<std::string> Alignment() {
  std::vector<std::string> records;
  const char16_t* types[] = {u"直线", u"缓和曲线", u"圆曲线", u"缓和曲线"};
  const char* radii[] = {"-∞", "-∞", "-800", "-800"};
  double x = 3000000.0, y = 500000.0, heading = 0.3;
  for (int i = 0; i < RECORDS; ++i) {
    const std::string type = ui::qt::ToGbk(QString::fromUtf16(i == RECORDS - 1 ? u"终点" : types[i % 4]));
    const std::string radius = ui::qt::ToGbk(QString::fromUtf8(radii[i % 4]));
    records.push_back(ControlRecord::compose(FormatFixed(i * ELEMENT_LENGTH, 3), type, radius,
                                             FormatFixed(x, 3), FormatFixed(y, 3)));
    heading += (i % 4 == 2) ? 0.05 : -0.02;
    x += ELEMENT_LENGTH * std::cos(heading);
    y += ELEMENT_LENGTH * std::sin(heading);
  }
  return records;
}

// A toolkit whose save dialog answers with a fixed file and whose messages answer at once.
class BenchToolkit : public ui::qt::QtToolkit {
 public:
  BenchToolkit() : QtToolkit(QStringLiteral("kelvane")) {}
  std::filesystem::path exportPath = std::filesystem::temp_directory_path() / "kelvane-bench.txt";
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

  Window() {
    dialog.onInitDialog(widget);
    widget.show();
    for (const std::string& r : Alignment()) widget.insertRow(ID_CONTROL_LIST, -1, r);
    const double interval = 0.1;
    widget.setText(ID_START, "0");
    // Half a step of slack, so that the running sum of the steps still ends on the last stake.
    widget.setText(ID_END, FormatGeneral((STAKES - 1) * interval + interval / 2));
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

void BM_RangeRunThroughTheWindow(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    w.compute();
    if (w.results() != STAKES) state.SkipWithError("wrong number of stakes");
  }
  state.counters["stakes"] = static_cast<double>(w.results());
  state.SetItemsProcessed(state.iterations() * STAKES);
}

// The floor: the same lines computed and formatted alone, with nowhere to put them.
void BM_ComputeAndFormatLinesAlone(benchmark::State& state) {
  const std::vector<std::string> records = Alignment();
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

BENCHMARK(BM_RangeRunThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ComputeAndFormatLinesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmptyResultList)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(250000, 1000000)
    ->Iterations(3)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MemoryPerResultRow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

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
