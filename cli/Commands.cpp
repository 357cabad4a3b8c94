#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
int RunCheck(const Args& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"stakes", "FILE.kvd --from K --to K --step S [OPTIONS]", RunStakes},
      {"check", "FILE.kvd [--gap M] [--kink SEC]", RunCheck},
  };
  return commands;
}

}  // namespace kelvane::cli
