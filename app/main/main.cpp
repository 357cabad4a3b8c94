// kelvane: starts the toolkit and runs the main window.
#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

#include "app/MainApp.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "ui/qt/QtToolkit.hpp"

int main(int argc, char** argv) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(platform && *platform)) {
    std::fprintf(stderr,
                 "kelvane: no display. Start it under a virtual X server, for example:\n"
                 "  xvfb-run -a -s '-screen 0 1024x768x24' %s\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  kelvane::ui::qt::UseCLocaleForNumbersAndTime();
  kelvane::SetLandXmlCodec(&kelvane::xml::QtLandXmlCodec());
  kelvane::ui::qt::QtToolkit toolkit(QFileInfo(QApplication::applicationFilePath()).completeBaseName());
  return kelvane::MainApp::run(toolkit);
}
