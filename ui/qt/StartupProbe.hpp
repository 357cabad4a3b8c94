#pragma once
// The start-up measurement: with KELVANE_STARTUP_T0 set to the wall-clock time of the launch
// (nanoseconds since the epoch, as `date +%s%N` prints it), the program writes the time to the
// first paint of its first window and its memory to standard error, then ends.

class QApplication;

namespace kelvane::ui::qt {

/// Watches for the first paint of a window when KELVANE_STARTUP_T0 is set; nothing otherwise.
/// The report is one line: "startup_ms=T cpu_ms=C rss_kb=R hwm_kb=H" (C: the process's user
/// and system time).
void WatchFirstPaint(QApplication& app);

}  // namespace kelvane::ui::qt
