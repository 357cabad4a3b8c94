/*
 * Turns a table of intersection points into curve elements, road points, control records and
 * printable tables. ComputeCurveTable walks the points once, carrying the chainage, correction and
 * second tangent length of the point before, and ComputeCurve solves each turn in the frame of its
 * two tangents. RoadPointAt, CurveControlRecords and the table writers only read that result, and
 * index the same JdTable through JdCurve::index, so both must be passed together and unchanged.
 * The internal sign convention is x north, y east, azimuths clockwise and right turns positive.
 */
#include "road/IntersectionPoints.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Transition.hpp"
#include "road/Station.hpp"
#include "road/StationEquations.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {
namespace {

// About 206264.8, so the collinear limit below is about 2.4e-7 radians.
constexpr double SECONDS_PER_RADIAN = 180.0 / PI * 3600.0;
/// Deflections below this (0.05″, which shows as 0°00′00.0″) are collinear tangents.
constexpr double COLLINEAR_DEFLECTION = 0.05 / SECONDS_PER_RADIAN;
/// Metres by which tangents may overlap and a circular curve may fall short: curves that meet
/// to the millimetre of the records meet.
constexpr double MEET_TOLERANCE = 0.001;
/// Points closer than this are equal: the records hold millimetres.
constexpr double EQUAL_POINTS = 0.001;
// Also decides which elements count as empty and whether two radii are equal, since
// CurveControlRecords compares the formatted texts and not the doubles.
constexpr int RECORD_DECIMALS = 3;
/// Metres of arc on either side of QZ from which the circular curve is split there: shorter
/// halves would be tilted by the millimetres of their points more than the split gains.
constexpr double QZ_SPLIT_LENGTH = 20.0;
constexpr int TABLE_DECIMALS = 3;
constexpr int CSV_DECIMALS = 4;
// Degrees need more decimals than metres: 1e-8 of a degree is 0.000036″.
constexpr int CSV_DEFLECTION_DECIMALS = 8;

// A direction in the plane, x north and y east as in PlanePoint.
struct Vector {
  double x, y;
};

// Azimuth 0 gives (1, 0), north, and a quarter turn gives (0, 1), east.
Vector Direction(double azimuth) { return {std::cos(azimuth), std::sin(azimuth)}; }

// Goes a metres along u and b metres along n from p. With u the tangent and n the normal towards
// the curve's inside, it maps local curve coordinates to the plane for either turn.
PlanePoint Along(PlanePoint p, Vector u, double a, Vector n, double b) {
  return PlanePoint(p.x + a * u.x + b * n.x, p.y + a * u.y + b * n.y);
}

// The azimuth from a to b in [0, 2pi).
double Azimuth(PlanePoint a, PlanePoint b) {
  // The northing difference is the second argument, so the angle runs clockwise from north. Due
  // west comes out as -90° and is lifted to 270°.
  double az = std::atan2(b.y - a.y, b.x - a.x);
  if (az < 0) az += PI + PI;
  return az;
}

// The angle reduced to (-pi, pi].
double Reduce(double angle) {
  const double full = PI + PI;
  // Removes the nearest whole number of turns: from azimuth 350° to 10° the raw difference is
  // -340°, which becomes +20°, a right turn. The next line moves -180° to +180°.
  double a = angle - full * std::round(angle / full);
  if (a <= -PI) a += full;
  return a;
}

// Local clothoid point at arc length l on the clothoid of parameter A2 = R * Ls.
PlanePoint Clothoid(double l, double R, double Ls) {
  // Without a transition the point is the origin, so the shift p and offset q in ComputeCurve come
  // out as 0 and HY falls on ZH.
  if (l == 0.0 || Ls == 0.0) return PlanePoint(0.0, 0.0);
  return ClothoidPoint(l, R * Ls);
}

std::string Quoted(const IntersectionPoint& p) { return "“" + p.name + "”"; }

std::string Metres(double v) { return FormatFixed(v, TABLE_DECIMALS); }

// Fills the curve of a JD that turns (deflection and radius known); false when the
// transitions do not fit the deflection.
bool ComputeCurve(const IntersectionPoint& jd, JdCurve& c, std::string& error) {
  // The elements are solved for the absolute deflection; the sign comes back only through the
  // normals nIn and nOut below.
  const double s = c.deflection < 0 ? -1.0 : 1.0;
  const double a = std::fabs(c.deflection);
  const double R = jd.radius;
  c.curve = true;
  c.radius = R;
  c.ls1 = jd.ls1;
  c.ls2 = jd.ls2;
  // A clothoid of length Ls that ends in radius R turns through Ls / 2R: 50 m into R = 100 m turns
  // 0.25 radians.
  c.beta1 = c.ls1 / (R + R);
  c.beta2 = c.ls2 / (R + R);
  const PlanePoint e1 = Clothoid(c.ls1, R, c.ls1);
  const PlanePoint e2 = Clothoid(c.ls2, R, c.ls2);
  // The transition's end and its tangent angle fix the circle: p is how far the circle's nearest
  // point lies inside the tangent, q how far its foot lies beyond the transition's start.
  c.p1 = e1.y - R * (1.0 - std::cos(c.beta1));
  c.p2 = e2.y - R * (1.0 - std::cos(c.beta2));
  c.q1 = e1.x - R * std::sin(c.beta1);
  c.q2 = e2.x - R * std::sin(c.beta2);
  // The arc gets the deflection the two transitions leave over. It may stay negative by up to half
  // a millimetre, so later code has to clamp it or order the chainages.
  c.circular = R * (a - c.beta1 - c.beta2);
  if (c.circular < -MEET_TOLERANCE * 0.5) {
    error = "交点" + Quoted(jd) + "的缓和曲线过长：两端缓和曲线的切线角之和大于转角!";
    return false;
  }
  // Unequal shifts make the two tangents differ. With equal ones the first two terms reduce to (R
  // + p)·tan(a/2). For R = 100 m, a right angle and no transitions, T1 = T2 = 100, L = 157.080, J
  // = 42.920 and E = 41.421.
  c.t1 = (R + c.p2) / std::sin(a) - (R + c.p1) / std::tan(a) + c.q1;
  c.t2 = (R + c.p1) / std::sin(a) - (R + c.p2) / std::tan(a) + c.q2;
  c.length = c.circular + c.ls1 + c.ls2;
  c.correction = c.t1 + c.t2 - c.length;

  const PlanePoint J(jd.x, jd.y);
  const Vector uIn = Direction(c.inAzimuth);
  const Vector uOut = Direction(c.outAzimuth);
  // Both normals point to the inside of the turn: heading north, a right turn gives east and a
  // left turn west.
  const Vector nIn{-s * uIn.y, s * uIn.x};
  const Vector nOut{-s * uOut.y, s * uOut.x};
  c.zhPoint = Along(J, uIn, -c.t1, nIn, 0.0);
  c.hzPoint = Along(J, uOut, c.t2, nOut, 0.0);
  // The centre lies q1 along the incoming tangent from ZH and R + p1 inside it. ZH must be set
  // before this line, and the centre before the external distance below.
  c.centre = Along(c.zhPoint, uIn, c.q1, nIn, R + c.p1);
  c.hyPoint = Along(c.zhPoint, uIn, e1.x, nIn, e1.y);
  // The second transition is measured from HZ back towards YH, hence the negative step along the
  // outgoing tangent.
  c.yhPoint = Along(c.hzPoint, uOut, -e2.x, nOut, e2.y);
  c.external = J.distanceTo(c.centre) - R;
  return true;
}

// The point at arc length l from the ZH of a curve, and its azimuth.
PlanePoint CurvePointAt(const JdCurve& c, double l, double& azimuth) {
  const double s = c.deflection < 0 ? -1.0 : 1.0;
  const double R = c.radius;
  // A zero ls1 skips this branch, which also keeps the division by ls1 below defined.
  if (l <= c.ls1 && c.ls1 > 0) {
    const Vector u = Direction(c.inAzimuth);
    const Vector n{-s * u.y, s * u.x};
    const PlanePoint q = Clothoid(l, R, c.ls1);
    // The turn grows with the square of the length: at l = ls1 it is ls1 / 2R, which is beta1, so
    // the azimuth joins the circular part without a jump.
    azimuth = c.inAzimuth + s * (l * l) / (2.0 * R * c.ls1);
    return Along(c.zhPoint, u, q.x, n, q.y);
  }
  const double back = c.length - l;
  // The second transition is the first one mirrored: its length runs back from HZ and its turn is
  // subtracted from the outgoing azimuth.
  if (back <= c.ls2 && c.ls2 > 0 && l > c.ls1 + c.circular) {
    const Vector u = Direction(c.outAzimuth);
    const Vector n{-s * u.y, s * u.x};
    const PlanePoint q = Clothoid(back, R, c.ls2);
    azimuth = c.outAzimuth - s * (back * back) / (2.0 * R * c.ls2);
    return Along(c.hzPoint, u, -q.x, n, q.y);
  }
  // The clamp keeps the point on the arc when rounding, or a circular length slightly below 0,
  // would put it outside.
  const double m = std::clamp(l - c.ls1, 0.0, std::max(c.circular, 0.0));
  const double start = Azimuth(c.centre, c.hyPoint);
  // Around the centre the angle grows clockwise for a right turn and falls for a left one,
  // starting from the direction of HY.
  const double phi = start + s * m / R;
  azimuth = c.inAzimuth + s * (c.beta1 + m / R);
  return PlanePoint(c.centre.x + R * std::cos(phi), c.centre.y + R * std::sin(phi));
}

}  // namespace

CurveTable ComputeCurveTable(const JdTable& table) {
  CurveTable out;
  const std::vector<IntersectionPoint>& pts = table.points;
  // Replaces whatever was computed so far, so a refused table carries its message and no curves,
  // warnings or chainages.
  const auto refuse = [&out](std::string message) {
    CurveTable refused;
    refused.error = std::move(message);
    out = std::move(refused);
    return out;
  };
  // Two points are enough: the loop over the JDs then does not run and the road is one straight.
  if (pts.size() < 2) return refuse("交点表至少需要起点和终点两个点!");
  if (!std::isfinite(table.startChainage)) return refuse("起点桩号不是数字!");
  for (const IntersectionPoint& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.radius) ||
        !std::isfinite(p.ls1) || !std::isfinite(p.ls2))
      return refuse("交点" + Quoted(p) + "的数值不是有限的数字!");
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double d = PlanePoint(pts[i].x, pts[i].y).distanceTo(pts[i + 1].x, pts[i + 1].y);
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!(d >= EQUAL_POINTS))
      return refuse("交点" + Quoted(pts[i]) + "与" + Quoted(pts[i + 1]) + "的坐标相同!");
  }

  out.startChainage = table.startChainage;
  // These three values describe the point before. At the start point no curve has shortened the
  // road or used up any tangent, so both lengths begin at 0.
  double previousChainage = table.startChainage;  // of the point before
  double previousCorrection = 0.0;                // J of the point before
  double previousT2 = 0.0;
  out.curves.reserve(pts.size() - 2);
  for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
    const IntersectionPoint& jd = pts[i];
    const PlanePoint before(pts[i - 1].x, pts[i - 1].y);
    const PlanePoint at(jd.x, jd.y);
    const PlanePoint after(pts[i + 1].x, pts[i + 1].y);
    JdCurve c;
    c.index = i;
    c.inAzimuth = Azimuth(before, at);
    c.outAzimuth = Azimuth(at, after);
    c.deflection = Reduce(c.outAzimuth - c.inAzimuth);
    const double spacing = before.distanceTo(at);
    // The way over the JD is longer than the curve by J, so J comes off after the JD. With the
    // 42.920 m above, a JD at chainage 200 and the next one 300 m on, the second gets 457.080.
    c.jd = previousChainage + spacing - previousCorrection;
    if (jd.ls1 < 0 || jd.ls2 < 0) return refuse("交点" + Quoted(jd) + "的缓和曲线长不能为负!");
    if (std::fabs(c.deflection) < COLLINEAR_DEFLECTION) {
      // Exactly 0 makes the table print 右0°00′00.0″. The tangent lengths and the correction keep
      // their initial 0, so this point only passes the chainage on.
      c.deflection = 0.0;
      if (jd.radius != 0.0 || jd.ls1 != 0.0 || jd.ls2 != 0.0)
        out.warnings.push_back("交点" + Quoted(jd) + "的前后直线共线，不设曲线。");
    } else {
      // At half a turn the sine and tangent that ComputeCurve divides by vanish. This check and
      // the radius check must therefore come before it.
      if (std::fabs(c.deflection) >= PI) return refuse("交点" + Quoted(jd) + "的转角达到180°!");
      if (!(jd.radius > 0))
        return refuse("交点" + Quoted(jd) + "处路线转向，半径必须大于0!");
      std::string error;
      if (!ComputeCurve(jd, c, error)) return refuse(error);
    }
    // The tangents of neighbouring curves (or of a curve and the start point) share the
    // line between them.
    if (c.t1 + previousT2 > spacing + MEET_TOLERANCE) {
      const std::string apart = "(" + Metres(spacing) + "m)!";
      // The order of these cases picks the message: the start point has no tangent of its own, a
      // JD without a curve leaves T2 alone at fault, a previous T2 of 0 leaves T1, and otherwise
      // both curves are named.
      if (i == 1)
        return refuse("交点" + Quoted(jd) + "的切线长T1(" + Metres(c.t1) + "m)大于到起点" +
                      Quoted(pts[0]) + "的距离" + apart);
      if (!c.curve)
        return refuse("交点" + Quoted(pts[i - 1]) + "的切线长T2(" + Metres(previousT2) +
                      "m)大于到交点" + Quoted(jd) + "的距离" + apart);
      if (previousT2 == 0.0)
        return refuse("交点" + Quoted(jd) + "的切线长T1(" + Metres(c.t1) + "m)大于到交点" +
                      Quoted(pts[i - 1]) + "的距离" + apart);
      return refuse("交点" + Quoted(pts[i - 1]) + "与" + Quoted(jd) + "的曲线重叠：切线长T2+T1(" +
                    Metres(previousT2 + c.t1) + "m)大于交点间距" + apart);
    }
    if (c.curve) {
      c.zh = c.jd - c.t1;
      c.hy = c.zh + c.ls1;
      // QZ halves the whole curve, transitions included, so with unequal transitions it is not the
      // middle of the circular arc. CurvePointAt finds the right part for it.
      c.qz = c.zh + c.length * 0.5;
      // HZ follows from the curve's length and not from c.jd + c.t2, which would be J too far.
      c.hz = c.zh + c.length;
      c.yh = c.hz - c.ls2;
      double azimuth = 0.0;
      c.qzPoint = CurvePointAt(c, c.length * 0.5, azimuth);
    } else {
      // All main points fall on the JD itself, so code that reads them needs no special case.
      c.zh = c.hy = c.qz = c.yh = c.hz = c.jd;
      c.zhPoint = c.hyPoint = c.qzPoint = c.yhPoint = c.hzPoint = at;
    }
    const double values[] = {c.jd,       c.t1,      c.t2,      c.length,  c.external,
                             c.zhPoint.x, c.zhPoint.y, c.hzPoint.x, c.hzPoint.y, c.qzPoint.x,
                             c.qzPoint.y};
    // Finite input can still overflow in squares and products, so the results are checked before
    // the next point builds on them.
    for (double v : values)
      if (!std::isfinite(v)) return refuse("交点" + Quoted(jd) + "的曲线无法计算!");
    previousChainage = c.jd;
    previousCorrection = c.correction;
    previousT2 = c.t2;
    out.curves.push_back(c);
  }
  const std::size_t last = pts.size() - 1;
  const double toEnd =
      PlanePoint(pts[last - 1].x, pts[last - 1].y).distanceTo(pts[last].x, pts[last].y);
  // The end point has no tangent of its own, so the last T2 alone must fit, with the same
  // millimetre of tolerance.
  if (previousT2 > toEnd + MEET_TOLERANCE)
    return refuse("交点" + Quoted(pts[last - 1]) + "的切线长T2(" + Metres(previousT2) +
                  "m)大于到终点" + Quoted(pts[last]) + "的距离(" + Metres(toEnd) + "m)!");
  // The last correction comes off here just as it does between two JDs.
  out.endChainage = previousChainage + toEnd - previousCorrection;
  if (!std::isfinite(out.endChainage)) return refuse("终点桩号无法计算!");
  return out;
}

// Needs at least two points and a table that was not refused. The walk goes forward through the
// curves, remembering where the latest straight began, and stops at the first curve that starts
// beyond the chainage. Where two curves overlap within the tolerance, the earlier one answers.
PlanePoint RoadPointAt(const JdTable& table, const CurveTable& curves, double chainage,
                       double* azimuth) {
  const std::vector<IntersectionPoint>& pts = table.points;
  double az = 0.0;
  PlanePoint result;
  // The straight that ends at the next curve's ZH (or the end point) and its start.
  PlanePoint from(pts.front().x, pts.front().y);
  double fromChainage = curves.startChainage;
  double fromAzimuth = Azimuth(from, PlanePoint(pts[1].x, pts[1].y));
  for (const JdCurve& c : curves.curves) {
    // A JD without a curve still starts a new straight, because its two tangents may differ by a
    // deflection below the collinear limit.
    if (!c.curve) {
      if (chainage < c.jd) break;
      from = PlanePoint(pts[c.index].x, pts[c.index].y);
      fromChainage = c.jd;
      fromAzimuth = c.outAzimuth;
      continue;
    }
    if (chainage < c.zh) break;
    if (chainage <= c.hz) {
      result = CurvePointAt(c, chainage - c.zh, az);
      if (azimuth) *azimuth = az;
      return result;
    }
    from = c.hzPoint;
    fromChainage = c.hz;
    fromAzimuth = c.outAzimuth;
  }
  // On a straight: along its tangent from its start.
  const double l = std::clamp(chainage, curves.startChainage, curves.endChainage) - fromChainage;
  const Vector u = Direction(fromAzimuth);
  // The sideways distance is 0, so passing u again as the normal has no effect.
  result = Along(from, u, l, u, 0.0);
  if (azimuth) *azimuth = fromAzimuth;
  return result;
}

namespace {

// One element of the road before it becomes a record.
struct Element {
  // Also compared as text further down to recognise transitions.
  const char* type;        // 直线, 圆曲线, 缓和曲线
  double chainage;
  PlanePoint point;
  std::string radius;      // as the record writes it
  std::string endRadius;   // magnitude at its end: "∞" or the radius text
  PlanePoint endPoint;     // for a transition: its end
  // Restores the sign that endRadius lacks when a record is written for the element's end.
  double turn;             // +1 right, -1 left
};

std::string RadiusText(double radius) { return FormatFixed(radius, RECORD_DECIMALS); }

// Lets "-∞" match "∞" and "-100.000" match "100.000", so the direction of the turn does not count
// as a change of radius.
std::string Magnitude(const std::string& radius) {
  if (!radius.empty() && radius[0] == '-') return radius.substr(1);
  return radius;
}

// Works on the infinity sign as well as on numbers: a left turn gives "-∞".
std::string Signed(const std::string& magnitude, double turn) {
  return turn < 0 ? "-" + magnitude : magnitude;
}

}  // namespace

// Works in passes that depend on their order: list the elements, make their chainages rise, drop
// those of no written length, then compose the records with joints where a radius would not
// connect. The end point comes last.
std::vector<std::string> CurveControlRecords(const JdTable& table, const CurveTable& curves,
                                             std::string& error) {
  const std::vector<IntersectionPoint>& pts = table.points;
  std::vector<Element> elements;
  elements.reserve(curves.curves.size() * 4 + 1);
  const std::string inf = "∞";
  elements.push_back({"直线", curves.startChainage, PlanePoint(pts.front().x, pts.front().y), inf,
                      inf, {}, 1.0});
  for (const JdCurve& c : curves.curves) {
    if (!c.curve) {
      elements.push_back({"直线", c.jd, PlanePoint(pts[c.index].x, pts[c.index].y), inf, inf, {},
                          1.0});
      continue;
    }
    const double s = c.deflection < 0 ? -1.0 : 1.0;
    const std::string r = RadiusText(c.radius);
    // A transition from the straight starts with infinite radius, signed by the turn, and ends in
    // R; the one after the arc does the reverse.
    if (c.ls1 > 0) elements.push_back({"缓和曲线", c.zh, c.zhPoint, Signed(inf, s), r, c.hyPoint, s});
    elements.push_back({"圆曲线", c.hy, c.hyPoint, Signed(r, s), r, {}, s});
    // QZ begins the second half of a long enough circular curve, so that it is staked as a
    // change point.
    if (c.qz - c.hy >= QZ_SPLIT_LENGTH && c.yh - c.qz >= QZ_SPLIT_LENGTH)
      elements.push_back({"圆曲线", c.qz, c.qzPoint, Signed(r, s), r, {}, s});
    if (c.ls2 > 0) elements.push_back({"缓和曲线", c.yh, c.yhPoint, Signed(r, s), inf, c.hzPoint, s});
    // Added even if the next curve begins right here; the length filter then removes it.
    elements.push_back({"直线", c.hz, c.hzPoint, inf, inf, {}, 1.0});
  }
  // Curves may meet with an overlap of up to a millimetre (and a circular curve fall short by
  // half of one): the records keep the chainage order.
  for (std::size_t j = 1; j < elements.size(); ++j)
    elements[j].chainage = std::max(elements[j].chainage, elements[j - 1].chainage);
  // The end may not precede the last element, which the tolerance at the last T2 would otherwise
  // allow.
  const std::string endText =
      FormatFixed(std::max(curves.endChainage, elements.back().chainage), RECORD_DECIMALS);
  // The index one past the last element means the end point, so each element's length can be
  // judged against its successor.
  const auto chainageText = [&](std::size_t j) {
    return j < elements.size() ? FormatFixed(elements[j].chainage, RECORD_DECIMALS) : endText;
  };

  // Elements whose length rounds to nothing are left out.
  std::vector<std::size_t> kept;
  kept.reserve(elements.size());
  // The written texts decide: elements at 100.0001 and 100.0004 both read 100.000, so the first is
  // dropped and the second stands at that chainage.
  for (std::size_t j = 0; j < elements.size(); ++j)
    if (chainageText(j) != chainageText(j + 1)) kept.push_back(j);

  std::vector<std::string> records;
  records.reserve(kept.size() + kept.size() / 4 + 1);
  const auto add = [&](const std::string& chainage, const char* type, const std::string& radius,
                       PlanePoint p) {
    const std::string x = FormatFixed(p.x, RECORD_DECIMALS);
    const std::string y = FormatFixed(p.y, RECORD_DECIMALS);
    // Checked before composing, so a number too wide for its field ends the run with an error that
    // quotes it.
    for (const std::string* text : {&chainage, &radius, &x, &y})
      if (text->size() > CHAINAGE_WIDTH) {
        error = "数值“" + *text + "”超出控制数据字段的宽度(12)!";
        return false;
      }
    records.push_back(ControlRecord::compose(chainage, type, radius, x, y));
    return true;
  };
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const Element& e = elements[kept[k]];
    // A failed record discards the whole list, since a road with a gap in it would be of no use to
    // the caller.
    if (!add(chainageText(kept[k]), e.type, e.radius, e.point)) return {};
    if (std::string_view(e.type) != "缓和曲线") continue;
    // The next record must begin with the radius this transition ends in.
    const std::string nextRadius =
        k + 1 < kept.size() ? Magnitude(elements[kept[k + 1]].radius) : e.endRadius;
    // Mostly the radii agree. They differ when the element between was dropped: with no second
    // transition and an arc of no written length, a transition ending in 100.000 would be followed
    // by a straight.
    if (nextRadius == e.endRadius) continue;
    // The joint shares its chainage with the next record and so has zero length. It is a straight
    // if the transition ends in infinity, otherwise an arc of the turn's sign.
    const std::string joint = k + 1 < kept.size() ? chainageText(kept[k + 1]) : endText;
    const bool straight = e.endRadius == inf;
    if (!add(joint, straight ? "直线" : "圆曲线", straight ? inf : Signed(e.endRadius, e.turn),
             e.endPoint))
      return {};
  }
  // The end point carries the radius the road ends in.
  const Element& last = elements[kept.empty() ? 0 : kept.back()];
  // A road that ends on a left-hand arc of 100 m closes with "-100.000". If every element was
  // dropped, the opening straight supplies the radius.
  std::string endRadius = last.endRadius == inf ? inf : Signed(last.endRadius, last.turn);
  if (!add(endText, "终点", endRadius, PlanePoint(pts.back().x, pts.back().y))) return {};
  return records;
}

std::vector<std::string> JdControlRecords(const JdTable& table, CurveTable& result) {
  result = ComputeCurveTable(table);
  // Records are composed only from a table that was not refused, because CurveControlRecords reads
  // the first and last point unconditionally.
  if (!result.error.empty()) return {};
  std::string error;
  std::vector<std::string> records = CurveControlRecords(table, result, error);
  if (!error.empty()) result.error = error;
  return records;
}

std::string DeflectionText(double radians) {
  const double seconds = std::fabs(radians) * SECONDS_PER_RADIAN;
  // Rounding to whole tenths before splitting makes the carry right: 59.96″ becomes 600 tenths,
  // which is one full minute and not 60.0″. For 0.5 radians the 1031324 tenths split into 28°, 38′
  // and 52.4″.
  long long tenths = std::llround(seconds * 10.0);
  const long long degrees = tenths / 36000;
  tenths -= degrees * 36000;
  const long long minutes = tenths / 600;
  tenths -= minutes * 600;
  std::string text = radians < 0 ? "左" : "右";
  text += FormatInt(degrees) + "°";
  const std::string m = FormatInt(minutes);
  text += (m.size() < 2 ? "0" + m : m) + "′";
  const std::string sec = FormatFixed(static_cast<double>(tenths) / 10.0, 1);
  // Four characters are two digits, the point and the tenth, so 5.0 becomes 05.0.
  text += (sec.size() < 4 ? "0" + sec : sec) + "″";
  return text;
}

namespace {

constexpr std::size_t NAME_W = 10, STATION_W = 14, DEFLECTION_W = 18, NUMBER_W = 10;

// Equations take precedence when there are any; an empty set counts as none and falls back to the
// table's own prefix.
std::string Station(const JdTable& table, const StationEquations* equations, double chainage) {
  if (equations && !equations->empty()) return equations->format(chainage, TABLE_DECIMALS);
  return FormatStation(chainage, TABLE_DECIMALS, table.stationPrefix);
}

std::string PointRow(const char* name, const std::string& station, PlanePoint p) {
  // The blank deflection column puts X and Y under those of the start and end rows.
  return PadRight(std::string("  ") + name, NAME_W) + PadRight(station, STATION_W) +
         PadRight("", DEFLECTION_W) + "X=" + Metres(p.x) + "  Y=" + Metres(p.y);
}

}  // namespace

std::string CurveTableHeader() {
  std::string h = PadRight("交点", NAME_W) + PadRight("交点桩号", STATION_W) +
                  PadRight("转角", DEFLECTION_W);
  for (const char* head : {"R", "Ls1", "Ls2", "T1", "T2", "L", "E"})
    h += PadRight(head, NUMBER_W);
  return h + "J";
}

// Rows come in road order, and the curves must belong to this table, since each one looks up its
// name through its index.
std::vector<std::string> CurveTableRows(const JdTable& table, const CurveTable& curves,
                                        const StationEquations* equations) {
  std::vector<std::string> rows;
  const std::vector<IntersectionPoint>& pts = table.points;
  if (pts.size() < 2) return rows;
  // At most six rows for a JD, its own and five main points, plus the two end rows.
  rows.reserve(curves.curves.size() * 6 + 2);
  const auto endRow = [&](const IntersectionPoint& p, const char* what, double chainage) {
    rows.push_back(PadRight(p.name, NAME_W) + PadRight(Station(table, equations, chainage), STATION_W) +
                   PadRight(what, DEFLECTION_W) + "X=" + Metres(p.x) + "  Y=" + Metres(p.y));
  };
  endRow(pts.front(), "起点", curves.startChainage);
  for (const JdCurve& c : curves.curves) {
    const IntersectionPoint& jd = pts[c.index];
    std::string row = PadRight(jd.name, NAME_W) + PadRight(Station(table, equations, c.jd), STATION_W) +
                      PadRight(DeflectionText(c.deflection), DEFLECTION_W);
    if (c.curve) {
      for (double v : {c.radius, c.ls1, c.ls2, c.t1, c.t2, c.length, c.external})
        row += PadRight(Metres(v), NUMBER_W);
      row += Metres(c.correction);
    } else {
      row += "不设曲线";
    }
    rows.push_back(std::string(TrimRight(row)));
    if (!c.curve) continue;
    // One transition is enough for the five-point names. The side without one then shows two rows
    // at the same place, such as ZH and HY when ls1 is 0.
    const bool spirals = c.ls1 > 0 || c.ls2 > 0;
    rows.push_back(PointRow(spirals ? "ZH" : "ZY", Station(table, equations, c.zh), c.zhPoint));
    if (spirals) rows.push_back(PointRow("HY", Station(table, equations, c.hy), c.hyPoint));
    rows.push_back(PointRow("QZ", Station(table, equations, c.qz), c.qzPoint));
    if (spirals) rows.push_back(PointRow("YH", Station(table, equations, c.yh), c.yhPoint));
    rows.push_back(PointRow(spirals ? "HZ" : "YZ", Station(table, equations, c.hz), c.hzPoint));
  }
  endRow(pts.back(), "终点", curves.endChainage);
  return rows;
}

std::string CurveTableExport(const JdTable& table, const CurveTable& curves,
                             const std::string& name, const StationEquations* equations) {
  const char* const end = "\r\n";
  std::string text = std::string("直线、曲线及转角表") + end;
  // An empty name leaves its line out, so the heads directly follow the title.
  if (!name.empty()) text += name + end;
  text += CurveTableHeader() + end;
  for (const std::string& row : CurveTableRows(table, curves, equations)) text += row + end;
  return text;
}

// Chainages here are plain lengths along the road, without station equations, and every line fills
// the 28 columns of the header.
std::string CurveTableCsv(const JdTable& table, const CurveTable& curves) {
  std::string csv =
      "name,X,Y,deflection,R,Ls1,Ls2,T1,T2,L,E,J,JD,ZH,HY,QZ,YH,HZ,ZH_X,ZH_Y,HY_X,HY_Y,QZ_X,"
      "QZ_Y,YH_X,YH_Y,HZ_X,HZ_Y\n";
  const std::vector<IntersectionPoint>& pts = table.points;
  if (pts.size() < 2) return csv;
  const auto m = [](double v) { return FormatFixed(v, CSV_DECIMALS); };
  const auto endLine = [&](const IntersectionPoint& p, double chainage) {
    // The run of commas leaves deflection to J empty, so that the chainage lands in the JD column;
    // the rest pads the line to its full width.
    csv += p.name + "," + m(p.x) + "," + m(p.y) + ",,,,,,,,,," + m(chainage) +
           ",,,,,,,,,,,,,,,\n";
  };
  endLine(pts.front(), curves.startChainage);
  for (const JdCurve& c : curves.curves) {
    const IntersectionPoint& jd = pts[c.index];
    // The deflection is a signed number in degrees, negative to the left, unlike the text form in
    // the printed table.
    csv += jd.name + "," + m(jd.x) + "," + m(jd.y) + "," +
           FormatFixed(c.deflection * (180.0 / PI), CSV_DEFLECTION_DECIMALS);
    if (!c.curve) {
      csv += ",,,,,,,,," + m(c.jd) + ",,,,,,,,,,,,,,,\n";
      continue;
    }
    // The order of these values, and of the points after them, must follow the header: a new
    // column has to be added in both, and in the padding of the shorter lines.
    for (double v : {c.radius, c.ls1, c.ls2, c.t1, c.t2, c.length, c.external, c.correction, c.jd,
                     c.zh, c.hy, c.qz, c.yh, c.hz})
      csv += "," + m(v);
    for (PlanePoint p : {c.zhPoint, c.hyPoint, c.qzPoint, c.yhPoint, c.hzPoint})
      csv += "," + m(p.x) + "," + m(p.y);
    csv += "\n";
  }
  endLine(pts.back(), curves.endChainage);
  return csv;
}

}  // namespace kelvane
