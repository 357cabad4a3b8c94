// kelvane-cli check: the alignment check of a control data file, one finding a line.
#include <cmath>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
#include "cli/Options.hpp"
#include "road/StationEquationFile.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "stakes/EquationCheck.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int EXIT_FINDINGS = 3;                   ///< the check found something
constexpr int GAP_DECIMALS = 4;
constexpr int KINK_DECIMALS = 1;

// Zero is accepted; a negative number, infinity or NaN is refused. The caller stops on false, so
// whatever is then in value is not used.
bool ReadTolerance(const std::string& text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value) && value >= 0;
}

}  // namespace

// Both input files are read before the first finding is written, so a refused run leaves no
// partial list on the output.
int RunCheck(const Args& args, Io& io) {
  static const OptionSpec options[] = {{"--gap"}, {"--kink"}, {"--equations"}};
  const Command& self = *FindCommand("check");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, options, io, self, 1, 1, "control file", parsed, status))
    return status;
  const std::string& path = parsed.operands.front();
  // An empty path stands for an option that was not given; the test before the equation file is
  // read relies on this.
  const std::string& equationsPath = parsed.value("--equations");
  CheckTolerances tolerances;
  // The references point into tolerances, so a parsed number lands in its field directly and an
  // option left out keeps the default.
  const struct {
    const char* option;
    double& value;
  } given[] = {{"--gap", tolerances.gap}, {"--kink", tolerances.kink}};
  for (const auto& g : given)
    if (const std::string* text = parsed.find(g.option); text && !ReadTolerance(*text, g.value))
      return UsageError(io, self,
                        std::string("option '") + g.option + "' needs a number of 0 or more");

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(path, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (!notice.empty()) PrintMessage(io, notice);
  // A file that loads but holds no records is refused; otherwise it could pass as an alignment
  // without findings.
  if (records.empty()) {
    PrintMessage(io, Named("请检查是否打开控制文件!", path));
    return EXIT_REFUSED;
  }

  std::vector<StationEquation> equations;
  if (!equationsPath.empty() && !ReadEquationFile(equationsPath, equations, message)) {
    PrintMessage(io, Named(message, equationsPath));
    return EXIT_REFUSED;
  }

  std::vector<Finding> findings = CheckAlignment(records, tolerances);
  // Equation findings follow the alignment's, so rows need not rise through the whole list.
  for (Finding& f : EquationFindings(records, equations)) findings.push_back(std::move(f));
  for (const Finding& f : findings) {
    // A finding without a value leaves this empty, yet both tabs are written and the line keeps
    // its five columns.
    std::string value;
    if (f.value)
      value = FormatFixed(*f.value, f.kind == FindingKind::Kink ? KINK_DECIMALS : GAP_DECIMALS);
    const std::string line = FormatInt(f.row) + "\t" + GbkToUtf8(f.chainage) + "\t" +
                             FindingKindName(f.kind) + "\t" + value + "\t" + GbkToUtf8(f.message) +
                             "\n";
    std::fwrite(line.data(), 1, line.size(), io.out);
  }
  return findings.empty() ? EXIT_OK : EXIT_FINDINGS;
}

}  // namespace kelvane::cli
