/*
 * Turns the program's arguments into one action with an optional file name, and supplies the texts
 * for help and version. Parsing runs left to right and stops at the first usage error, which drops
 * whatever was read before it.
 */
#include "app/CommandLine.hpp"

namespace kelvane {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool optionsEnd = false;
  for (const std::string& arg : args) {
    if (!optionsEnd && arg == "--") {
      // Everything after this is a file name, so "-- -a.kvd" opens -a.kvd.
      optionsEnd = true;
    } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
      // The first of help and version wins, but parsing goes on, so a later unknown option still
      // ends in Usage.
      if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Help;
    } else if (!optionsEnd && arg == "--version") {
      if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
    } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to count as an option and is taken as a file name.
      return {CommandLine::Action::Usage, {}, "unknown option " + arg};
    } else if (arg.empty()) {
      return {CommandLine::Action::Usage, {}, "empty file name"};
    } else if (!line.file.empty()) {
      // A non-empty line.file marks that a name was already given, which is why empty arguments
      // are refused above.
      return {CommandLine::Action::Usage, {}, "only one control data file can be opened"};
    } else {
      line.file = arg;
    }
  }
  return line;
}

std::string HelpText() {
  return "usage: kelvane [FILE.kvd]\n"
         "       kelvane --help | --version\n"
         "\n"
         "Road centre and edge stakes from the change points of a horizontal alignment.\n"
         "With FILE, the control data file is opened at start as the button \"open/create\"\n"
         "would open it; a name that does not exist asks whether to create it.\n"
         "\n"
         "The window also checks the alignment (F7), finds the chainage and offset of\n"
         "points (F8), draws the plan (F9, exported as PNG or PDF), reads and writes\n"
         "LandXML alignments, and exports results as tables, X,Y lines, DXF drawings or\n"
         "point lists. kelvane-cli does the same without a window.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n";
}

std::string VersionText() {
  return std::string("kelvane ") + KELVANE_VERSION + "\n";
}

}  // namespace kelvane
