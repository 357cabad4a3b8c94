#pragma once
// A curve as a designer lays it out: straight, entering transition, circular arc, leaving
// transition, straight, with its change points computed from the clothoid and rounded to the
// millimetre. The texts are written as GBK bytes, so the header serves logic and Qt code.

#include <cmath>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/PlanePoint.hpp"
#include "geometry/Transition.hpp"
#include "text/NumberText.hpp"

namespace kelvane::testing {

inline const char* const GBK_STRAIGHT = "\xd6\xb1\xcf\xdf";                    // 直线
inline const char* const GBK_CIRCULAR = "\xd4\xb2\xc7\xfa\xcf\xdf";            // 圆曲线
inline const char* const GBK_TRANSITION = "\xbb\xba\xba\xcd\xc7\xfa\xcf\xdf";  // 缓和曲线
inline const char* const GBK_END = "\xd6\xd5\xb5\xe3";                         // 终点
inline const char* const GBK_INFINITY = "\xa1\xde";                            // ∞
inline const char* const GBK_MINUS_INFINITY = "-\xa1\xde";                     // -∞

struct DesignCurve {
  PlanePoint start{3000000.0, 500000.0};
  double azimuth = 0.5;  ///< of the first straight, radians
  double startChainage = 0.0;
  double before = 200.0;      ///< length of the first straight
  double transition = 100.0;  ///< length of each transition
  double radius = 500.0;
  double arc = 300.0;    ///< length of the circular arc
  double after = 200.0;  ///< length of the last straight
  int turn = +1;         ///< +1 right, -1 left
};

struct DesignPoint {
  double chainage;
  PlanePoint point;  ///< exact, before rounding
};

/// The six change points: start, TS, SC, CS, ST, end.
inline std::vector<DesignPoint> DesignPoints(const DesignCurve& c) {
  auto along = [](PlanePoint p, double az, double forward, double right) {
    return PlanePoint(p.x + forward * std::cos(az) - right * std::sin(az),
                      p.y + forward * std::sin(az) + right * std::cos(az));
  };
  const double s = c.turn;
  const PlanePoint local = TransitionLocalPoint(c.transition, c.radius, c.transition);
  const double spiral = c.transition / (2 * c.radius);
  double k = c.startChainage;
  std::vector<DesignPoint> points{{k, c.start}};
  const PlanePoint ts = along(c.start, c.azimuth, c.before, 0);
  points.push_back({k += c.before, ts});
  const PlanePoint sc = along(ts, c.azimuth, local.x, s * local.y);
  points.push_back({k += c.transition, sc});
  const double azSc = c.azimuth + s * spiral;
  const double angle = c.arc / c.radius;
  const double chord = 2 * c.radius * std::sin(angle / 2);
  const PlanePoint cs = along(sc, azSc + s * angle / 2, chord, 0);
  points.push_back({k += c.arc, cs});
  const double azSt = azSc + s * angle + s * spiral;
  const PlanePoint st = along(cs, azSt, local.x, -s * local.y);
  points.push_back({k += c.transition, st});
  points.push_back({k += c.after, along(st, azSt, c.after, 0)});
  return points;
}

/// The control records of the curve (GBK), coordinates to the millimetre.
inline std::vector<std::string> DesignRecords(const DesignCurve& c) {
  const std::vector<DesignPoint> p = DesignPoints(c);
  const std::string r = FormatFixed(c.turn * c.radius, 3);
  const char* inf = c.turn > 0 ? GBK_INFINITY : GBK_MINUS_INFINITY;
  const char* types[] = {GBK_STRAIGHT,   GBK_TRANSITION, GBK_CIRCULAR,
                         GBK_TRANSITION, GBK_STRAIGHT,   GBK_END};
  const std::string radii[] = {GBK_INFINITY, inf, r, r, GBK_INFINITY, GBK_INFINITY};
  std::vector<std::string> records;
  for (std::size_t i = 0; i < p.size(); ++i)
    records.push_back(ControlRecord::compose(FormatFixed(p[i].chainage, 3), types[i], radii[i],
                                             FormatFixed(p[i].point.x, 3),
                                             FormatFixed(p[i].point.y, 3)));
  return records;
}

/// `count` copies of `curve` in a row, turning right and left in turn, each starting on the end
/// point of the one before.
inline std::vector<std::string> CurvesInARow(DesignCurve curve, int count) {
  std::vector<std::string> records;
  records.reserve(5 * static_cast<std::size_t>(count) + 1);
  std::string end;
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> c = DesignRecords(curve);
    end = c.back();  // 终点
    c.pop_back();    // the next curve starts on this one's end point
    records.insert(records.end(), c.begin(), c.end());
    const std::vector<DesignPoint> p = DesignPoints(curve);
    curve.azimuth += curve.turn * (curve.transition / curve.radius + curve.arc / curve.radius);
    curve.turn = -curve.turn;
    curve.start = p.back().point;
    curve.startChainage = p.back().chainage;
  }
  records.push_back(end);
  return records;
}

}  // namespace kelvane::testing
