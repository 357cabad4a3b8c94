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

/// Runs kelvane-cli with `input` as its standard input; with `out` its standard output goes
/// there (and CliRun::out stays empty).
inline CliRun RunCli(const cli::Args& args, const std::string& input = {},
                     std::FILE* out = nullptr) {
  char* outBytes = nullptr;
  char* errBytes = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* in = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  std::FILE* memoryOut = out ? nullptr : open_memstream(&outBytes, &outSize);
  cli::Io io{out ? out : memoryOut, open_memstream(&errBytes, &errSize), in};
  const int status = cli::Main(args, io);
  if (memoryOut) std::fclose(memoryOut);
  std::fclose(io.err);
  std::fclose(in);
  CliRun run{status, std::string(outBytes ? outBytes : "", outSize),
             std::string(errBytes, errSize)};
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
