/*
 * Builds the drawing as one string of group code and value pairs, appended strictly in file order
 * by small helpers that share only that string. DxfFromPoints writes header, tables and entities,
 * and takes the chainage span of the stakes for the centre line. CentreLinePoints cuts that span
 * at the change points, reads one element per piece from its two control records and samples it at
 * a spacing derived from the curve radius. No state is kept between calls.
 */
#include "exchange/Dxf.hpp"

#include <algorithm>
#include <cmath>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double CHORD_DEPARTURE = 0.001;  ///< metres a chord may leave the curve
constexpr double MIN_STEP = 0.5;           ///< metres between centre-line points, at least
constexpr double MAX_STEP = 20.0;          ///< metres between points on a curve, at most
constexpr double MAX_VERTICES = 200000.0;  ///< centre-line points of one drawing, about
constexpr int DXF_DECIMALS = 6;

/// The element of one stake as the stake line reads it from its two records.
struct ElementReading {
  int kind;
  int turnSign;
  double K1, R1, K2, R2;
  PlanePoint P1, P2;
};

// Line type and turn sign come from the first bracketing record alone; the second gives only the
// end chainage, radius and point. Bracket rows count from 1, hence the - 1 when indexing the
// records.
ElementReading ReadElement(const std::vector<std::string>& records, const ChainageTable& table,
                           double chainage) {
  const BracketRows rows = FindBracketRows(table, chainage);
  const ControlRecord::Fields a =
      ControlRecord::split(records[static_cast<std::size_t>(rows.first - 1)]);
  const ControlRecord::Fields b =
      ControlRecord::split(records[static_cast<std::size_t>(rows.second - 1)]);
  const RadiusReading r = ReadTurningRadius(a.radius);
  return {ReadLineType(a.lineType).code,
          r.turnSign,
          ScanDouble(a.chainage),
          r.radius,
          ScanDouble(b.chainage),
          ReadRadiusMagnitude(b.radius),
          PlanePoint(ScanDouble(a.x), ScanDouble(a.y)),
          PlanePoint(ScanDouble(b.x), ScanDouble(b.y))};
}

ResultPoint At(const ElementReading& e, double chainage) {
  const StakePosition p = EvaluateSegment(e.kind, e.turnSign, e.K1, e.P1, e.R1, e.K2, e.P2, e.R2,
                                          chainage, 0.0, PI * 0.5);
  return {chainage, p.x, p.y, {}};
}

/// Spacing on an element: a chord of length s leaves a circle of radius R by s² / 8R.
double Step(const ElementReading& e) {
  // 0 tells the caller that the piece needs no points between its ends.
  if (e.kind != Circular && e.kind != Transition) return 0.0;
  double R = e.R1;
  // A transition is spaced by its tighter end, where a chord leaves the curve most; an infinite
  // start radius gives way to the end radius.
  if (e.kind == Transition && (R == INFINITE_RADIUS || (e.R2 != INFINITE_RADIUS && e.R2 < R)))
    R = e.R2;
  if (!(R > 0) || R == INFINITE_RADIUS) return 0.0;
  // R = 300 gives sqrt(2.4), about 1.55 m. Below R = 31.25 the lower limit takes over and chords
  // depart by more than CHORD_DEPARTURE; above R = 50000 the upper limit holds.
  const double s = std::sqrt(8.0 * CHORD_DEPARTURE * R);
  return std::clamp(s, MIN_STEP, MAX_STEP);
}

// The code is right-aligned in three columns, so 0 becomes "  0". The value must not contain a
// line break, because a reader takes the lines two at a time.
void Pair(std::string& out, int code, std::string_view value) {
  std::string c = FormatInt(code);
  if (c.size() < 3) out.append(3 - c.size(), ' ');
  out += c;
  out += "\r\n";
  out += value;
  out += "\r\n";
}

void Number(std::string& out, int code, double value) {
  Pair(out, code, FormatFixed(value, DXF_DECIMALS));
}

// The entry refers to the linetype CONTINUOUS, so the LTYPE table has to define that name.
void Layer(std::string& out, const char* name, int colour) {
  Pair(out, 0, "LAYER");
  Pair(out, 2, name);
  Pair(out, 70, "0");
  Pair(out, 62, FormatInt(colour));
  Pair(out, 6, "CONTINUOUS");
}

}  // namespace

std::vector<ResultPoint> CentreLinePoints(const std::vector<std::string>& records, double from,
                                          double to) {
  std::vector<ResultPoint> points;
  // Negating from <= to also turns away a NaN chainage.
  if (records.size() < 2 || !(from <= to)) return points;
  const ChainageTable table = BuildChainageTable(records);
  std::vector<double> breaks{from};
  // Comparing with the last break alone drops repeated chainages because the table is in chainage
  // order.
  for (const ChainageEntry& entry : table)
    if (entry.chainage > from && entry.chainage < to && entry.chainage != breaks.back())
      breaks.push_back(entry.chainage);
  breaks.push_back(to);

  // A long curved range gets a coarser spacing rather than an unbounded drawing.
  double curved = 0.0;
  std::vector<ElementReading> elements;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    // elements[i] covers breaks[i] to breaks[i + 1]; the drawing loop below relies on this shared
    // index.
    elements.push_back(ReadElement(records, table, breaks[i]));
    if (Step(elements.back()) > 0) curved += breaks[i + 1] - breaks[i];
  }
  // Assumes the worst case, MIN_STEP everywhere, so it acts once the curved length passes 100 km.
  // With 200 km it is 2: every spacing doubles and chords depart about four times as far.
  const double widen = curved / MIN_STEP > MAX_VERTICES ? curved / MIN_STEP / MAX_VERTICES : 1.0;
  // Records without a direction (two at one point) give no point to draw.
  const auto add = [&points](const ResultPoint& p) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) points.push_back(p);
  };

  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const ElementReading& e = elements[i];
    add(At(e, breaks[i]));
    const double step = Step(e) * widen;
    if (step > 0) {
      const double length = breaks[i + 1] - breaks[i];
      // Rounding up keeps the spacing within step: length 10 with step 1.55 gives n = 7, so six
      // inner points 10/7 apart. The end point is left to the next piece.
      const double n = std::ceil(length / step);
      for (double k = 1; k < n; ++k) add(At(e, breaks[i] + length * (k / n)));
    }
  }
  // The loop adds only the start of each piece, so the last point is still due, unless from equals
  // to and it is there already.
  if (to != from) add(At(ReadElement(records, table, to), to));
  return points;
}

std::string DxfFromPoints(const std::vector<ResultPoint>& points,
                          const std::vector<std::string>& records) {
  std::string out;
  Pair(out, 0, "SECTION");
  Pair(out, 2, "HEADER");
  Pair(out, 9, "$ACADVER");
  // Release 12 has no LWPOLYLINE entity, which is why the centre line is written as POLYLINE,
  // VERTEX and SEQEND.
  Pair(out, 1, "AC1009");
  Pair(out, 0, "ENDSEC");

  Pair(out, 0, "SECTION");
  Pair(out, 2, "TABLES");
  Pair(out, 0, "TABLE");
  Pair(out, 2, "LTYPE");
  Pair(out, 70, "1");
  Pair(out, 0, "LTYPE");
  Pair(out, 2, "CONTINUOUS");
  Pair(out, 70, "0");
  Pair(out, 3, "Solid line");
  Pair(out, 72, "65");
  Pair(out, 73, "0");
  Pair(out, 40, "0.0");
  Pair(out, 0, "ENDTAB");
  Pair(out, 0, "TABLE");
  Pair(out, 2, "LAYER");
  // Number of layer entries; keep it in step with the Layer calls below.
  Pair(out, 70, "3");
  Layer(out, "STAKES", 1);
  Layer(out, "LABELS", 7);
  Layer(out, "CENTRELINE", 3);
  Pair(out, 0, "ENDTAB");
  Pair(out, 0, "ENDSEC");

  Pair(out, 0, "SECTION");
  Pair(out, 2, "ENTITIES");
  for (const ResultPoint& p : points) {
    Pair(out, 0, "POINT");
    Pair(out, 8, "STAKES");
    // A stake with x 5000 and y 300 is drawn at 300, 5000; labels and centre-line vertices swap
    // the same way.
    Number(out, 10, p.y);
    Number(out, 20, p.x);
    Number(out, 30, p.hasHeight ? p.height : 0.0);
  }
  for (const ResultPoint& p : points) {
    // The label stands half its height east of the point, so the two stay apart.
    Pair(out, 0, "TEXT");
    Pair(out, 8, "LABELS");
    Number(out, 10, p.y + DXF_LABEL_HEIGHT * 0.5);
    Number(out, 20, p.x);
    Number(out, 30, 0.0);
    Number(out, 40, DXF_LABEL_HEIGHT);
    Pair(out, 1, ResultPointName(p));
  }
  if (!points.empty() && records.size() >= 2) {
    // The stakes may come in any order, while CentreLinePoints returns nothing unless from <= to.
    double from = points.front().chainage;
    double to = from;
    for (const ResultPoint& p : points) {
      from = std::min(from, p.chainage);
      to = std::max(to, p.chainage);
    }
    const std::vector<ResultPoint> line = CentreLinePoints(records, from, to);
    // A single stake chainage yields at most one point, which makes no line.
    if (line.size() >= 2) {
      Pair(out, 0, "POLYLINE");
      Pair(out, 8, "CENTRELINE");
      // Announces that vertices follow; the SEQEND after the loop ends them.
      Pair(out, 66, "1");
      Number(out, 10, 0.0);
      Number(out, 20, 0.0);
      Number(out, 30, 0.0);
      Pair(out, 70, "0");
      for (const ResultPoint& v : line) {
        Pair(out, 0, "VERTEX");
        Pair(out, 8, "CENTRELINE");
        Number(out, 10, v.y);
        Number(out, 20, v.x);
        Number(out, 30, 0.0);
      }
      Pair(out, 0, "SEQEND");
      Pair(out, 8, "CENTRELINE");
    }
  }
  Pair(out, 0, "ENDSEC");
  Pair(out, 0, "EOF");
  return out;
}

std::string DxfFromResults(const std::vector<std::string>& rows,
                           const std::vector<std::string>& records,
                           const StationEquations* equations) {
  return DxfFromPoints(ResultPoints(rows, equations), records);
}

}  // namespace kelvane
