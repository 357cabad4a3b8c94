#pragma once
// The window program's command line: --help, --version, or one control data file to open at
// start.

#include <string>
#include <vector>

namespace kelvane {

struct CommandLine {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string file;   ///< the control data file to open at start; empty for none
  std::string error;  ///< for Usage: what is wrong, ASCII
};

/// Reads the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The --help text, ASCII, LF line ends.
std::string HelpText();

/// The --version line, with its line end.
std::string VersionText();

}  // namespace kelvane
