// kelvane-cli station: a station of a station equation file as the length along the road, or
// a length as its station.
#include <string>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int DECIMALS = 4;
const OptionSpec STATION_COMMAND_OPTIONS[] = {{"--to-length"}, {"--to-station"}};

}  // namespace

// Exactly one of the two options picks the direction. Bad options are reported before the file is
// loaded, but the metres of --to-station are parsed only after it.
int RunStation(const Args& args, Io& io) {
  const Command& self = *FindCommand("station");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, STATION_COMMAND_OPTIONS, io, self, 1, 1, "station equation file",
                        parsed, status))
    return status;
  const std::string& path = parsed.operands.front();
  const bool haveLength = parsed.has("--to-length");
  // Equal flags mean that both options or neither were given; `haveLength` then tells which of the
  // two it was and picks the message.
  if (haveLength == parsed.has("--to-station"))
    return UsageError(io, self, haveLength ? "one of --to-length and --to-station"
                                           : "--to-length or --to-station");
  const std::string& toLength = parsed.value("--to-length");
  const std::string& toStation = parsed.value("--to-station");

  StationEquations model;
  std::string why;
  if (!LoadEquationFile(path, model, why)) {
    PrintMessage(io, Named(why, path));
    return EXIT_REFUSED;
  }
  std::string line;
  if (haveLength) {
    double length = 0;
    // The typed station goes to the equations as GBK, and the label made below comes back from GBK
    // to UTF-8. A station they reject is a refusal, whereas text that is no number under
    // --to-station is a usage error.
    if (!model.parseLength(Utf8ToGbk(toLength), length, why)) {
      PrintMessage(io, why);
      return EXIT_REFUSED;
    }
    line = FormatFixed(length, DECIMALS);
  } else {
    double length = 0;
    if (!ParseFiniteDouble(toStation, length))
      return UsageError(io, self, "option '--to-station' needs metres");
    line = GbkToUtf8(model.format(length, DECIMALS));
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), io.out);
  return EXIT_OK;
}

}  // namespace kelvane::cli
