/*
 * Fills a table of intersection points, scaled to metres, and lets JdControlRecords turn it into
 * control records. It does not run the import's step sequence and borrows only its reading
 * helpers; ImportLandXmlAlignment adds the station equations afterwards. The first input that
 * cannot be read ends the import with an error and no records.
 */
#include "exchange/LandXmlPis.hpp"

#include <string_view>

#include "exchange/LandXmlImportSteps.hpp"
#include "road/IntersectionPoints.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

LandXmlImport Refused(std::string error) {
  LandXmlImport result;
  result.error = std::move(error);
  return result;
}

// An optional non-negative length or radius; empty is 0.
bool ReadOptional(std::string_view text, double metres, double& value) {
  value = 0;
  // Blanks alone count as absent. A negative value fails in ReadLandXmlLength, whereas the element
  // import drops the sign of a radius.
  return LandXmlTrim(text).empty() || ReadLandXmlLength(text, metres, value);
}

}  // namespace

LandXmlImport ImportLandXmlPis(const LandXmlDocument& document, const LandXmlAlignment& alignment) {
  const double metres = LandXmlMetresPerUnit(document);
  if (metres == 0) return Refused("不支持的长度单位“" + document.linearUnit + "”!");
  JdTable table;
  const std::string_view staStart = TrimBlanks(alignment.staStart);
  if (!staStart.empty()) {
    if (!ParseFiniteDouble(staStart, table.startChainage))
      return Refused("线路“" + alignment.name + "”的起点桩号无法读取!");
    table.startChainage = table.startChainage * metres;
  }
  const std::size_t n = alignment.pis.size();
  table.points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const LandXmlPi& source = alignment.pis[i];
    IntersectionPoint p;
    // Four points become QD, JD1, JD2 and ZD. Messages count from the start point, so JD1 is
    // reported as the second AlignPI.
    p.name = i == 0 ? "QD" : i + 1 == n ? "ZD" : "JD" + FormatInt(static_cast<long long>(i));
    const std::string which = "第" + FormatInt(static_cast<long long>(i + 1)) + "个交点(AlignPI)";
    PlanePoint point;
    if (!ReadLandXmlPoint(source.point, metres, point)) return Refused(which + "的坐标无法读取!");
    p.x = point.x;
    p.y = point.y;
    if (source.compound) return Refused(which + "是复曲线(Curve2/Curve3)，不支持!");
    // Radius and spirals are read only between the two end points; such texts on an end point are
    // ignored, even unreadable ones.
    if (i > 0 && i + 1 < n) {
      if (!ReadOptional(source.radius, metres, p.radius)) return Refused(which + "的半径无法读取!");
      if (!ReadOptional(source.inSpiral, metres, p.ls1) ||
          !ReadOptional(source.outSpiral, metres, p.ls2))
        return Refused(which + "的缓和曲线长无法读取!");
    }
    table.points.push_back(std::move(p));
  }
  CurveTable curves;
  LandXmlImport result;
  result.records = JdControlRecords(table, curves);
  // The computation reports failure through the curve table, so its error is tested before the
  // records are handed on.
  if (!curves.error.empty()) return Refused(curves.error);
  result.warnings = curves.warnings;
  return result;
}

}  // namespace kelvane
