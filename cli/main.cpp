// kelvane-cli: the stake computations from the command line.
#include "cli/Cli.hpp"

int main(int argc, char** argv) {
  kelvane::cli::Io io;
  return kelvane::cli::Main(kelvane::cli::Args(argv + 1, argv + argc), io);
}
