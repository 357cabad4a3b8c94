// The cost of letting the window repaint at the progress steps of a long run, on the main
// window shown offscreen: the 202 steps of one run alone (the emptying's 101 positions, then
// 1 to 100 while the stakes are computed) over 1,000,000 result rows, and whole 1,000,000-stake
// runs with and without the window asking to be drawn again all the time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

class PaintCounter : public QObject {
 public:
  long paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

// Steps the progress bar as one run does. With `exposed`, the window is uncovered again as
// soon as the last exposure was handled: the window system's request to draw it all waits in
// the event queue, as an expose event does, at every step.
void BM_ProgressStepsOfOneRun(benchmark::State& state) {
  const bool exposed = state.range(0) == 1;
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  ui::qt::QtDialog widget(*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr);
  dialog.onInitDialog(widget);
  widget.show();
  const std::string row = "1234.500    3456789.012   512345.678  123.4512  缓曲段    ";
  widget.reserveRows(ID_RESULT_LIST, 1000000, row.size());
  for (int i = 0; i < 1000000; ++i) widget.insertRow(ID_RESULT_LIST, -1, row);
  QApplication::processEvents();

  PaintCounter counter;
  for (QWidget* w : widget.findChildren<QWidget*>()) w->installEventFilter(&counter);
  widget.installEventFilter(&counter);
  bool pending = false;
  auto step = [&](int position) {
    if (exposed && !pending) {
      pending = true;
      QTimer::singleShot(0, &widget, [&] {
        pending = false;
        widget.repaint();  // an expose event is drawn at once
      });
    }
    widget.setProgress(ID_PROGRESS, position);
  };
  for (auto _ : state) {
    for (int p = 100; p >= 0; --p) step(p);
    for (int p = 1; p <= 100; ++p) step(p);
  }
  state.counters["paints_per_run"] =
      static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}

// 200 change points, 510 m apart: straight, transition, arc, transition in turn.
std::vector<std::string> Alignment() {
  std::vector<std::string> records;
  const char16_t* types[] = {u"直线", u"缓和曲线", u"圆曲线", u"缓和曲线"};
  const char16_t* radii[] = {u"∞", u"∞", u"800", u"800"};
  double x = 3400000.0, y = 500000.0, heading = 0.3;
  for (int i = 0; i < 200; ++i) {
    const std::string type = ui::qt::ToGbk(QString::fromUtf16(i == 199 ? u"终点" : types[i % 4]));
    const std::string radius = ui::qt::ToGbk(QString::fromUtf16(radii[i % 4]));
    records.push_back(ControlRecord::compose(FormatFixed(i * 510.0, 3), type, radius,
                                             FormatFixed(x, 3), FormatFixed(y, 3)));
    heading += (i % 4 == 2) ? 0.05 : -0.02;
    x += 510.0 * std::cos(heading);
    y += 510.0 * std::sin(heading);
  }
  return records;
}

class QuietToolkit : public ui::qt::QtToolkit {
 public:
  QuietToolkit() : QtToolkit(QStringLiteral("kelvane")) {}
  int messageBox(std::string_view text, std::string_view, ui::Buttons, ui::Window*) override {
    std::fprintf(stderr, "unexpected message: %s\n", ui::qt::FromGbk(text).toUtf8().constData());
    return ui::IDOK;
  }
};

// "计算" of 1,000,000 stakes at 0.1 m; with `exposed` an expose-like request to draw the whole
// window waits in the event queue at every step of the run.
void BM_RangeRunWhileExposed(benchmark::State& state) {
  const bool exposed = state.range(0) == 1;
  QuietToolkit toolkit;
  StakeDialog dialog(toolkit);
  ui::qt::QtDialog widget(*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr);
  dialog.onInitDialog(widget);
  widget.show();
  for (const std::string& r : Alignment()) widget.insertRow(ID_CONTROL_LIST, -1, r);
  widget.setText(ID_START, "0");
  widget.setText(ID_END, FormatGeneral(999999 * 0.1 + 0.05));
  widget.setText(ID_INTERVAL, "0.1");
  QApplication::processEvents();

  PaintCounter counter;
  for (QWidget* w : widget.findChildren<QWidget*>()) w->installEventFilter(&counter);
  widget.installEventFilter(&counter);
  // Each exposure, once handled, queues the next one while `exposing` holds.
  bool exposing = exposed;
  std::function<void()> expose = [&] {
    widget.repaint();  // an expose event is drawn at once
    if (exposing) QTimer::singleShot(0, &widget, expose);
  };
  if (exposing) QTimer::singleShot(0, &widget, expose);
  QApplication::processEvents();
  counter.paints = 0;
  const qint64 repaintBefore = widget.repaintNanoseconds();
  std::chrono::nanoseconds runs{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    dialog.onCompute();
    runs += std::chrono::steady_clock::now() - start;
    if (widget.rowCount(ID_RESULT_LIST) != 1000001) state.SkipWithError("wrong number of stakes");
  }
  state.counters["paints_per_run"] =
      static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
  // The share of the runs' time spent repainting at their progress steps.
  state.counters["repaint_percent"] =
      100.0 * static_cast<double>(widget.repaintNanoseconds() - repaintBefore) /
      static_cast<double>(runs.count());
  exposing = false;
  QApplication::processEvents();
}

BENCHMARK(BM_RangeRunWhileExposed)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(3);
BENCHMARK(BM_ProgressStepsOfOneRun)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->MinTime(1.0);

}  // namespace
}  // namespace kelvane
