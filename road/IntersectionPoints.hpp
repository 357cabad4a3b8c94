#pragma once
// The road from its intersection points (交点, JD): for each JD the deflection, the curve
// elements of a circular curve with a transition on either side, the chainages and points of
// the main points, and the control records that follow from them.

#include <string>
#include <vector>

#include "geometry/PlanePoint.hpp"

namespace kelvane {

class StationEquations;

/// One line of a JD table: the start point, a JD, or the end point.
struct IntersectionPoint {
  std::string name;  ///< GBK
  double x = 0.0;    ///< northing, metres
  double y = 0.0;    ///< easting, metres
  double radius = 0.0;  ///< metres; 0 when none is given (always at the start and end point)
  double ls1 = 0.0;     ///< length of the transition before the circular curve, metres
  double ls2 = 0.0;     ///< length of the transition after it, metres
};

/// A JD table: the start point first, the end point last, the JDs between.
struct JdTable {
  double startChainage = 0.0;     ///< chainage of the start point, metres
  std::string stationPrefix = "K";  ///< letters of the station notation the table writes
  std::vector<IntersectionPoint> points;
};

/// The curve elements and main points of one JD (a point between the start and the end).
struct JdCurve {
  std::size_t index = 0;    ///< the JD's place in JdTable::points
  double deflection = 0.0;  ///< alpha, radians, right positive
  bool curve = false;       ///< false for a JD on a straight line: no curve, every length 0
  double radius = 0.0, ls1 = 0.0, ls2 = 0.0;
  double beta1 = 0.0, beta2 = 0.0;  ///< tangent angles of the transitions, radians
  double p1 = 0.0, p2 = 0.0;        ///< shifts of the circle by the transitions, metres
  double q1 = 0.0, q2 = 0.0;        ///< tangent offsets of the transitions, metres
  double t1 = 0.0, t2 = 0.0;        ///< tangent lengths before and after the JD, metres
  double length = 0.0;              ///< L, the curve's whole length, metres
  double circular = 0.0;            ///< length of the circular curve alone, metres
  double external = 0.0;            ///< E, from the JD to the curve, metres
  double correction = 0.0;          ///< J = T1 + T2 - L, metres
  double jd = 0.0;                  ///< chainage of the JD, metres
  /// Chainages of ZH, HY, QZ, YH, HZ (ZY, QZ, YZ without transitions: HY = ZH, YH = HZ).
  double zh = 0.0, hy = 0.0, qz = 0.0, yh = 0.0, hz = 0.0;
  PlanePoint zhPoint, hyPoint, qzPoint, yhPoint, hzPoint;
  PlanePoint centre;            ///< centre of the shifted circle
  double inAzimuth = 0.0;       ///< azimuth of the tangent before the JD, radians
  double outAzimuth = 0.0;      ///< azimuth of the tangent after the JD, radians
};

/// The computed table. Refused when `error` is not empty (and nothing else is then set).
struct CurveTable {
  std::vector<JdCurve> curves;  ///< one for each JD, in order
  double startChainage = 0.0;
  double endChainage = 0.0;
  std::vector<std::string> warnings;  ///< GBK
  std::string error;                  ///< GBK, names the JDs at fault
};

/// Computes every JD's curve from the exact clothoid (p and q from the Fresnel integrals).
/// Refused: fewer than two points, equal consecutive points, a radius not above 0 where the
/// line turns, a deflection of half a turn, negative transition lengths, transitions longer
/// than the deflection allows, tangents that overlap (by more than 1 mm) between two JDs or
/// before the start or after the end point. A JD between collinear tangents carries no curve
/// (with a warning when it has a radius).
CurveTable ComputeCurveTable(const JdTable& table);

/// The point and forward azimuth at `chainage` on the road of a computed table (clamped to
/// its ends), from the exact geometry.
PlanePoint RoadPointAt(const JdTable& table, const CurveTable& curves, double chainage,
                       double* azimuth = nullptr);

/// The control records of the road: 直线 from the start and from every HZ/YZ, 缓和曲线 from
/// ZH ("∞" or "-∞" by the turn) and from YH (±R), 圆曲线 from HY/ZY and from a QZ with 20 m
/// of circular curve on either side (±R, negative to the left), 终点 at the end; numbers with
/// "%.3lf". An element whose length rounds to nothing is
/// left out; where a transition would then end on a record of another radius, a zero-length
/// record at its end carries its end radius. Empty, with `error` set, when a number is too
/// wide for its field.
std::vector<std::string> CurveControlRecords(const JdTable& table, const CurveTable& curves,
                                             std::string& error);

/// The table computed and turned into control records, as 生成控制数据 and import-jd make
/// them; `result` holds the curves, warnings and the error (when refused, no records).
std::vector<std::string> JdControlRecords(const JdTable& table, CurveTable& result);

/// The deflection as the curve table shows it: "右" or "左", then degrees, minutes and
/// seconds with a tenth, as "右23°50′00.0″".
std::string DeflectionText(double radians);

/// Columns of the curve table's rows and their heads, GBK: one row of elements per JD (name,
/// 交点桩号, 转角, R, Ls1, Ls2, T1, T2, L, E, J), then a row per main point (its name, station,
/// X, Y); the start and end point have one row with their station and point. With station
/// equations (not empty) the chainages are lengths along the road written as their stations,
/// "#N" where a station repeats and "B=A" on an equation; otherwise in the table's prefix.
std::string CurveTableHeader();
std::vector<std::string> CurveTableRows(const JdTable& table, const CurveTable& curves,
                                        const StationEquations* equations = nullptr);

/// The exported 直线、曲线及转角表: title, the table's name (GBK), the heads and the rows, each
/// line with CR LF. Stations as CurveTableRows writes them.
std::string CurveTableExport(const JdTable& table, const CurveTable& curves,
                             const std::string& name,
                             const StationEquations* equations = nullptr);

/// The command line's CSV of the table (GBK), LF line ends, header first.
std::string CurveTableCsv(const JdTable& table, const CurveTable& curves);

}  // namespace kelvane
