#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
int RunImportLandXml(const Args& args, Io& io);
int RunExportLandXml(const Args& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"stakes", "FILE.kvd --from K --to K --step S [OPTIONS]", RunStakes},
      {"import-landxml", "FILE.xml [--alignment NAME] -o OUT.kvd", RunImportLandXml},
      {"export-landxml", "FILE.kvd -o OUT.xml", RunExportLandXml},
  };
  return commands;
}

}  // namespace kelvane::cli
