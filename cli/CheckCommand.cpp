// kelvane-cli check: the alignment check of a control data file, one finding a line.
#include <cmath>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/ControlInput.hpp"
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

bool ReadTolerance(const std::string& text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value) && value >= 0;
}

}  // namespace

int RunCheck(const Args& args, Io& io) {
  const Command& self = *FindCommand("check");
  std::string path, equationsPath;
  CheckTolerances tolerances;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--gap" || a == "--kink") {
      if (i + 1 >= args.size()) return UsageError(io, self, a + " needs a value");
      if (!ReadTolerance(args[++i], a == "--gap" ? tolerances.gap : tolerances.kink))
        return UsageError(io, self, a + " needs a number of 0 or more");
    } else if (a == "--equations") {
      if (i + 1 >= args.size()) return UsageError(io, self, a + " needs a value");
      equationsPath = args[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return UsageError(io, self, "unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return UsageError(io, self, "one file only");
    }
  }
  if (path.empty()) return UsageError(io, self, "no file");

  std::vector<std::string> records;
  std::string message, notice;
  if (!LoadControlRecords(path, records, message, &notice)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (!notice.empty()) PrintMessage(io, notice);
  if (records.empty()) {
    PrintMessage(io, "请检查是否打开控制文件!");
    return EXIT_REFUSED;
  }

  std::vector<StationEquation> equations;
  if (!equationsPath.empty() && !ReadEquationFile(equationsPath, equations, message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }

  std::vector<Finding> findings = CheckAlignment(records, tolerances);
  for (Finding& f : EquationFindings(records, equations)) findings.push_back(std::move(f));
  for (const Finding& f : findings) {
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
