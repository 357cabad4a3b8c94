// kelvane-cli station: a station of a station equation file as the length along the road, or
// a length as its station.
#include <string>

#include "cli/Cli.hpp"
#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int DECIMALS = 4;

}  // namespace

int RunStation(const Args& args, Io& io) {
  const Command& self = *FindCommand("station");
  std::string path, toLength, toStation;
  bool haveLength = false, haveStation = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--to-length" || a == "--to-station") {
      if (i + 1 >= args.size()) return UsageError(io, self, a + " needs a value");
      if (haveLength || haveStation)
        return UsageError(io, self, "one of --to-length and --to-station");
      (a == "--to-length" ? toLength : toStation) = args[++i];
      (a == "--to-length" ? haveLength : haveStation) = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return UsageError(io, self, "unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return UsageError(io, self, "one file only");
    }
  }
  if (path.empty()) return UsageError(io, self, "no file");
  if (!haveLength && !haveStation) return UsageError(io, self, "--to-length or --to-station");

  StationEquations model;
  std::string why;
  if (!LoadEquationFile(path, model, why)) {
    PrintMessage(io, why);
    return EXIT_REFUSED;
  }
  std::string line;
  if (haveLength) {
    double length = 0;
    if (!model.parseLength(Utf8ToGbk(toLength), length, why)) {
      PrintMessage(io, why);
      return EXIT_REFUSED;
    }
    line = FormatFixed(length, DECIMALS);
  } else {
    double length = 0;
    if (!ParseFiniteDouble(toStation, length))
      return UsageError(io, self, "--to-station needs metres");
    line = GbkToUtf8(model.format(length, DECIMALS));
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), io.out);
  return EXIT_OK;
}

}  // namespace kelvane::cli
