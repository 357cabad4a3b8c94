// The LandXML export: control records to one alignment of Line, Curve and Spiral elements
// (the import is exchange/LandXmlImport.cpp with its steps).
#include "exchange/LandXmlAlignment.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "control/ControlRecord.hpp"
#include "exchange/LandXml.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int RECORD_DECIMALS = 3;  ///< "%.3lf": every number of a control record
constexpr int XML_DECIMALS = 6;     ///< numbers written to LandXML, finer than the records

/// Positive when `b` points to the right of `a` (x northing, y easting).
double Cross(PlanePoint a, PlanePoint b) {
  return a.x * b.y - a.y * b.x;
}

PlanePoint Minus(PlanePoint a, PlanePoint b) {
  return {a.x - b.x, a.y - b.y};
}

PlanePoint Direction(double azimuth) {
  return {std::cos(azimuth), std::sin(azimuth)};
}

std::string XmlNumber(double v) {
  return FormatFixed(v, XML_DECIMALS);
}

std::string XmlPoint(PlanePoint p) {
  return XmlNumber(p.x) + " " + XmlNumber(p.y);
}

}  // namespace

namespace {

/// Where the tangents at the two ends of an element meet; false when they do not meet ahead
/// of the start and behind the end.
bool TangentsMeet(PlanePoint p1, double a1, PlanePoint p2, double a2, PlanePoint& pi) {
  const PlanePoint u1 = Direction(a1);
  const PlanePoint u2 = Direction(a2);
  const double det = Cross(u1, u2);
  if (std::fabs(det) < 1e-12) return false;
  const double t = Cross(Minus(p2, p1), u2) / det;
  pi = PlanePoint(p1.x + t * u1.x, p1.y + t * u1.y);
  const PlanePoint back = Minus(p2, pi);
  return t > 0 && back.x * u2.x + back.y * u2.y > 0 && std::isfinite(pi.x) && std::isfinite(pi.y);
}

LandXmlExport RefuseExport(std::string error) {
  LandXmlExport result;
  result.error = std::move(error);
  return result;
}

/// A number the import reads back into a control field as it is: finite, its "%.3lf" within
/// the 12-byte field.
bool Writable(double v) {
  return std::isfinite(v) && FormatFixed(v, RECORD_DECIMALS).size() <= CHAINAGE_WIDTH;
}

/// A finite radius the import reads back as a radius: above 0 at the records' precision.
bool WritableRadius(double r) {
  return Writable(r) && FormatFixed(r, RECORD_DECIMALS) != "0.000";
}

/// Why the record cannot stand at an end of an exported element; empty when it can.
std::string UnwritableRecord(const ControlRecord::Fields& f) {
  double v = 0.0;
  if (!ParseFiniteDouble(f.chainage, v) || !Writable(v)) return "的里程“" + f.chainage + "”";
  if (!ParseFiniteDouble(f.x, v) || !Writable(v)) return "的X坐标“" + f.x + "”";
  if (!ParseFiniteDouble(f.y, v) || !Writable(v)) return "的Y坐标“" + f.y + "”";
  if (f.radius != "∞" && f.radius != "-∞" && !ParseFiniteDouble(f.radius, v))
    return "的半径“" + f.radius + "”";
  return {};
}

std::string RecordName(std::size_t index, const ControlRecord::Fields& f) {
  return "第" + FormatInt(static_cast<long long>(index + 1)) + "条记录(里程" + f.chainage + ")";
}

}  // namespace

LandXmlExport ExportLandXmlAlignment(const std::vector<std::string>& records,
                                     std::string_view name) {
  if (records.size() < 2) return RefuseExport("控制数据少于两条记录，无法导出!");
  const ChainageTable table = BuildChainageTable(records);
  LandXmlExport result;
  result.alignment.name = std::string(name);
  for (std::size_t k = 0; k + 1 < table.size(); ++k) {
    const std::size_t ia = static_cast<std::size_t>(table[k].row - 1);
    const std::size_t ib = static_cast<std::size_t>(table[k + 1].row - 1);
    const ControlRecord::Fields a = ControlRecord::split(records[ia]);
    const ControlRecord::Fields b = ControlRecord::split(records[ib]);
    // Only what the import reads back as the same records is written.
    for (const auto& [index, fields] : {std::pair{ia, &a}, std::pair{ib, &b}})
      if (const std::string why = UnwritableRecord(*fields); !why.empty())
        return RefuseExport(RecordName(index, *fields) + why +
                            "不是控制数据字段能容纳的数，无法导出!");
    const double K1 = ScanDouble(a.chainage);
    const double K2 = ScanDouble(b.chainage);
    if (FormatFixed(K1, RECORD_DECIMALS) == FormatFixed(K2, RECORD_DECIMALS)) continue;
    const std::string where = RecordName(ia, a);
    if (a.lineType != "直线" && a.lineType != "圆曲线" && a.lineType != "缓和曲线")
      return RefuseExport(where + "的线型“" + a.lineType +
                          "”不是直线、圆曲线或缓和曲线，无法导出!");
    if (result.alignment.elements.size() >= MAX_LANDXML_ELEMENTS)
      return RefuseExport("控制数据的线元多于" +
                          FormatInt(static_cast<long long>(MAX_LANDXML_ELEMENTS)) +
                          "个，导出的LandXML文件无法再导入，无法导出!");
    const PlanePoint P1(ScanDouble(a.x), ScanDouble(a.y));
    const PlanePoint P2(ScanDouble(b.x), ScanDouble(b.y));
    if (P1.x == P2.x && P1.y == P2.y)
      return RefuseExport(where + "与下一条记录的坐标相同，无法导出!");
    const int kind = ReadLineType(a.lineType).code;
    const RadiusReading r1 = ReadTurningRadius(a.radius);
    const double R2 = ReadRadiusMagnitude(b.radius);
    const int s = r1.turnSign;

    LandXmlElement e;
    e.length = XmlNumber(K2 - K1);
    e.start = XmlPoint(P1);
    e.end = XmlPoint(P2);
    const auto at = [&](double K, double d) {
      return EvaluateSegment(kind, s, K1, P1, r1.radius, K2, P2, R2, K, d, PI * 0.5);
    };
    if (kind == Circular || kind == Transition) {
      if (kind == Circular && (r1.radius == INFINITE_RADIUS || !WritableRadius(r1.radius)))
        return RefuseExport(where + "的圆曲线半径无效(“" + a.radius + "”)，无法导出!");
      if (kind == Transition) {
        for (const auto& [r, text] : {std::pair{r1.radius, &a.radius}, std::pair{R2, &b.radius}})
          if (r != INFINITE_RADIUS && !WritableRadius(r))
            return RefuseExport(where + "的缓和曲线半径无效(“" + *text + "”)，无法导出!");
        if (r1.radius == R2 ||
            (r1.radius != INFINITE_RADIUS && R2 != INFINITE_RADIUS &&
             FormatFixed(r1.radius, RECORD_DECIMALS) == FormatFixed(R2, RECORD_DECIMALS)))
          return RefuseExport(where + "的缓和曲线两端半径相同，无法导出!");
      }
      e.rot = s > 0 ? "cw" : "ccw";
      PlanePoint pi;
      if (TangentsMeet(P1, at(K1, 0).azimuth, P2, at(K2, 0).azimuth, pi)) e.pi = XmlPoint(pi);
    }
    if (kind == Circular) {
      e.kind = LandXmlElementKind::Curve;
      e.radius = XmlNumber(r1.radius);
      // The point one radius inside the start is the centre.
      const StakePosition c = at(K1, s * r1.radius);
      if (!std::isfinite(c.x) || !std::isfinite(c.y))
        return RefuseExport(where + "的圆心无法计算，无法导出!");
      e.center = XmlPoint(PlanePoint(c.x, c.y));
    } else if (kind == Transition) {
      e.kind = LandXmlElementKind::Spiral;
      e.spiType = "clothoid";
      e.radiusStart = r1.radius == INFINITE_RADIUS ? "INF" : XmlNumber(r1.radius);
      e.radiusEnd = R2 == INFINITE_RADIUS ? "INF" : XmlNumber(R2);
    }
    result.alignment.elements.push_back(std::move(e));
  }
  if (result.alignment.elements.empty()) return RefuseExport("控制数据的长度为0，无法导出!");
  const double first = table.front().chainage;
  const double last = table.back().chainage;
  result.alignment.staStart = XmlNumber(first);
  result.alignment.length = XmlNumber(last - first);
  return result;
}

LandXmlDocument LandXmlDocumentFor(LandXmlAlignment alignment, long long when) {
  LandXmlDocument document;
  document.unitSystem = "Metric";
  document.linearUnit = "meter";
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  document.date = buffer;
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  document.time = buffer;
  document.alignments.push_back(std::move(alignment));
  return document;
}

}  // namespace kelvane
