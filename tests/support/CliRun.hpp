#pragma once
// Runs kelvane-cli in the test process with memory streams in place of the terminal.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/Cli.hpp"
#include "text/Utf8.hpp"

namespace kelvane::testing {

struct CliRun {
  int status;
  std::string out;  ///< standard output as printed (UTF-8)
  std::string err;  ///< standard error as printed (UTF-8)
};

inline CliRun RunCli(const cli::Args& args) {
  char* outBytes = nullptr;
  char* errBytes = nullptr;
  std::size_t outSize = 0, errSize = 0;
  cli::Io io{open_memstream(&outBytes, &outSize), open_memstream(&errBytes, &errSize)};
  const int status = cli::Main(args, io);
  std::fclose(io.out);
  std::fclose(io.err);
  CliRun run{status, std::string(outBytes, outSize), std::string(errBytes, errSize)};
  std::free(outBytes);
  std::free(errBytes);
  return run;
}

/// RunCli with both streams turned back into GBK, to compare with the program's own texts.
inline CliRun RunCliGbk(const cli::Args& args) {
  CliRun run = RunCli(args);
  run.out = Utf8ToGbk(run.out);
  run.err = Utf8ToGbk(run.err);
  return run;
}

}  // namespace kelvane::testing
