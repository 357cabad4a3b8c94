// The plan view with 1,000,000 stakes, and with 1,000,000 control records: opening, repaints
// at several scales, the update after a command that changed the result list, and the PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "bench/BenchFixture.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/CentreLine.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/DesignAlignment.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/PlanExport.hpp"
#include "ui/qt/PlanView.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"
#include "view/PlanData.hpp"

namespace kelvane {
namespace {

constexpr int PLAN_STAKES = 1000000;
constexpr double STAKE_STEP = 0.1;  // metres: 100 km of road

// Curves of 900 m in a row as one alignment of about 100 km.
std::vector<std::string> LongAlignment() {
  return testing::CurvesInARow({}, static_cast<int>(std::ceil(PLAN_STAKES * STAKE_STEP / 900.0)));
}

// One picture of the canvas's view into `image`.
void Paint(ui::qt::PlanCanvas& canvas, QImage& image) {
  QPainter painter(&image);
  canvas.render(painter, canvas.viewport());
  painter.end();
  benchmark::DoNotOptimize(image.constBits());
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The plan of the long alignment with a stake every 0.1 m, made once.
const PlanData& MillionStakes() {
  static const PlanData data = [] {
    PlanData d;
    d.records = LongAlignment();
    d.fileName = "long.kvd";
    const CentreLine line = SampleCentreLine(d.records, 0.01);
    d.stakes.reserve(PLAN_STAKES);
    std::size_t e = 0;
    for (int i = 0; i < PLAN_STAKES; ++i) {
      const double k = i * STAKE_STEP;
      while (e + 1 < line.elements.size() && k >= line.elements[e].k2) ++e;
      const CentreSample s = line.elements[e].at(k);
      d.stakes.push_back({k, s.x, s.y});
    }
    return d;
  }();
  return data;
}

// A cross-section over `length` metres: a station every `step` metres, the widths changing
// between 3.75 m and 4.5 m (cubic) and the cross-fall between the crown and 4 %.
CrossSection RoadSection(double length, double step) {
  std::vector<CrossSectionStation> stations;
  for (double k = 0; k <= length; k += step) {
    const bool wide = stations.size() % 2 == 1;
    stations.push_back({k, 3.75, wide ? 4.5 : 3.75, wide ? 4.0 : -2.0, wide ? -4.0 : -2.0,
                        wide ? CrossFallTransition::Cubic : CrossFallTransition::Linear, ""});
  }
  return CrossSection(std::move(stations));
}

// Repaints of a 1024 x 768 view: fitted to the whole road, at 1 m and at 2 cm a pixel; with
// the road edges of a cross-section for range(1) 1.
void BM_PlanRepaint(benchmark::State& state) {
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  PlanData data = MillionStakes();
  if (state.range(1) == 1) data.crossSection = RoadSection(PLAN_STAKES * STAKE_STEP, 100.0);
  canvas.setData(std::move(data));
  canvas.fit();
  const double mpp[] = {0.0, 1.0, 0.02};
  if (state.range(0) > 0) {
    const PlanStake& middle = MillionStakes().stakes[PLAN_STAKES / 2];
    canvas.setView({middle.x, middle.y}, mpp[state.range(0)]);
  }
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) Paint(canvas, image);
}

// Setting-out results: also the station, the orientation and the sight lines to the stakes.
void BM_PlanRepaintSettingOut(benchmark::State& state) {
  PlanData data = MillionStakes();
  const PlanStake& middle = data.stakes[PLAN_STAKES / 2];
  data.resultMode = SettingOut;
  PlanStation station;
  station.station = PlanePoint(middle.x + 150, middle.y - 100);
  station.orientation = PlanePoint(middle.x + 900, middle.y - 300);
  data.stations.push_back(station);
  for (PlanStake& s : data.stakes) s.station = 0;
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  canvas.setData(std::move(data));
  canvas.fit();
  if (state.range(0) > 0) canvas.setView({middle.x, middle.y}, 1.0);
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) Paint(canvas, image);
}

// Zooming between 1 m and 2 cm a pixel: every repaint samples the centre line again.
void BM_PlanRepaintAfterZoom(benchmark::State& state) {
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  canvas.setData(MillionStakes());
  const PlanStake& middle = MillionStakes().stakes[PLAN_STAKES / 2];
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  bool close = false;
  for (auto _ : state) {
    canvas.setView({middle.x, middle.y}, close ? 0.02 : 1.0);
    close = !close;
    Paint(canvas, image);
  }
}

// After a command: the window reads its 1,000,000 result rows into the plan data, the view
// takes it (sampling the centre line again) and repaints.
void BM_PlanUpdateAfterRun(benchmark::State& state) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  ui::qt::QtDialog widget(*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr);
  dialog.onInitDialog(widget);
  const PlanData& plan = MillionStakes();
  for (const std::string& r : plan.records) widget.insertRow(ID_CONTROL_LIST, -1, r);
  widget.reserveRows(ID_RESULT_LIST, PLAN_STAKES, COORDINATE_LINE_SIZE);
  const CentreLine line = SampleCentreLine(plan.records, 0.01);
  std::string text;
  for (const PlanStake& s : plan.stakes) {
    text = FormatFixed(s.chainage, 3);
    text.resize(STAKE_CHAINAGE_WIDTH, ' ');
    text += FormatFixed(s.x, 3);
    text.resize(STAKE_Y_OFFSET, ' ');
    text += FormatFixed(s.y, 3);
    widget.insertRow(ID_RESULT_LIST, -1, text);
  }
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    canvas.setData(dialog.planData());
    Paint(canvas, image);
  }
  state.counters["stakes"] = static_cast<double>(canvas.data().stakes.size());
}


constexpr int PLAN_RECORDS = 1000000;

// Curves of 25 m in a row (5 m straight, 5 m transition, 5 m of arc of radius 100 m, 5 m
// transition, 5 m straight), turning right and left in turn: 1,000,001 records, 5,000 km.
const std::vector<std::string>& MillionRecords() {
  static const std::vector<std::string> records = [] {
    testing::DesignCurve curve;
    curve.before = curve.transition = curve.arc = curve.after = 5.0;
    curve.radius = 100.0;
    return testing::CurvesInARow(curve, PLAN_RECORDS / 5);
  }();
  return records;
}

// The main window holding the million records in its control list, made once and kept to the
// end, as the canvases below: its widgets must not be destroyed after the application.
struct MillionRecordWindow {
  ui::qt::QtToolkit toolkit{QStringLiteral("kelvane")};
  StakeDialog dialog{toolkit};
  ui::qt::QtDialog widget{*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr};
  MillionRecordWindow() {
    dialog.onInitDialog(widget);
    const std::vector<std::string>& records = MillionRecords();
    widget.reserveRows(ID_CONTROL_LIST, static_cast<int>(records.size()), records[0].size());
    for (const std::string& r : records) widget.insertRow(ID_CONTROL_LIST, -1, r);
  }
  static MillionRecordWindow& Get() {
    static MillionRecordWindow* window = new MillionRecordWindow;
    return *window;
  }
};

// 工具 → 线形图 with 1,000,000 records: the window reads its control list into the plan data,
// a new view takes it (elements, boxes) and draws its first picture, fitted to the road.
void BM_PlanOpenMillionRecords(benchmark::State& state) {
  MillionRecordWindow& w = MillionRecordWindow::Get();
  double readMs = 0;  // of which reading the list into the plan data
  for (auto _ : state) {
    ui::qt::PlanView view;
    view.resize(1024, 800);
    view.canvas()->resize(1024, 768);
    const auto start = std::chrono::steady_clock::now();
    PlanData data = w.dialog.planData();
    readMs += MillisecondsSince(start);
    view.setData(std::move(data));
    QImage image(view.canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    Paint(*view.canvas(), image);
  }
  state.counters["read_ms"] = readMs / static_cast<double>(state.iterations());
}

// The million records on a 1024 x 768 canvas, made once; with the road edges of a
// cross-section of a station every 500 m for `edges`.
ui::qt::PlanCanvas* MillionRecordCanvas(bool edges) {
  auto make = [](bool withEdges) {
    auto* c = new ui::qt::PlanCanvas;
    c->resize(1024, 768);
    PlanData data;
    data.records = MillionRecords();
    data.fileName = "million.kvd";
    if (withEdges) data.crossSection = RoadSection(PLAN_RECORDS / 5 * 25.0, 500.0);
    c->setData(std::move(data));
    return c;
  };
  static ui::qt::PlanCanvas* plain = make(false);
  if (!edges) return plain;
  static ui::qt::PlanCanvas* withEdges = make(true);
  return withEdges;
}

// Repaints of a 1024 x 768 view of the million records: fitted to the whole road, then at
// 100 m, 1 m and 2 cm a pixel about its middle, and after a wheel zoom (each step 1.25 x);
// with the road edges for range(1) 1.
void BM_PlanRepaintMillionRecords(benchmark::State& state) {
  ui::qt::PlanCanvas* canvas = MillionRecordCanvas(state.range(1) == 1);
  canvas->fit();
  const ui::qt::PlanViewport fitted = canvas->viewport();
  const double mpp[] = {0.0, 100.0, 1.0, 0.02};
  const CentreElement& middle = canvas->line().elements()[canvas->line().elements().size() / 2];
  if (state.range(0) > 0) canvas->setView(middle.p1, mpp[state.range(0)]);
  QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  double worst = 0;
  int zoom = 0;
  for (auto _ : state) {
    if (state.range(0) == 4)  // zooming in and out about the middle, a notch at a time
      canvas->setView(middle.p1, fitted.metresPerPixel * std::pow(1.25, -(zoom++ % 40)));
    const auto start = std::chrono::steady_clock::now();
    Paint(*canvas, image);
    worst = std::max(worst, MillisecondsSince(start));
  }
  state.counters["worst_ms"] = worst;
}

// The same after an alignment check that found something at every record: 1,000,000 findings,
// fitted and at 1 m a pixel; the setData that groups them by point is timed apart.
void BM_PlanRepaintMillionFindings(benchmark::State& state) {
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  PlanData data;
  data.records = MillionRecords();
  for (int row = 1; row <= static_cast<int>(data.records.size()); ++row)
    data.findings.push_back({row, row % 3 ? "kink" : "gap"});
  const auto start = std::chrono::steady_clock::now();
  canvas.setData(std::move(data));
  const double setMs = MillisecondsSince(start);
  canvas.fit();
  if (state.range(0) > 0) {
    const CentreElement& middle = canvas.line().elements()[canvas.line().elements().size() / 2];
    canvas.setView(middle.p1, 1.0);
  }
  QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) Paint(canvas, image);
  state.counters["set_data_ms"] = setMs;
}

// 导出PDF… of the fitted million records, with a stake at every record for /1: the file's size.
void BM_PlanPdfMillionRecords(benchmark::State& state) {
  ui::qt::PlanCanvas canvas;
  canvas.resize(1024, 768);
  PlanData data;
  data.records = MillionRecords();
  data.fileName = "million.kvd";
  if (state.range(0) == 1)
    for (const std::string& r : data.records) {
      const ControlRecord::Fields f = ControlRecord::split(r);
      data.stakes.push_back({ScanDouble(f.chainage), ScanDouble(f.x), ScanDouble(f.y)});
    }
  canvas.setData(std::move(data));
  canvas.fit();
  const std::filesystem::path path = bench::Folder() / "kelvane-bench-plan.pdf";
  for (auto _ : state) {
    if (!ui::qt::WritePlanPdf(canvas, QString::fromStdString(path.string()), 0))
      state.SkipWithError("the PDF was not written");
  }
  state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  if (!std::getenv("KELVANE_BENCH_KEEP")) std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_PlanOpenMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlanRepaintMillionRecords)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(40);
BENCHMARK(BM_PlanRepaintMillionFindings)
    ->Unit(benchmark::kMillisecond)
    ->DenseRange(0, 1)
    ->Iterations(10);
BENCHMARK(BM_PlanPdfMillionRecords)->Unit(benchmark::kMillisecond)->DenseRange(0, 1)->Iterations(1);
BENCHMARK(BM_PlanRepaint)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(20);
BENCHMARK(BM_PlanRepaintSettingOut)
    ->Unit(benchmark::kMillisecond)
    ->DenseRange(0, 1)
    ->Iterations(20);
BENCHMARK(BM_PlanRepaintAfterZoom)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlanUpdateAfterRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace kelvane
