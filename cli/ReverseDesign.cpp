/*
 * Gives `reverse` its design columns in two steps. LoadReverseDesign checks the option
 * combinations and numbers before it opens a file, then builds the design surface from the loaded
 * profile and optional cross-section. AppendDesignFields later uses that surface and the target
 * for each located point, and adds nothing when neither a profile nor a tolerance was given.
 */
#include "cli/ReverseDesign.hpp"

#include "cli/RoadInput.hpp"
#include "text/NumberText.hpp"

namespace kelvane::cli {
namespace {

// The comma is written even without a value, so a missing number leaves an empty field and the
// later columns keep their places.
void AppendNumber(std::string& line, bool has, double value) {
  line += ',';
  if (has) line += LevelText(value);
}

}  // namespace

bool LoadReverseDesign(const ParsedArgs& parsed, Io& io, const Command& command,
                       ReverseDesign& design, int& status) {
  status = EXIT_USAGE;
  if (parsed.has("--cross-section") && !parsed.has("--profile")) {
    status = UsageError(io, command, "--cross-section needs --profile");
    return false;
  }
  if (parsed.has("--target-offset") && !parsed.has("--tolerance")) {
    status = UsageError(io, command, "--target-offset needs --tolerance");
    return false;
  }
  CutFillTarget& t = design.target;
  if (parsed.has("--tolerance")) {
    t.hasTolerance = true;
    if (!ParseFiniteDouble(parsed.value("--tolerance"), t.toleranceMm) || t.toleranceMm < 0) {
      status = UsageError(io, command, "--tolerance wants millimetres, 0 or more");
      return false;
    }
  }
  if (parsed.has("--target-offset")) {
    t.hasOffset = true;
    if (!ParseFiniteDouble(parsed.value("--target-offset"), t.offset)) {
      status = UsageError(io, command, "--target-offset wants metres");
      return false;
    }
  }
  // The options are sound from here on, so a failure below is a refusal about a file and no longer
  // a usage error.
  status = EXIT_REFUSED;
  std::string message;
  if ((parsed.has("--profile") &&
       !LoadProfileInput(parsed.value("--profile"), design.profile, message)) ||
      (parsed.has("--cross-section") &&
       !LoadCrossSectionInput(parsed.value("--cross-section"), "无法打开横断面文件!",
                              design.crossSection, message))) {
    PrintMessage(io, message);
    return false;
  }
  // The surface is given pointers into `design` itself, so `design` must stay where it is for as
  // long as the surface is used.
  if (design.profile.state == ProfileLoad::Loaded)
    design.surface = std::make_unique<DesignSurface>(
        &design.profile.profile, design.crossSection.state == CrossSectionLoad::Loaded
                                     ? &design.crossSection.table
                                     : nullptr);
  status = EXIT_OK;
  return true;
}

void AppendDesignFields(std::string& line, const MeasuredPoint& point, const ReverseResult& result,
                        const ReverseDesign& design) {
  if (!design.surface && !design.target.hasTolerance) return;
  // Takes the place of the surface when there is a tolerance but no profile, so that the check
  // still goes through DesignAtFoot.
  static const DesignSurface none(nullptr, nullptr);
  const PointDesign d = DesignAtFoot(design.surface ? *design.surface : none, result,
                                     point.hasHeight, point.height, design.target);
  if (design.surface) {
    AppendNumber(line, point.hasHeight, point.height);
    AppendNumber(line, d.hasDesign, d.design);
    AppendNumber(line, d.hasCutFill, d.cutFill);
  }
  if (design.target.hasTolerance) {
    line += ',';
    if (d.checked) line += d.exceeds ? "over" : "ok";
  }
}

}  // namespace kelvane::cli
