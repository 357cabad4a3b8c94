// kelvane-cli curve-table and import-jd: the road from a JD file, as its curve table or as a
// control data file.
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "control/FileSave.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"

namespace kelvane::cli {
namespace {

struct JdOptions {
  std::string input;
  std::string output;
  bool force = false;
};

// Serves both commands: with `withOutput` false, -o and --force match no branch of their own and
// end as unknown options. The comma expressions set `why` and return false in one statement.
bool ParseJdOptions(const Args& args, bool withOutput, JdOptions& o, std::string& why) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (withOutput && (a == "-o" || a == "--output")) {
      if (!o.output.empty()) return why = a + " given twice", false;
      // An empty file name is refused here, so an empty `o.output` can mean "not given yet" in the
      // test for a repeated option.
      if (i + 1 >= args.size() || args[i + 1].empty()) return why = a + " needs a file name", false;
      o.output = args[++i];
    } else if (withOutput && a == "--force") {
      if (o.force) return why = "--force given twice", false;
      o.force = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return why = "unknown option " + a, false;
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return why = "one file only", false;
    }
  }
  if (o.input.empty()) return why = "no JD file", false;
  if (withOutput && o.output.empty()) return why = "no output file (-o)", false;
  return true;
}

// The table of the file, computed; false after the message.
bool Compute(Io& io, const std::string& path, JdTable& table, CurveTable& curves,
             std::vector<std::string>* records) {
  std::string error;
  if (!ReadJdFile(path, table, error)) {
    PrintMessage(io, error);
    return false;
  }
  // A caller that passes `records` gets the control records as well as the curves. Both branches
  // leave their outcome in `curves`, so its error and warnings are reported in one place below.
  if (records)
    *records = JdControlRecords(table, curves);
  else
    curves = ComputeCurveTable(table);
  if (!curves.error.empty()) {
    PrintMessage(io, curves.error);
    return false;
  }
  // Warnings do not stop the run; after an error they are not printed at all.
  for (const std::string& warning : curves.warnings) PrintMessage(io, warning);
  return true;
}

}  // namespace

int RunCurveTable(const Args& args, Io& io) {
  const Command& self = *FindCommand("curve-table");
  JdOptions o;
  std::string why;
  if (!ParseJdOptions(args, false, o, why)) return UsageError(io, self, why);
  JdTable table;
  CurveTable curves;
  if (!Compute(io, o.input, table, curves, nullptr)) return EXIT_REFUSED;
  PrintGbk(io.out, CurveTableCsv(table, curves));
  return EXIT_OK;
}

int RunImportJd(const Args& args, Io& io) {
  const Command& self = *FindCommand("import-jd");
  JdOptions o;
  std::string why;
  if (!ParseJdOptions(args, true, o, why)) return UsageError(io, self, why);
  std::error_code ec;
  // Compares the files themselves, so a link or another spelling of the input's path is caught
  // too. An output that does not exist yet gives false and passes. The test stands before the
  // --force one, so --force cannot override it.
  if (std::filesystem::equivalent(o.input, o.output, ec)) {
    PrintMessage(io, "输出文件不能是输入文件!");
    return EXIT_REFUSED;
  }
  // symlink_status does not follow a link, so even a link to a missing target counts as an
  // existing output.
  if (!o.force && std::filesystem::exists(std::filesystem::symlink_status(o.output, ec))) {
    PrintMessage(io, "输出文件已存在(用 --force 覆盖)!");
    return EXIT_REFUSED;
  }
  JdTable table;
  CurveTable curves;
  std::vector<std::string> records;
  if (!Compute(io, o.input, table, curves, &records)) return EXIT_REFUSED;
  // The only write of the run, made after the whole computation, so a refused JD file leaves an
  // existing output untouched.
  if (!SaveFileReplacing(o.output, ComposeControlFile(std::time(nullptr), records))) {
    PrintMessage(io, "文件保存失败!");
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
