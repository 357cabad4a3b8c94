/*
 * Turns the two station options into the state by which chainages are read and labelled. setUp has
 * to run first: it fills the equations that read goes by and the flag that decides whether labels
 * are given.
 */
#include "cli/StationOptions.hpp"

#include <cmath>

#include "cli/Cli.hpp"
#include "road/Station.hpp"
#include "road/StationEquationFile.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {

bool StationOutput::setUp(const ParsedArgs& parsed, Io& io, const Command& command,
                          int& status) {
  const std::string& format = parsed.value("--station-format");
  if (parsed.has("--station-format") && format != "k" && format != "metres") {
    status = UsageError(io, command, "option '--station-format' is k or metres");
    return false;
  }
  std::string why;
  if (const std::string* path = parsed.find("--equations");
      path && !LoadEquationFile(*path, equations_, why)) {
    PrintMessage(io, Named(why, *path));
    status = EXIT_REFUSED;
    return false;
  }
  // Equations outrank the format: with a non-empty set, `--station-format metres` still gives
  // station labels. A file that loads without equations leaves the choice to the format.
  stations_ = !equations_.empty() || format == "k";
  return true;
}

bool StationOutput::read(std::string_view text, double& length, std::string& why) const {
  if (!equations_.empty()) return equations_.parseLength(Utf8ToGbk(text), length, why);
  if (ParseChainageText(text, length)) return true;
  why = "请输入一个数字。";
  return false;
}

}  // namespace kelvane::cli
