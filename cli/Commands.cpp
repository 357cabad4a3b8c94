#include "cli/Cli.hpp"

namespace kelvane::cli {

// Each subcommand's function lives in its own file.
int RunStakes(const Args& args, Io& io);
int RunStake(const Args& args, Io& io);
int RunCheck(const Args& args, Io& io);
int RunReverse(const Args& args, Io& io);
int RunImportLandXml(const Args& args, Io& io);
int RunExportLandXml(const Args& args, Io& io);
int RunStation(const Args& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands{
      {"stakes",
       "FILE.kvd --from K --to K --step S [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points] [-o OUT] "
       "[--equations FILE.kvb] [--station-format k|metres]",
       RunStakes},
      {"stake",
       "FILE.kvd --at K [--offset D] [--deflection D.MMSS] "
       "[--station NAME,X,Y --orientation NAME,X,Y] [--format list|table|cad|dxf|points] [-o OUT] "
       "[--equations FILE.kvb] [--station-format k|metres]",
       RunStake},
      {"check", "FILE.kvd [--gap M] [--kink SEC] [--equations FILE.kvb]", RunCheck},
      {"reverse",
       "FILE.kvd (--point X,Y | --points FILE) [--equations FILE.kvb] [--station-format k|metres]",
       RunReverse},
      {"import-landxml", "FILE.xml [--alignment NAME] -o OUT.kvd", RunImportLandXml},
      {"export-landxml", "FILE.kvd -o OUT.xml", RunExportLandXml},
      {"station", "FILE.kvb (--to-length STATION | --to-station METRES)", RunStation},
  };
  return commands;
}

}  // namespace kelvane::cli
