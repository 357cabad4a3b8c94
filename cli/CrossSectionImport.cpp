/*
 * Decides whether a LandXML import also gets a cross-section file, and saves that file in a
 * separate later step. PlanCrossSection checks the options, builds the table and fills the plan
 * without writing; WriteCrossSection then saves what the plan holds. The import makes the plan
 * before it commits the control data file, so a refusal here stops the run while the old file is
 * still in place. A plan whose write flag stays false makes the second step succeed without doing
 * anything.
 */
#include "cli/CrossSectionImport.hpp"

#include <cmath>
#include <filesystem>

#include "cli/Output.hpp"
#include "exchange/LandXmlSuperelevation.hpp"
#include "road/CrossSectionFile.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane::cli {
namespace {

// One field sets both sides: "7.5" gives 7.5 left and right, "3.5,4" gives 3.5 and 4. `normal` may
// already be changed when the result is false.
bool ReadWidths(const std::string& text, NormalSection& normal) {
  const std::vector<std::string_view> f = SplitFields(text);
  if (f.size() != 1 && f.size() != 2) return false;
  if (!ParseFiniteDouble(f[0], normal.leftWidth)) return false;
  normal.rightWidth = normal.leftWidth;
  if (f.size() == 2 && !ParseFiniteDouble(f[1], normal.rightWidth)) return false;
  return normal.leftWidth >= 0 && normal.rightWidth >= 0;
}

}  // namespace

bool PlanCrossSection(Io& io, const ParsedArgs& parsed, const LandXmlDocument& document,
                      const LandXmlAlignment& alignment, const std::vector<std::string>& records,
                      PlannedCrossSection& plan, int& status) {
  const Command& self = *FindCommand("import-landxml");
  NormalSection normal;
  // The limit itself is accepted and the sign does not matter, so -2 is judged as 2.
  if (const std::string* crown = parsed.find("--crown");
      crown &&
      (!ParseFiniteDouble(*crown, normal.crown) || !(std::fabs(normal.crown) <= MAX_CROSS_FALL))) {
    status = UsageError(io, self, "option '--crown' needs a cross-fall in % within 20");
    return false;
  }
  const std::string* width = parsed.find("--width");
  if (width && !ReadWidths(*width, normal)) {
    status = UsageError(io, self, "option '--width' needs W or LEFT,RIGHT in metres, 0 or more");
    return false;
  }
  if (alignment.superelevations.empty()) {
    // The notice appears only when an option asked for a cross-section. The result is still true,
    // because the import goes on without one.
    if (width || parsed.has("--crown"))
      PrintMessage(io, "线路没有超高(Superelevation)，未写横断面文件。");
    return true;
  }
  if (!width) {
    PrintMessage(
        io, "线路含超高(Superelevation)：给出 --width 幅宽(及 --crown 路拱横坡)即写横断面文件。");
    return true;
  }
  const std::string& out = parsed.value("-o");
  if (out == "-") {
    PrintMessage(io, "输出到标准输出，未写横断面文件。");
    return true;
  }
  SuperelevationImport imported = ImportLandXmlSuperelevation(document, alignment, records, normal);
  for (const std::string& warning : imported.warnings) PrintMessage(io, warning);
  if (!imported.error.empty()) {
    PrintMessage(io, imported.error);
    status = EXIT_REFUSED;
    return false;
  }
  if (imported.table.empty()) {
    PrintMessage(io, "线路的超高无法使用，未写横断面文件。");
    return true;
  }
  plan.path = CrossSectionPathFor(out).string();
  // Checked only once there is a table to write, so an existing file does not stop an import that
  // would leave it alone.
  if (const std::string refusal = parsed.has("--force") ? "" : ExistingFileRefusal(plan.path);
      !refusal.empty()) {
    PrintMessage(io, refusal);
    status = EXIT_REFUSED;
    return false;
  }
  plan.table = std::move(imported.table);
  plan.write = true;
  return true;
}

bool WriteCrossSection(Io& io, const PlannedCrossSection& plan) {
  if (!plan.write) return true;
  if (SaveCrossSectionFile(plan.path, plan.table)) return true;
  PrintMessage(io, Named("文件保存失败!", plan.path));
  return false;
}

}  // namespace kelvane::cli
