#include "cli/Cli.hpp"

namespace kelvane::cli {

int RunStakes(const Args& args, Io& io) {
  (void)args;
  PrintMessage(io, "not built yet");
  return EXIT_REFUSED;
}

}  // namespace kelvane::cli
