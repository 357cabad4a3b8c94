/*
 * Runs `stakes` as the range form of the shared stake command.
 */
#include "cli/StakeRun.hpp"

namespace kelvane::cli {

int RunStakes(const Args& args, Io& io) {
  return RunStakeCommand("stakes", true, args, io);
}

}  // namespace kelvane::cli
