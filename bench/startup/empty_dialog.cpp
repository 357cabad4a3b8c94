// The reference of the start-up measurement (scripts/startup.sh): an empty Qt dialog, shown
// and run as the main window is, with the same first-paint probe.
#include <QApplication>
#include <QDialog>

#include "ui/qt/StartupProbe.hpp"

int main(int argc, char** argv) {
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  (void)argc;
  QApplication app(qtArgc, qtArgv);
  kelvane::ui::qt::WatchFirstPaint(app);
  QDialog dialog;
  dialog.resize(640, 480);
  return dialog.exec();
}
