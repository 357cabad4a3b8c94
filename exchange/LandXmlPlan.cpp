// The plan's steps of the LandXML import: the <CoordGeom> elements as numbers, in travel
// order, measured, without micro elements, and as control records.
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "control/ControlRecord.hpp"
#include "exchange/LandXmlImportSteps.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Transition.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int RECORD_DECIMALS = 3;               ///< "%.3lf": every number of a control record
constexpr double GAP_LIMIT = 0.001;              ///< metres between two elements reported as a gap
constexpr int SPIRAL_LENGTH_STEPS = 200;         ///< bisection steps for a length from a chord
constexpr double CHAIN_COORDINATE_LIMIT = 1e12;  ///< metres; beyond, no chaining is tried
/// Metres by which a stated length may differ from the one of the element's points.
constexpr double LENGTH_LIMIT = 0.001;
/// Metres by which a chord may differ from the one of the stated length and that length
/// still agrees with the points to LENGTH_LIMIT (a chord grows by at least 0.5 m a metre of
/// length on any element turning by less than two radians).
constexpr double CHORD_LIMIT = 0.0005;
/// Metres: an element shorter has no direction that survives the millimetre rounding of its
/// records.
constexpr double MICRO_LENGTH = 0.1;
/// Metres by which an element's end may move through the next record's radius before a
/// record of length 0 keeps its own.
constexpr double CURVATURE_SHIFT_LIMIT = 1e-4;
/// Numbers up to this magnitude are quoted with "%.3lf" in messages, larger ones with "%g".
constexpr double FIXED_QUOTE_LIMIT = 1e9;

bool IsInfinityText(std::string_view text) {
  const std::string t = LandXmlLower(LandXmlTrim(text));
  return t == "inf" || t == "+inf" || t == "-inf" || t == "infinity" || t == "+infinity" ||
         t == "-infinity";
}

/// A radius text: "INF" (any case, also "infinity") or a number; the sign is dropped, the
/// direction comes from rot.
bool ReadRadius(std::string_view text, double metres, LandXmlRadius& radius,
                std::set<std::string>& infinityTexts) {
  if (IsInfinityText(text)) {
    infinityTexts.insert(std::string(LandXmlTrim(text)));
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
bool StartTangent(const LandXmlPlanElement& e, PlanePoint& tangent) {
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
bool EndTangent(const LandXmlPlanElement& e, PlanePoint& tangent) {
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
int OwnTurn(const LandXmlPlanElement& e) {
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
double SpiralChord(double L, LandXmlRadius a, LandXmlRadius b) {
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
bool SpiralLengthFromChord(double chord, LandXmlRadius a, LandXmlRadius b, double& length) {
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
bool ChainOrder(std::vector<LandXmlPlanElement>& elements) {
  const std::size_t n = elements.size();
  bool connected = true;
  for (std::size_t i = 0; i + 1 < n && connected; ++i)
    connected = Meets(elements[i].end, elements[i + 1].start);
  if (connected) return false;
  for (const LandXmlPlanElement& e : elements)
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
    const LandXmlPlanElement& current = elements[order.back()];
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
  std::vector<LandXmlPlanElement> chained;
  chained.reserve(n);
  for (std::size_t i : order) chained.push_back(elements[i]);
  elements = std::move(chained);
  return true;
}

std::string RadiusField(LandXmlRadius r, int turn) {
  if (r.infinite) return turn < 0 ? "-∞" : "∞";
  return FormatFixed(turn < 0 ? -r.value : r.value, RECORD_DECIMALS);
}

bool SameRadius(LandXmlRadius a, LandXmlRadius b) {
  if (a.infinite || b.infinite) return a.infinite == b.infinite;
  return FormatFixed(a.value, RECORD_DECIMALS) == FormatFixed(b.value, RECORD_DECIMALS);
}

std::string RadiusText(LandXmlRadius r) {
  return r.infinite ? "∞" : FormatFixed(r.value, RECORD_DECIMALS);
}

/// A length or chainage for a message: "%.3lf", or "%g" when that would be long.
std::string Quoted(double v) {
  return std::fabs(v) < FIXED_QUOTE_LIMIT ? FormatFixed(v, RECORD_DECIMALS) : FormatShort(v);
}

double Curvature(LandXmlRadius r) {
  return r.infinite ? 0.0 : 1.0 / r.value;
}

/// The length the element's points give; false when they give none.
bool PointLength(const LandXmlPlanElement& e, double& length) {
  const double chord = e.start.distanceTo(e.end);
  switch (e.kind) {
    case LandXmlElementKind::Line: length = chord; return true;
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
      length = R * delta;
      return std::isfinite(length);
    }
    case LandXmlElementKind::Spiral: return SpiralLengthFromChord(chord, e.r1, e.r2, length);
  }
  return false;
}

/// The chord of an element of length L with the element's radii.
double ChordOfLength(const LandXmlPlanElement& e, double L) {
  switch (e.kind) {
    case LandXmlElementKind::Line: return L;
    case LandXmlElementKind::Curve:
      return std::fabs(2 * e.r1.value * std::sin(L / (2 * e.r1.value)));
    case LandXmlElementKind::Spiral: return SpiralChord(L, e.r1, e.r2);
  }
  return L;
}

/// "第k个几何元素(Kind)的" + what + " 1e+300 超出控制数据字段的宽度(12)!"-style refusal text.
std::string TooWide(const std::string& what, double value) {
  return what + Quoted(value) + "超出控制数据字段的宽度(12)!";
}

}  // namespace

bool ReadLandXmlPoint(std::string_view text, double metres, PlanePoint& point) {
  double values[2];
  int count = 0;
  text = LandXmlTrim(text);
  while (!text.empty() && count < 2) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n')
      ++end;
    double v = 0.0;
    if (!ParseDouble(text.substr(0, end), v) || !std::isfinite(v)) return false;
    values[count++] = v;
    text = LandXmlTrim(text.substr(end));
  }
  if (count < 2) return false;
  point = PlanePoint(values[0] * metres, values[1] * metres);
  return std::isfinite(point.x) && std::isfinite(point.y);
}

bool ReadLandXmlLength(std::string_view text, double metres, double& length) {
  double v = 0.0;
  if (!ParseDouble(text, v) || !std::isfinite(v) || v < 0) return false;
  length = v * metres;
  return std::isfinite(length);
}

bool ReadLandXmlPlanElements(LandXmlImportState& state) {
  const LandXmlAlignment& alignment = state.alignment;
  const double metres = state.metres;
  if (alignment.elements.empty())
    return RefuseLandXmlImport(state, "线路“" + alignment.name + "”没有几何元素!");
  std::vector<LandXmlPlanElement>& elements = state.plan;
  elements.assign(alignment.elements.size(), LandXmlPlanElement());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const LandXmlElement& source = alignment.elements[i];
    LandXmlPlanElement& e = elements[i];
    e.kind = source.kind;
    e.index = i;
    const std::string name = LandXmlElementName(i, e.kind);
    const auto refuse = [&](const char* what) { return RefuseLandXmlImport(state, name + what); };
    if (!ReadLandXmlPoint(source.start, metres, e.start)) return refuse("缺少起点坐标!");
    if (!ReadLandXmlPoint(source.end, metres, e.end)) return refuse("缺少终点坐标!");
    e.hasCenter = !LandXmlTrim(source.center).empty();
    if (e.hasCenter && !ReadLandXmlPoint(source.center, metres, e.center))
      return refuse("的圆心坐标无法读取!");
    // A centre on the start gives no direction.
    if (e.hasCenter && e.center.x == e.start.x && e.center.y == e.start.y) e.hasCenter = false;
    e.hasPi = !LandXmlTrim(source.pi).empty() && ReadLandXmlPoint(source.pi, metres, e.pi);
    if (!LandXmlTrim(source.length).empty()) {
      if (!ReadLandXmlLength(source.length, metres, e.length)) return refuse("的长度无法读取!");
      e.hasLength = true;
    }
    const std::string rot = LandXmlLower(LandXmlTrim(source.rot));
    if (rot == "cw") e.turn = +1;
    if (rot == "ccw") e.turn = -1;

    switch (e.kind) {
      case LandXmlElementKind::Line:
        e.r1 = e.r2 = {true, 0.0};
        e.turn = +1;
        break;
      case LandXmlElementKind::Curve:
        if (!LandXmlTrim(source.radius).empty()) {
          if (!ReadRadius(source.radius, metres, e.r1, state.infinityTexts) || e.r1.infinite)
            return refuse("的半径无法读取!");
        } else if (e.hasCenter) {
          e.r1 = {false, e.center.distanceTo(e.start)};
        } else {
          return refuse("缺少半径!");
        }
        e.r2 = e.r1;
        break;
      case LandXmlElementKind::Spiral: {
        const std::string type = LandXmlLower(LandXmlTrim(source.spiType));
        if (!type.empty() && type != "clothoid")
          return RefuseLandXmlImport(state, name + "的缓和曲线类型“" +
                                                LandXmlExcerpt(source.spiType) +
                                                "”不受支持，只能导入回旋线(clothoid)!");
        if (!ReadRadius(source.radiusStart, metres, e.r1, state.infinityTexts) ||
            !ReadRadius(source.radiusEnd, metres, e.r2, state.infinityTexts))
          return refuse("的起点或终点半径无法读取!");
        if (SameRadius(e.r1, e.r2)) return refuse("的起点半径与终点半径相同!");
        break;
      }
    }
    if (e.turn == 0) e.turn = OwnTurn(e);
  }
  return true;
}

bool OrderLandXmlPlan(LandXmlImportState& state) {
  std::vector<LandXmlPlanElement>& elements = state.plan;
  if (ChainOrder(elements))
    state.result.warnings.push_back("几何元素未按线路顺序排列，已按首尾相接的顺序导入。");

  // Turns that the element's own points leave open follow from its neighbours' tangents.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    LandXmlPlanElement& e = elements[i];
    if (e.turn != 0) continue;
    PlanePoint tangent;
    const PlanePoint chord = Minus(e.end, e.start);
    if (i > 0 && EndTangent(elements[i - 1], tangent)) e.turn = SignOf(Cross(tangent, chord));
    if (e.turn == 0 && i + 1 < elements.size() && StartTangent(elements[i + 1], tangent))
      e.turn = SignOf(Cross(chord, tangent));
    if (e.turn == 0) {
      e.turn = +1;
      state.result.warnings.push_back(LandXmlElementName(e.index, e.kind) +
                                      "的转向无法确定，按右转导入。");
    }
  }
  return true;
}

bool MeasureLandXmlPlan(LandXmlImportState& state) {
  for (LandXmlPlanElement& e : state.plan) {
    const std::string name = LandXmlElementName(e.index, e.kind);
    const double chord = e.start.distanceTo(e.end);
    // A curve back to its own start: the records, one point per element start, cannot hold it.
    if (e.kind == LandXmlElementKind::Curve && e.hasLength && chord <= GAP_LIMIT &&
        e.length > MICRO_LENGTH)
      return RefuseLandXmlImport(
          state, name + "的起点与终点重合(长度" + Quoted(e.length) + "米的整圆)，无法导入!");
    if (e.hasLength && std::fabs(ChordOfLength(e, e.length) - chord) <= CHORD_LIMIT) continue;
    double fromPoints = 0.0;
    if (!PointLength(e, fromPoints)) {
      if (e.hasLength) continue;
      return RefuseLandXmlImport(state, name + "缺少长度，且无法由坐标求出!");
    }
    if (e.hasLength && std::fabs(fromPoints - e.length) > LENGTH_LIMIT)
      state.result.warnings.push_back(name + "的长度" + Quoted(e.length) + "米与其坐标算出的" +
                                      Quoted(fromPoints) + "米不符，已按坐标的长度导入。");
    if (!e.hasLength || std::fabs(fromPoints - e.length) > LENGTH_LIMIT) e.length = fromPoints;
  }
  return true;
}

bool JoinLandXmlMicroElements(LandXmlImportState& state) {
  std::vector<LandXmlPlanElement>& elements = state.plan;
  std::vector<LandXmlPlanElement> kept;
  kept.reserve(elements.size());
  double chainage = state.staStart;
  const auto joined = [&state](const LandXmlPlanElement& e, double at, const char* into) {
    state.result.warnings.push_back(LandXmlElementName(e.index, e.kind) + "长" +
                                    FormatShort(e.length) + "米，不足0.1米，已并入" + into +
                                    "(里程" + Quoted(at) + ")。");
  };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    LandXmlPlanElement& e = elements[i];
    if (e.length < MICRO_LENGTH && i + 1 < elements.size()) {
      // The next element begins where this one begins, at its chainage: no gap opens.
      LandXmlPlanElement& next = elements[i + 1];
      next.start = e.start;
      next.length = e.length + next.length;
      joined(e, chainage, "下一元素");
      continue;
    }
    chainage = chainage + e.length;
    kept.push_back(e);
  }
  if (kept.size() > 1 && kept.back().length < MICRO_LENGTH) {
    const LandXmlPlanElement last = kept.back();
    kept.pop_back();
    LandXmlPlanElement& before = kept.back();
    before.end = last.end;
    before.length = before.length + last.length;
    joined(last, chainage - last.length, "上一元素");
  }
  if (kept.size() == 1 && kept.front().length < MICRO_LENGTH)
    return RefuseLandXmlImport(state, "线路“" + state.alignment.name + "”的长度只有" +
                                          FormatShort(kept.front().length) + "米，不足0.1米!");
  elements = std::move(kept);
  return true;
}

bool KeepLandXmlCurvature(LandXmlImportState& state) {
  std::vector<LandXmlPlanElement>& elements = state.plan;
  double chainage = state.staStart;
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    LandXmlPlanElement& e = elements[i];
    chainage = chainage + e.length;
    // Only a transition reads its end radius from the next record, which holds the next
    // element's start radius.
    if (e.kind != LandXmlElementKind::Spiral) continue;
    const LandXmlPlanElement& next = elements[i + 1];
    const double jump = std::fabs(Curvature(e.r2) - Curvature(next.r1));
    if (!(jump * e.length * e.length / 6 > CURVATURE_SHIFT_LIMIT)) continue;
    e.keepsEndRadius = true;
    state.result.warnings.push_back(
        LandXmlElementName(e.index, e.kind) + "的终点半径" + RadiusText(e.r2) +
        "与下一元素的起点半径" + RadiusText(next.r1) + "不同，已在里程" + Quoted(chainage) +
        "处加入长度为0的" + (e.r2.infinite ? "直线" : "圆曲线(半径" + RadiusText(e.r2) + ")") +
        "。");
  }
  return true;
}

bool ReportLandXmlPlan(LandXmlImportState& state) {
  const std::vector<LandXmlPlanElement>& elements = state.plan;
  std::vector<std::string>& warnings = state.result.warnings;
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    const LandXmlPlanElement& e = elements[i];
    const LandXmlPlanElement& next = elements[i + 1];
    const double gap = e.end.distanceTo(next.start);
    if (gap > GAP_LIMIT)
      warnings.push_back(LandXmlElementName(e.index, e.kind) + "的终点与下一元素的起点相距" +
                         Quoted(gap) + "米。");  // "%.3lf" up to 1e9 m
    if (e.keepsEndRadius || SameRadius(e.r2, next.r1)) continue;
    if (e.kind == LandXmlElementKind::Spiral)
      warnings.push_back(LandXmlElementName(e.index, e.kind) + "的终点半径" + RadiusText(e.r2) +
                         "与下一元素的起点半径" + RadiusText(next.r1) + "不同。");
    else if (next.kind == LandXmlElementKind::Spiral)
      warnings.push_back(LandXmlElementName(next.index, next.kind) + "的起点半径" +
                         RadiusText(next.r1) + "与上一元素的终点半径" + RadiusText(e.r2) +
                         "不同。");
  }
  return true;
}

bool ComposeLandXmlPlanRecords(LandXmlImportState& state) {
  const std::vector<LandXmlPlanElement>& elements = state.plan;
  std::vector<std::string> records;
  records.reserve(elements.size() + 1);
  // One record: false, with the refusal, when a number does not fit its 12-byte field.
  const auto add = [&](const std::string& where, double chainage, const char* type,
                       const std::string& radius, PlanePoint p) {
    const std::string k = FormatFixed(chainage, RECORD_DECIMALS);
    const std::string x = FormatFixed(p.x, RECORD_DECIMALS);
    const std::string y = FormatFixed(p.y, RECORD_DECIMALS);
    if (!std::isfinite(chainage) || k.size() > CHAINAGE_WIDTH)
      return RefuseLandXmlImport(state, TooWide(where + "的里程", chainage));
    if (x.size() > CHAINAGE_WIDTH)
      return RefuseLandXmlImport(state, TooWide(where + "的X坐标", p.x));
    if (y.size() > CHAINAGE_WIDTH)
      return RefuseLandXmlImport(state, TooWide(where + "的Y坐标", p.y));
    if (radius.size() > CHAINAGE_WIDTH)
      return RefuseLandXmlImport(state, TooWide(where + "的半径", ScanDouble(radius)));
    records.push_back(ControlRecord::compose(k, type, radius, x, y));
    return true;
  };
  double chainage = state.staStart;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const LandXmlPlanElement& e = elements[i];
    const std::string where = LandXmlElementName(e.index, e.kind) + "起点";
    const char* type = e.kind == LandXmlElementKind::Line    ? "直线"
                       : e.kind == LandXmlElementKind::Curve ? "圆曲线"
                                                             : "缓和曲线";
    const std::string radius = e.kind == LandXmlElementKind::Line ? "∞" : RadiusField(e.r1, e.turn);
    if (!add(where, chainage, type, radius, e.start)) return false;
    chainage = chainage + e.length;
    if (e.keepsEndRadius) {
      // At the joint, where the next record stands, a record of length 0 with the end radius.
      const PlanePoint joint = elements[i + 1].start;
      const std::string at = LandXmlElementName(e.index, e.kind) + "终点";
      if (!(e.r2.infinite ? add(at, chainage, "直线", "∞", joint)
                          : add(at, chainage, "圆曲线", RadiusField(e.r2, e.turn), joint)))
        return false;
    }
  }
  const LandXmlPlanElement& last = elements.back();
  const std::string endRadius =
      last.kind == LandXmlElementKind::Line ? "∞" : RadiusField(last.r2, last.turn);
  if (!add("线路终点", chainage, "终点", endRadius, last.end)) return false;
  state.result.records = std::move(records);
  return true;
}

}  // namespace kelvane
