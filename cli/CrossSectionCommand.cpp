// kelvane-cli cross-section: the interpolated widths and cross-falls of a cross-section file
// at one chainage, as CSV.
#include <string>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "cli/Output.hpp"
#include "cli/RoadInput.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"

namespace kelvane::cli {
namespace {

constexpr int DECIMALS = 4;

}  // namespace

int RunCrossSection(const Args& args, Io& io) {
  static const OptionSpec options[] = {{"--at"}, {"-o", true, "--output"}};
  const Command& self = *FindCommand("cross-section");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, options, io, self, 1, 1, "cross-section file", parsed, status))
    return status;
  // ParseCommandLine checks operands but knows no required options, so a line without --at gets as
  // far as this test.
  if (!parsed.has("--at")) return UsageError(io, self, "no chainage (--at)");
  double chainage = 0;
  if (!ParseStationMetres(parsed.value("--at"), chainage))
    return UsageError(io, self, "option '--at' needs a chainage (metres or K12+345.678)");
  const std::string& path = parsed.operands.front();

  // find() gives nullptr without -o, which Output takes as the terminal; value() would give an
  // empty text, which Output takes as a file without a name.
  Output output(io, parsed.find("-o"));
  std::string message;
  const std::string inputs[] = {path};
  // The false lets an existing output be replaced without asking, yet open() still refuses an
  // output that is the input file itself. From here on, a return before commit() leaves an old
  // output file as it was.
  if (!output.open(inputs, false, message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  CrossSectionLoad load;
  if (!LoadCrossSectionInput(path, "无法打开文件!", load, message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  const CrossSectionValues v = load.table.at(chainage);
  std::string text = "chainage,left_width,right_width,left_slope,right_slope\r\n";
  text += FormatFixed(chainage, DECIMALS);
  for (double value : {v.leftWidth, v.rightWidth, v.leftSlope, v.rightSlope}) {
    text += ',';
    text += FormatFixed(value, DECIMALS);
  }
  text += "\r\n";
  // Nothing is written until the whole row is made, so a refused input gives no header alone.
  output.write(text);
  if (!output.commit(message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
