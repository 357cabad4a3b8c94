/*
 * Compares a measured point with the design surface and formats the outcome as fixed-width
 * columns. DesignAtFoot fills a PointDesign from a reverse result, and DesignColumns prints it
 * under the titles of DesignColumnsHeader. Numbers pass through LevelText, and a missing value
 * becomes a blank column.
 */
#include "stakes/CutFill.hpp"

#include <cmath>

#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {
namespace {

constexpr double MM_PER_METRE = 1000.0;

// Strictly beyond: with a tolerance of 20 mm, 0.0200 m is within and 0.0201 m is not. The sign is
// ignored.
bool Beyond(double differenceMetres, double toleranceMm) {
  return std::fabs(differenceMetres) * MM_PER_METRE > toleranceMm + TOLERANCE_SLACK_MM;
}

std::string Number(bool has, double value) {
  return has ? LevelText(value) : std::string();
}

}  // namespace

std::string LevelText(double metres) {
  std::string text = FormatFixed(metres, CUT_FILL_DECIMALS);
  // Text of only zeros loses its sign: "-0.0000" becomes "0.0000", while "-0.0001" keeps it.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

PointDesign DesignAtFoot(const DesignSurface& surface, const ReverseResult& result, bool hasHeight,
                         double height, const CutFillTarget& target) {
  PointDesign d;
  if (result.status != ReverseStatus::Ok) return d;
  DesignElevation e;
  if (surface.at(result.chainage, result.offset, e)) {
    d.hasDesign = true;
    d.design = e.elevation;
    d.atOffset = e.atOffset;
    if (hasHeight && std::isfinite(height)) {
      d.hasCutFill = true;
      d.cutFill = d.design - height;
    }
  }
  if (!target.hasTolerance) return d;
  if (target.hasOffset) {
    d.checked = true;
    d.exceeds = Beyond(result.offset - target.offset, target.toleranceMm);
  }
  if (d.hasCutFill) {
    d.checked = true;
    // Either deviation is enough, so a good height does not clear an offset already beyond the
    // tolerance.
    d.exceeds = d.exceeds || Beyond(d.cutFill, target.toleranceMm);
  }
  return d;
}

std::string DesignColumnsHeader(bool atOffset) {
  std::string line = PadRight("实测高程", HEIGHT_WIDTH);
  line += PadRight(atOffset ? "设计高程" : "中桩高程", DESIGN_WIDTH);
  line += PadRight("填挖", CUT_FILL_WIDTH);
  line += PadRight("超限", EXCEEDS_WIDTH);
  return line;
}

std::string DesignColumns(bool hasHeight, double height, const PointDesign& design) {
  std::string line = PadRight(Number(hasHeight, height), HEIGHT_WIDTH);
  line += PadRight(Number(design.hasDesign, design.design), DESIGN_WIDTH);
  line += PadRight(Number(design.hasCutFill, design.cutFill), CUT_FILL_WIDTH);
  // Blank also for a point that was not checked, since exceeds is then still false.
  line += PadRight(design.exceeds ? "超限" : "", EXCEEDS_WIDTH);
  return line;
}

}  // namespace kelvane
