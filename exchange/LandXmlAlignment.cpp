#include "exchange/LandXmlAlignment.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "geometry/Transition.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int RECORD_DECIMALS = 3;   ///< "%.3lf": every number of a control record
constexpr int XML_DECIMALS = 6;      ///< numbers written to LandXML, finer than the records
constexpr double GAP_LIMIT = 0.001;  ///< metres between two elements reported as a gap
constexpr double US_SURVEY_FOOT = 1200.0 / 3937.0;  ///< metres
constexpr double INTERNATIONAL_FOOT = 0.3048;       ///< metres
constexpr int SPIRAL_LENGTH_STEPS = 200;            ///< bisection steps for a missing length
constexpr double CHAIN_COORDINATE_LIMIT = 1e12;     ///< metres; beyond, no chaining is tried

/// A radius read from a file: infinite, or a magnitude in metres.
struct Radius {
  bool infinite = false;
  double value = 0.0;
};

/// One element with its numbers in metres.
struct Element {
  LandXmlElementKind kind = LandXmlElementKind::Line;
  PlanePoint start, end, center, pi;
  bool hasCenter = false;
  bool hasPi = false;
  double length = 0.0;
  Radius r1, r2;           ///< radius at the start and at the end
  int turn = 0;            ///< +1 right, -1 left, 0 not known yet
  bool hasLength = false;  ///< the file gives the length
  std::size_t index = 0;   ///< position in the file, for messages
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

const char* KindName(LandXmlElementKind kind) {
  switch (kind) {
    case LandXmlElementKind::Line: return "Line";
    case LandXmlElementKind::Curve: return "Curve";
    case LandXmlElementKind::Spiral: return "Spiral";
  }
  return "";
}

/// "第k个几何元素(Kind)", k counted from 1.
std::string ElementName(std::size_t index, LandXmlElementKind kind) {
  return "第" + FormatInt(static_cast<long long>(index + 1)) + "个几何元素(" + KindName(kind) + ")";
}

/// "northing easting [elevation]" in file units to a point in metres.
bool ReadPoint(std::string_view text, double metres, PlanePoint& point) {
  double values[2];
  int count = 0;
  text = Trim(text);
  while (!text.empty() && count < 2) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n')
      ++end;
    double v = 0.0;
    if (!ParseDouble(text.substr(0, end), v) || !std::isfinite(v)) return false;
    values[count++] = v;
    text = Trim(text.substr(end));
  }
  if (count < 2) return false;
  point = PlanePoint(values[0] * metres, values[1] * metres);
  return std::isfinite(point.x) && std::isfinite(point.y);
}

bool ReadLength(std::string_view text, double metres, double& length) {
  double v = 0.0;
  if (!ParseDouble(text, v) || !std::isfinite(v) || v < 0) return false;
  length = v * metres;
  return std::isfinite(length);
}

bool IsInfinityText(std::string_view text) {
  const std::string t = Lower(Trim(text));
  return t == "inf" || t == "+inf" || t == "-inf" || t == "infinity" || t == "+infinity" ||
         t == "-infinity";
}

/// A radius text: "INF" (any case, also "infinity") or a number; the sign is dropped, the
/// direction comes from rot.
bool ReadRadius(std::string_view text, double metres, Radius& radius,
                std::set<std::string>& infinityTexts) {
  if (IsInfinityText(text)) {
    infinityTexts.insert(std::string(Trim(text)));
    radius = {true, 0.0};
    return true;
  }
  double v = 0.0;
  if (!ParseDouble(text, v) || !std::isfinite(v) || v == 0) return false;
  radius = {false, std::fabs(v) * metres};
  return std::isfinite(radius.value);
}

/// Positive when `b` points to the right of `a` (x northing, y easting).
double Cross(PlanePoint a, PlanePoint b) {
  return a.x * b.y - a.y * b.x;
}

PlanePoint Minus(PlanePoint a, PlanePoint b) {
  return {a.x - b.x, a.y - b.y};
}

int SignOf(double v) {
  return v > 0 ? +1 : v < 0 ? -1 : 0;
}

PlanePoint Direction(double azimuth) {
  return {std::cos(azimuth), std::sin(azimuth)};
}

/// Forward direction at the start of an element, when its geometry gives one.
bool StartTangent(const Element& e, PlanePoint& tangent) {
  if (e.kind == LandXmlElementKind::Line) {
    tangent = Minus(e.end, e.start);
  } else if (e.kind == LandXmlElementKind::Curve && e.hasCenter && e.turn != 0) {
    tangent = Direction(e.center.azimuthTo(e.start) + e.turn * (PI * 0.5));
  } else if (e.hasPi) {
    tangent = Minus(e.pi, e.start);
  } else {
    return false;
  }
  return tangent.x != 0 || tangent.y != 0;
}

/// Forward direction at the end of an element, when its geometry gives one.
bool EndTangent(const Element& e, PlanePoint& tangent) {
  if (e.kind == LandXmlElementKind::Line) {
    tangent = Minus(e.end, e.start);
  } else if (e.kind == LandXmlElementKind::Curve && e.hasCenter && e.turn != 0) {
    tangent = Direction(e.center.azimuthTo(e.end) + e.turn * (PI * 0.5));
  } else if (e.hasPi) {
    tangent = Minus(e.end, e.pi);
  } else {
    return false;
  }
  return tangent.x != 0 || tangent.y != 0;
}

/// The turn an element's own points show: its PI, or a curve's centre.
int OwnTurn(const Element& e) {
  if (e.hasPi) {
    if (const int s = SignOf(Cross(Minus(e.pi, e.start), Minus(e.end, e.pi)))) return s;
  }
  if (e.kind != LandXmlElementKind::Curve || !e.hasCenter) return 0;
  const double R = e.r1.value;
  if (e.hasLength) {
    // The end lies where the start turns about the centre by length / radius.
    const double a0 = e.center.azimuthTo(e.start);
    const double delta = e.length / R;
    const PlanePoint right(e.center.x + R * std::cos(a0 + delta),
                           e.center.y + R * std::sin(a0 + delta));
    const PlanePoint left(e.center.x + R * std::cos(a0 - delta),
                          e.center.y + R * std::sin(a0 - delta));
    const double dr = right.distanceTo(e.end);
    const double dl = left.distanceTo(e.end);
    if (dr < dl) return +1;
    if (dl < dr) return -1;
  }
  // An arc below a half turn has its centre on the side it turns to.
  return SignOf(Cross(Minus(e.end, e.start), Minus(e.center, e.start)));
}

/// Chord of a clothoid piece of length L between the two radii.
double SpiralChord(double L, Radius a, Radius b) {
  if (a.infinite || b.infinite) {
    const double R = a.infinite ? b.value : a.value;
    const PlanePoint p = TransitionLocalPoint(L, R, L);
    return std::sqrt(p.x * p.x + p.y * p.y);
  }
  const double big = a.value > b.value ? a.value : b.value;
  const double small = a.value > b.value ? b.value : a.value;
  const double lG = (L * small) / (big - small);
  const double lH = (L * big) / (big - small);
  return TransitionLocalPoint(lG, big, lG).distanceTo(TransitionLocalPoint(lH, small, lH));
}

/// The length of a clothoid piece whose chord is `chord`, by bisection; false when none is
/// found within twice the chord.
bool SpiralLengthFromChord(double chord, Radius a, Radius b, double& length) {
  double lo = chord;
  double hi = chord * 2;
  if (!(chord > 0) || !(SpiralChord(hi, a, b) >= chord)) return false;
  for (int i = 0; i < SPIRAL_LENGTH_STEPS && lo < hi; ++i) {
    const double mid = lo + (hi - lo) * 0.5;
    if (mid == lo || mid == hi) break;
    if (SpiralChord(mid, a, b) < chord)
      lo = mid;
    else
      hi = mid;
  }
  length = lo + (hi - lo) * 0.5;
  return std::isfinite(length);
}

bool Meets(PlanePoint a, PlanePoint b) {
  return a.distanceTo(b) <= GAP_LIMIT;
}

/// Puts the elements end to start when the file lists them in another order. False, with
/// nothing changed, when the file's order is connected already or when no single chain links
/// them all (the gaps are then reported in the file's order).
bool ChainOrder(std::vector<Element>& elements) {
  const std::size_t n = elements.size();
  bool connected = true;
  for (std::size_t i = 0; i + 1 < n && connected; ++i)
    connected = Meets(elements[i].end, elements[i + 1].start);
  if (connected) return false;
  for (const Element& e : elements)
    for (double v : {e.start.x, e.start.y, e.end.x, e.end.y})
      if (!(std::fabs(v) < CHAIN_COORDINATE_LIMIT)) return false;

  // Starts and ends on a millimetre grid; a point is looked for in its cell and the eight
  // around it.
  using Cell = std::pair<long long, long long>;
  const auto cell = [](PlanePoint p) {
    return Cell{std::llround(p.x * 1000.0), std::llround(p.y * 1000.0)};
  };
  std::map<Cell, std::vector<std::size_t>> starts, ends;
  for (std::size_t i = 0; i < n; ++i) {
    starts[cell(elements[i].start)].push_back(i);
    ends[cell(elements[i].end)].push_back(i);
  }
  const auto near = [&cell](const std::map<Cell, std::vector<std::size_t>>& grid, PlanePoint p,
                            auto&& visit) {
    const Cell c = cell(p);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        if (const auto it = grid.find({c.first + dx, c.second + dy}); it != grid.end())
          for (std::size_t i : it->second) visit(i);
  };

  // The first element is the one whose start no other element ends at.
  std::size_t head = n;
  for (std::size_t i = 0; i < n; ++i) {
    bool reached = false;
    near(ends, elements[i].start, [&](std::size_t j) {
      reached = reached || (j != i && Meets(elements[j].end, elements[i].start));
    });
    if (!reached) {
      if (head != n) return false;
      head = i;
    }
  }
  if (head == n) return false;

  std::vector<std::size_t> order{head};
  std::vector<bool> used(n, false);
  used[head] = true;
  while (order.size() < n) {
    const Element& current = elements[order.back()];
    std::size_t next = n;
    std::size_t candidates = 0;
    // An element without length at the joint comes before the one that leaves it.
    near(starts, current.end, [&](std::size_t j) {
      if (used[j] || !Meets(current.end, elements[j].start)) return;
      ++candidates;
      if (next == n || Meets(elements[j].start, elements[j].end)) next = j;
    });
    if (next == n || (candidates > 1 && !Meets(elements[next].start, elements[next].end)))
      return false;
    used[next] = true;
    order.push_back(next);
  }
  std::vector<Element> chained;
  chained.reserve(n);
  for (std::size_t i : order) chained.push_back(elements[i]);
  elements = std::move(chained);
  return true;
}

std::string RadiusField(Radius r, int turn) {
  if (r.infinite) return turn < 0 ? "-∞" : "∞";
  return FormatFixed(turn < 0 ? -r.value : r.value, RECORD_DECIMALS);
}

bool SameRadius(Radius a, Radius b) {
  if (a.infinite || b.infinite) return a.infinite == b.infinite;
  return FormatFixed(a.value, RECORD_DECIMALS) == FormatFixed(b.value, RECORD_DECIMALS);
}

std::string RadiusText(Radius r) {
  return r.infinite ? "∞" : FormatFixed(r.value, RECORD_DECIMALS);
}

LandXmlImport Refuse(std::string error) {
  LandXmlImport result;
  result.error = std::move(error);
  return result;
}

std::string XmlNumber(double v) {
  return FormatFixed(v, XML_DECIMALS);
}

std::string XmlPoint(PlanePoint p) {
  return XmlNumber(p.x) + " " + XmlNumber(p.y);
}

}  // namespace

double LandXmlMetresPerUnit(const LandXmlDocument& document) {
  const std::string unit = Lower(Trim(document.linearUnit));
  if (unit.empty()) return document.unitSystem.empty() ? 1.0 : 0.0;
  if (unit == "meter" || unit == "metre") return 1.0;
  if (unit == "millimeter" || unit == "millimetre") return 0.001;
  if (unit == "centimeter" || unit == "centimetre") return 0.01;
  if (unit == "decimeter" || unit == "decimetre") return 0.1;
  if (unit == "kilometer" || unit == "kilometre") return 1000.0;
  if (unit == "foot" || unit == "internationalfoot" || unit == "feet") return INTERNATIONAL_FOOT;
  if (unit == "ussurveyfoot") return US_SURVEY_FOOT;
  return 0.0;
}

LandXmlImport ImportLandXmlAlignment(const LandXmlDocument& document,
                                     const LandXmlAlignment& alignment) {
  const double metres = LandXmlMetresPerUnit(document);
  if (metres == 0) return Refuse("不支持的长度单位“" + document.linearUnit + "”!");
  if (alignment.elements.empty()) return Refuse("线路“" + alignment.name + "”没有几何元素!");

  LandXmlImport result;
  std::set<std::string> infinityTexts;
  std::vector<Element> elements(alignment.elements.size());

  for (std::size_t i = 0; i < elements.size(); ++i) {
    const LandXmlElement& source = alignment.elements[i];
    Element& e = elements[i];
    e.kind = source.kind;
    e.index = i;
    const std::string name = ElementName(i, e.kind);
    if (!ReadPoint(source.start, metres, e.start)) return Refuse(name + "缺少起点坐标!");
    if (!ReadPoint(source.end, metres, e.end)) return Refuse(name + "缺少终点坐标!");
    e.hasCenter = !Trim(source.center).empty();
    if (e.hasCenter && !ReadPoint(source.center, metres, e.center))
      return Refuse(name + "的圆心坐标无法读取!");
    // A centre on the start gives no direction.
    if (e.hasCenter && e.center.x == e.start.x && e.center.y == e.start.y) e.hasCenter = false;
    e.hasPi = !Trim(source.pi).empty() && ReadPoint(source.pi, metres, e.pi);
    if (!Trim(source.length).empty()) {
      if (!ReadLength(source.length, metres, e.length)) return Refuse(name + "的长度无法读取!");
      e.hasLength = true;
    }
    const std::string rot = Lower(Trim(source.rot));
    if (rot == "cw") e.turn = +1;
    if (rot == "ccw") e.turn = -1;

    switch (e.kind) {
      case LandXmlElementKind::Line:
        e.r1 = e.r2 = {true, 0.0};
        e.turn = +1;
        break;
      case LandXmlElementKind::Curve:
        if (!Trim(source.radius).empty()) {
          if (!ReadRadius(source.radius, metres, e.r1, infinityTexts) || e.r1.infinite)
            return Refuse(name + "的半径无法读取!");
        } else if (e.hasCenter) {
          e.r1 = {false, e.center.distanceTo(e.start)};
        } else {
          return Refuse(name + "缺少半径!");
        }
        e.r2 = e.r1;
        break;
      case LandXmlElementKind::Spiral: {
        const std::string type = Lower(Trim(source.spiType));
        if (!type.empty() && type != "clothoid")
          return Refuse(name + "的缓和曲线类型“" + source.spiType +
                        "”不受支持，只能导入回旋线(clothoid)!");
        if (!ReadRadius(source.radiusStart, metres, e.r1, infinityTexts) ||
            !ReadRadius(source.radiusEnd, metres, e.r2, infinityTexts))
          return Refuse(name + "的起点或终点半径无法读取!");
        if (SameRadius(e.r1, e.r2)) return Refuse(name + "的起点半径与终点半径相同!");
        break;
      }
    }
    if (e.turn == 0) e.turn = OwnTurn(e);
  }
  if (ChainOrder(elements))
    result.warnings.push_back("几何元素未按线路顺序排列，已按首尾相接的顺序导入。");

  // Turns that the element's own points leave open follow from its neighbours' tangents.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    if (e.turn != 0) continue;
    PlanePoint tangent;
    const PlanePoint chord = Minus(e.end, e.start);
    if (i > 0 && EndTangent(elements[i - 1], tangent)) e.turn = SignOf(Cross(tangent, chord));
    if (e.turn == 0 && i + 1 < elements.size() && StartTangent(elements[i + 1], tangent))
      e.turn = SignOf(Cross(chord, tangent));
    if (e.turn == 0) {
      e.turn = +1;
      result.warnings.push_back(ElementName(e.index, e.kind) + "的转向无法确定，按右转导入。");
    }
  }

  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    if (e.hasLength) continue;
    const double chord = e.start.distanceTo(e.end);
    switch (e.kind) {
      case LandXmlElementKind::Line: e.length = chord; break;
      case LandXmlElementKind::Curve: {
        const double R = e.r1.value;
        double delta = 0.0;
        if (e.hasCenter) {
          const double as = e.center.azimuthTo(e.start);
          const double ae = e.center.azimuthTo(e.end);
          delta = e.turn > 0 ? ae - as : as - ae;
          if (delta < 0) delta = delta + (PI + PI);
        } else {
          const double half = chord / (R + R);
          delta = 2 * std::asin(half < 1 ? half : 1.0);
        }
        e.length = R * delta;
        break;
      }
      case LandXmlElementKind::Spiral:
        if (!SpiralLengthFromChord(chord, e.r1, e.r2, e.length))
          return Refuse(ElementName(e.index, e.kind) + "缺少长度，且无法由坐标求出!");
        break;
    }
  }

  // Findings that do not stop the import.
  if (metres != 1.0) result.warnings.push_back("长度单位“" + document.linearUnit + "”已换算为米。");
  for (const std::string& text : infinityTexts)
    result.warnings.push_back("半径“" + text + "”按无穷大(∞)读入。");
  for (const std::string& skipped : alignment.skipped)
    result.warnings.push_back("不支持的几何元素“" + skipped + "”已忽略。");
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    const double gap = elements[i].end.distanceTo(elements[i + 1].start);
    if (gap > GAP_LIMIT)
      result.warnings.push_back(ElementName(elements[i].index, elements[i].kind) +
                                "的终点与下一元素的起点相距" + FormatFixed(gap, RECORD_DECIMALS) +
                                "米。");
    if (elements[i].kind == LandXmlElementKind::Spiral &&
        !SameRadius(elements[i].r2, elements[i + 1].r1))
      result.warnings.push_back(ElementName(elements[i].index, elements[i].kind) + "的终点半径" +
                                RadiusText(elements[i].r2) + "与下一元素的起点半径" +
                                RadiusText(elements[i + 1].r1) + "不同。");
    else if (elements[i + 1].kind == LandXmlElementKind::Spiral &&
             !SameRadius(elements[i].r2, elements[i + 1].r1))
      result.warnings.push_back(ElementName(elements[i + 1].index, elements[i + 1].kind) +
                                "的起点半径" + RadiusText(elements[i + 1].r1) +
                                "与上一元素的终点半径" + RadiusText(elements[i].r2) + "不同。");
  }

  double staStart = 0.0;
  if (!Trim(alignment.staStart).empty()) {
    double v = 0.0;
    if (!ParseDouble(alignment.staStart, v) || !std::isfinite(v * metres))
      return Refuse("线路的起点里程(staStart)无法读取!");
    staStart = v * metres;
  }

  // One record per element start; an element shorter than the records' resolution would
  // give two records the same chainage.
  const auto fits = [](const std::string& text, std::size_t width) { return text.size() <= width; };
  std::vector<std::string> records;
  double chainage = staStart;
  std::size_t lastKept = elements.size();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    const std::string startText = FormatFixed(chainage, RECORD_DECIMALS);
    const double next = chainage + e.length;
    if (!std::isfinite(next)) return Refuse(ElementName(e.index, e.kind) + "的里程超出范围!");
    const std::string endText = FormatFixed(next, RECORD_DECIMALS);
    chainage = next;
    // Two records at one chainage, or at one point, would make an element without length or
    // direction.
    const bool samePoint =
        FormatFixed(e.start.x, RECORD_DECIMALS) == FormatFixed(e.end.x, RECORD_DECIMALS) &&
        FormatFixed(e.start.y, RECORD_DECIMALS) == FormatFixed(e.end.y, RECORD_DECIMALS);
    if (startText == endText || samePoint) {
      result.warnings.push_back(
          ElementName(e.index, e.kind) +
          (startText == endText ? "长度不足1毫米(里程" : "的起点与终点坐标相同(里程") + startText +
          ")，已舍去。");
      continue;
    }
    lastKept = i;
    const char* type = e.kind == LandXmlElementKind::Line    ? "直线"
                       : e.kind == LandXmlElementKind::Curve ? "圆曲线"
                                                             : "缓和曲线";
    const std::string radius = e.kind == LandXmlElementKind::Line ? "∞" : RadiusField(e.r1, e.turn);
    const std::string x = FormatFixed(e.start.x, RECORD_DECIMALS);
    const std::string y = FormatFixed(e.start.y, RECORD_DECIMALS);
    for (const std::string* text : {&startText, &radius, &x, &y})
      if (!fits(*text, CHAINAGE_WIDTH))
        return Refuse("数值“" + *text + "”超出控制数据字段的宽度(12)!");
    records.push_back(ControlRecord::compose(startText, type, radius, x, y));
  }
  if (records.empty()) return Refuse("线路“" + alignment.name + "”的长度为0!");

  const Element& last = elements[lastKept];
  const Element& closing = elements.back();
  const std::string endText = FormatFixed(chainage, RECORD_DECIMALS);
  const std::string endRadius =
      last.kind == LandXmlElementKind::Line ? "∞" : RadiusField(last.r2, last.turn);
  const std::string x = FormatFixed(closing.end.x, RECORD_DECIMALS);
  const std::string y = FormatFixed(closing.end.y, RECORD_DECIMALS);
  for (const std::string* text : {&endText, &endRadius, &x, &y})
    if (!fits(*text, CHAINAGE_WIDTH))
      return Refuse("数值“" + *text + "”超出控制数据字段的宽度(12)!");
  records.push_back(ControlRecord::compose(endText, "终点", endRadius, x, y));
  result.records = std::move(records);
  return result;
}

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
    const double K1 = ScanDouble(a.chainage);
    const double K2 = ScanDouble(b.chainage);
    if (FormatFixed(K1, RECORD_DECIMALS) == FormatFixed(K2, RECORD_DECIMALS)) continue;
    const std::string where =
        "第" + FormatInt(static_cast<long long>(ia + 1)) + "条记录(里程" + a.chainage + ")";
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
      if (kind == Circular && (r1.radius == INFINITE_RADIUS || !(r1.radius > 0)))
        return RefuseExport(where + "的圆曲线半径无效，无法导出!");
      if (kind == Transition && r1.radius == R2)
        return RefuseExport(where + "的缓和曲线两端半径相同，无法导出!");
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
