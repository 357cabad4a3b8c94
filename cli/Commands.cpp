#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
int RunReverse(const Args& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"stakes", "FILE.kvd --from K --to K --step S [OPTIONS]", RunStakes},
      {"reverse", "FILE.kvd (--point X,Y | --points FILE)", RunReverse},
  };
  return commands;
}

}  // namespace kelvane::cli
