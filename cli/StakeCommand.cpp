/*
 * Hands `stake` to the shared stake runner with range off.
 */
#include "cli/StakeRun.hpp"

namespace kelvane::cli {

int RunStake(const Args& args, Io& io) {
  return RunStakeCommand("stake", false, args, io);
}

}  // namespace kelvane::cli
