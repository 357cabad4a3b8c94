// kelvane-cli curve-table and import-jd: the road from a JD file, as its curve table or as a
// control data file.
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "cli/Options.hpp"
#include "cli/Output.hpp"
#include "control/ControlFile.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"

namespace kelvane::cli {
namespace {

const OptionSpec IMPORT_OPTIONS[] = {{"-o", true, "--output"}, {"--force", false}};

// The table of the file, computed; false after the message, which names the file.
bool Compute(Io& io, const std::string& path, JdTable& table, CurveTable& curves,
             std::vector<std::string>* records) {
  std::string error;
  if (!ReadJdFile(path, table, error)) {
    PrintMessage(io, Named(error, path));
    return false;
  }
  if (records)
    *records = JdControlRecords(table, curves);
  else
    curves = ComputeCurveTable(table);
  if (!curves.error.empty()) {
    PrintMessage(io, Named(curves.error, path));
    return false;
  }
  for (const std::string& warning : curves.warnings) PrintMessage(io, warning);
  return true;
}

}  // namespace

int RunCurveTable(const Args& args, Io& io) {
  const Command& self = *FindCommand("curve-table");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, {}, io, self, 1, 1, "JD file", parsed, status))
    return status;
  JdTable table;
  CurveTable curves;
  if (!Compute(io, parsed.operands.front(), table, curves, nullptr)) return EXIT_REFUSED;
  PrintGbk(io.out, CurveTableCsv(table, curves));
  return EXIT_OK;
}

int RunImportJd(const Args& args, Io& io) {
  const Command& self = *FindCommand("import-jd");
  ParsedArgs parsed;
  int status = EXIT_OK;
  if (!ParseCommandLine(args, IMPORT_OPTIONS, io, self, 1, 1, "JD file", parsed, status))
    return status;
  if (!parsed.has("-o")) return UsageError(io, self, "no output file (-o)");
  const std::string& input = parsed.operands.front();

  // An existing control data file is replaced only when asked to, as import-landxml does.
  Output output(io, parsed.find("-o"), /*syncToDisk=*/true);
  std::string message;
  const std::string inputs[] = {input};
  if (!output.open(inputs, !parsed.has("--force"), message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  JdTable table;
  CurveTable curves;
  std::vector<std::string> records;
  if (!Compute(io, input, table, curves, &records)) return EXIT_REFUSED;
  output.write(ComposeControlFile(std::time(nullptr), records));
  if (!output.commit(message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  return EXIT_OK;
}

}  // namespace kelvane::cli
