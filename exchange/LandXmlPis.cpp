#include "exchange/LandXmlPis.hpp"

#include <cmath>
#include <string_view>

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

// "northing easting [elevation]" in metres.
bool ReadPiPoint(std::string_view text, double metres, double& x, double& y) {
  double values[2];
  int count = 0;
  text = TrimBlanks(text);
  while (!text.empty() && count < 2) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n')
      ++end;
    if (!ParseFiniteDouble(text.substr(0, end), values[count])) return false;
    ++count;
    text = TrimBlanks(text.substr(end));
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  }
  if (count < 2) return false;
  x = values[0] * metres;
  y = values[1] * metres;
  return std::isfinite(x) && std::isfinite(y);
}

// An optional non-negative length or radius; empty is 0.
bool ReadOptional(std::string_view text, double metres, double& value) {
  value = 0;
  text = TrimBlanks(text);
  if (text.empty()) return true;
  if (!ParseFiniteDouble(text, value) || value < 0) return false;
  value = value * metres;
  return std::isfinite(value);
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
    p.name = i == 0 ? "QD" : i + 1 == n ? "ZD" : "JD" + FormatInt(static_cast<long long>(i));
    const std::string which = "第" + FormatInt(static_cast<long long>(i + 1)) + "个交点(AlignPI)";
    if (!ReadPiPoint(source.point, metres, p.x, p.y)) return Refused(which + "的坐标无法读取!");
    if (source.compound) return Refused(which + "是复曲线(Curve2/Curve3)，不支持!");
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
  if (!curves.error.empty()) return Refused(curves.error);
  result.warnings = curves.warnings;
  return result;
}

}  // namespace kelvane
