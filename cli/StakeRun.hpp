#pragma once
// What `stakes` and `stake` share: their options, the checks of the window's fields and
// station dialog, and the run through the stake engine.

#include "cli/Cli.hpp"

namespace kelvane::cli {

/// The range run (`range` true: --from, --to, --step) or the added stake (--at) of the
/// command `name`, with the options both take.
int RunStakeCommand(const char* name, bool range, const Args& args, Io& io);

}  // namespace kelvane::cli
