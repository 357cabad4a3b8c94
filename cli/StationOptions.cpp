#include "cli/StationOptions.hpp"

#include <cmath>

#include "cli/Cli.hpp"
#include "road/Station.hpp"
#include "road/StationEquationFile.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {

int StationOutput::setUp(const std::string& equationsPath, const std::string& format,
                         std::string& why) {
  if (!format.empty() && format != "k" && format != "metres") {
    why = "--station-format is k or metres";
    return EXIT_USAGE;
  }
  if (!equationsPath.empty() && !LoadEquationFile(equationsPath, equations_, why))
    return EXIT_REFUSED;
  stations_ = !equations_.empty() || format == "k";
  return EXIT_OK;
}

bool StationOutput::read(std::string_view text, double& length, std::string& why) const {
  if (!equations_.empty()) return equations_.parseLength(Utf8ToGbk(text), length, why);
  if (ParseStationMetres(text, length)) return true;
  why = "请输入一个数字。";
  return false;
}

}  // namespace kelvane::cli
