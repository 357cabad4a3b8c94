// kelvane: reads its command line, starts the toolkit and runs the main window.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/MainApp.hpp"
#include "ui/qt/Application.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "ui/qt/QtToolkit.hpp"
#include "ui/qt/StartupProbe.hpp"

int main(int argc, char** argv) {
  const kelvane::CommandLine line =
      kelvane::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case kelvane::CommandLine::Action::Help:
      std::fputs(kelvane::HelpText().c_str(), stdout);
      return 0;
    case kelvane::CommandLine::Action::Version:
      std::fputs(kelvane::VersionText().c_str(), stdout);
      return 0;
    case kelvane::CommandLine::Action::Usage:
      std::fprintf(stderr, "kelvane: %s\n%s", line.error.c_str(), kelvane::HelpText().c_str());
      return 2;
    case kelvane::CommandLine::Action::Run: break;
  }

  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(platform && *platform)) {
    std::fprintf(stderr,
                 "kelvane: no display. Start it under a virtual X server, for example:\n"
                 "  xvfb-run -a -s '-screen 0 1024x768x24' %s\n",
                 argv[0]);
    return 1;
  }
  // Without a session bus in the environment there is no desktop session whose services
  // (accessibility, global menus) could answer; D-Bus would start dbus-launch to look for one
  // at the first widget text, which costs the start-up a process for nothing.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  // The first use of a font reads fontconfig's configuration, some fifty XML files; it is
  // read while the toolkit connects to the display.
  std::thread fontConfiguration;
  try {
    fontConfiguration = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // Without the thread the configuration is read at the first font, as it would be anyway.
  }
  // Qt takes no options from the command line: it gets the program's name alone.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  kelvane::ui::qt::WatchFirstPaint(app);
  if (fontConfiguration.joinable()) fontConfiguration.join();
  const QString notice = kelvane::ui::qt::SetUpApplication(app);
  if (!notice.isEmpty()) std::fprintf(stderr, "%s\n", notice.toLocal8Bit().constData());
  kelvane::SetLandXmlCodec(&kelvane::xml::QtLandXmlCodec());
  kelvane::ui::qt::QtToolkit toolkit(
      QFileInfo(QApplication::applicationFilePath()).completeBaseName());
  kelvane::ui::FileChoice start;
  if (!line.file.empty()) start = kelvane::ui::qt::ChooseFile(QFile::decodeName(line.file.c_str()));
  return kelvane::MainApp::run(toolkit, start);
}
