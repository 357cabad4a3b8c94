/*
 * Measures start-up with an event filter on the application, which sees events before their
 * receivers do. The first paint event of a top-level window queues a report, which prints one line
 * and ends the process. Without a start time in the environment no filter is installed.
 */
#include "ui/qt/StartupProbe.hpp"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kelvane::ui::qt {
namespace {

/// A "VmRSS"-style line of /proc/self/status in kB; -1 where there is none.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  // strtol skips the blanks after the colon and stops before the unit.
  while (std::getline(status, line))
    if (line.starts_with(prefix)) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return -1;
}

class FirstPaint : public QObject {
 public:
  FirstPaint(QObject* parent, long long start) : QObject(parent), start_(start) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!seen_ && event->type() == QEvent::Paint && widget && widget->isWindow()) {
      seen_ = true;
      // Reported once the paint has been handled and the window's buffer sent.
      QTimer::singleShot(0, this, [this] { report(); });
    }
    // The event must go on to its window, or nothing would be painted.
    return false;
  }

 private:
  void report() {
    // Wall-clock time, since start_ was taken outside this process and a steady clock has no
    // shared epoch.
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // In milliseconds: 1 s and 250000 µs give 1250.
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::fprintf(stderr, "startup_ms=%.2f cpu_ms=%.2f rss_kb=%ld hwm_kb=%ld\n",
                 (now - start_) / 1e6, cpu, StatusKb("VmRSS"), StatusKb("VmHWM"));
    std::fflush(stderr);
    // Ends without destructors or exit handlers, hence the flush before it.
    std::_Exit(0);
  }

  long long start_;
  bool seen_ = false;
};

}  // namespace

void WatchFirstPaint(QApplication& app) {
  const char* start = std::getenv("KELVANE_STARTUP_T0");
  if (!start || !*start) return;
  app.installEventFilter(new FirstPaint(&app, std::strtoll(start, nullptr, 10)));
}

}  // namespace kelvane::ui::qt
