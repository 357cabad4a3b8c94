#include "stakes/AlignmentCheck.hpp"

#include <algorithm>
#include <cmath>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {

const char* const FINDING_HEADS = "行号  里程        问题      数值        容许值";
const char* const NO_FINDING_TEXT = "未发现问题";

namespace {

constexpr double SECONDS_PER_RADIAN = 180.0 / PI * 3600.0;  ///< arc seconds in a radian
constexpr int GAP_DECIMALS = 4;                             ///< metres shown
constexpr int KINK_DECIMALS = 1;                            ///< arc seconds shown
constexpr std::size_t ROW_WIDTH = 6;
constexpr std::size_t CHAINAGE_COLUMN_WIDTH = 12;
constexpr std::size_t KIND_WIDTH = 10;
constexpr std::size_t VALUE_WIDTH = 12;
/// Metres by which rounding both coordinates of a point to the millimetre may move it
/// (half a millimetre each way, on the diagonal).
constexpr double POINT_ROUNDING = 0.0007;

bool IsInfinity(const std::string& radius) {
  return radius == "∞" || radius == "-∞";
}

bool IsFiniteNumber(const std::string& text) {
  double value = 0.0;
  return ParseDouble(text, value) && std::isfinite(value);
}

enum class Type { Straight, Circular, Transition, End, Other };

Type TypeOf(const std::string& lineType) {
  if (lineType == "直线") return Type::Straight;
  if (lineType == "圆曲线") return Type::Circular;
  if (lineType == "缓和曲线") return Type::Transition;
  if (lineType == "终点") return Type::End;
  return Type::Other;
}

// One record as the check sees it.
struct Row {
  ControlRecord::Fields fields;
  Type type = Type::Other;
  bool radiusNumber = false;  // "∞", "-∞" or one finite number
  bool blocked = false;       // carries a finding that keeps its elements from being measured
};

// Where an element begins and ends as the stake computation places it.
struct Placed {
  double miss;          // the larger distance from an end point, metres; NaN if not computable
  double startAzimuth;  // radians
  double endAzimuth;
  double length;  // metres of chainage
};

// Radians by which the rounding of an element's two end points may turn it.
double RoundingTurn(const Placed& element) {
  return element.length > 0 ? POINT_ROUNDING / element.length : 0.0;
}

Placed Place(const Row& first, const Row& second) {
  const double k1 = ScanDouble(first.fields.chainage);
  const LineTypeReading type = ReadLineType(first.fields.lineType);
  const RadiusReading r1 = ReadTurningRadius(first.fields.radius);
  const PlanePoint p1(ScanDouble(first.fields.x), ScanDouble(first.fields.y));
  const double k2 = ScanDouble(second.fields.chainage);
  const double r2 = ReadRadiusMagnitude(second.fields.radius);
  const PlanePoint p2(ScanDouble(second.fields.x), ScanDouble(second.fields.y));
  const double theta = PI * 0.5;
  const StakePosition start =
      EvaluateSegment(type.code, r1.turnSign, k1, p1, r1.radius, k2, p2, r2, k1, 0.0, theta);
  const StakePosition end =
      EvaluateSegment(type.code, r1.turnSign, k1, p1, r1.radius, k2, p2, r2, k2, 0.0, theta);
  const double startMiss = std::hypot(start.x - p1.x, start.y - p1.y);
  const double endMiss = std::hypot(end.x - p2.x, end.y - p2.y);
  double miss = std::max(startMiss, endMiss);
  if (!std::isfinite(startMiss) || !std::isfinite(endMiss) || !std::isfinite(start.azimuth) ||
      !std::isfinite(end.azimuth))
    miss = std::nan("");
  return {miss, start.azimuth, end.azimuth, k2 - k1};
}

// The difference reduced to [-pi, pi].
double ReduceHalfTurn(double angle) {
  const double full = PI + PI;
  return angle - full * std::round(angle / full);
}

std::string NumberMessage(const Row& row) {
  std::string fields;
  const auto add = [&fields](const char* name) {
    if (!fields.empty()) fields += "、";
    fields += name;
  };
  if (!IsFiniteNumber(row.fields.chainage)) add("里程");
  if (!row.radiusNumber) add("半径");
  if (!IsFiniteNumber(row.fields.x)) add("X");
  if (!IsFiniteNumber(row.fields.y)) add("Y");
  return fields + "不是数字";
}

}  // namespace

std::vector<Finding> CheckAlignment(const std::vector<std::string>& records,
                                    const CheckTolerances& tolerances) {
  std::vector<Finding> findings;
  const std::size_t n = records.size();
  std::vector<Row> rows(n);
  const auto add = [&](int row, FindingKind kind, std::string message,
                       std::optional<double> value = {}, std::optional<double> tolerance = {}) {
    findings.push_back({row, rows[static_cast<std::size_t>(row - 1)].fields.chainage, kind, value,
                        tolerance, std::move(message)});
  };

  // The records one by one.
  for (std::size_t i = 0; i < n; ++i) {
    Row& r = rows[i];
    const int row = static_cast<int>(i) + 1;
    r.fields = ControlRecord::split(records[i]);
    r.type = TypeOf(r.fields.lineType);
    r.radiusNumber = IsInfinity(r.fields.radius) || IsFiniteNumber(r.fields.radius);
    if (!IsFiniteNumber(r.fields.chainage) || !r.radiusNumber || !IsFiniteNumber(r.fields.x) ||
        !IsFiniteNumber(r.fields.y)) {
      add(row, FindingKind::Number, NumberMessage(r));
      r.blocked = true;
    }
    if (r.type == Type::Other) {
      add(row, FindingKind::LineType, "线型不是直线、圆曲线、缓和曲线或终点");
      r.blocked = true;
    }
    if (r.radiusNumber) {
      const bool infinite = IsInfinity(r.fields.radius);
      if (r.type == Type::Straight && !infinite) {
        add(row, FindingKind::Radius, "直线的半径应为∞");
        r.blocked = true;
      } else if (r.type == Type::Circular && infinite) {
        add(row, FindingKind::Radius, "圆曲线的半径不能为∞");
        r.blocked = true;
      } else if (r.type == Type::Circular && ScanDouble(r.fields.radius) == 0.0) {
        add(row, FindingKind::Radius, "圆曲线的半径不能为0");
        r.blocked = true;
      }
    }
  }

  // The records in chainage order.
  const ChainageTable order = BuildChainageTable(records);
  const auto at = [&](std::size_t k) -> Row& {
    return rows[static_cast<std::size_t>(order[k].row - 1)];
  };
  // Joints held by a zero-length element: the element at k - 1 begins and ends at chainage
  // k, between two elements of length, and its two records stand at one point. It is no
  // duplicate; the elements on either side meet there and their kink is measured.
  const auto isElement = [](const Row& r) {
    return !r.blocked &&
           (r.type == Type::Straight || r.type == Type::Circular || r.type == Type::Transition);
  };
  std::vector<bool> zeroJoint(n, false);
  for (std::size_t k = 2; k + 1 < n; ++k) {
    const Row& a = at(k - 1);
    const Row& b = at(k);
    if (order[k].chainage != order[k - 1].chainage ||
        !(order[k - 2].chainage < order[k - 1].chainage) ||
        !(order[k].chainage < order[k + 1].chainage) || !isElement(a) || !isElement(b) ||
        !isElement(at(k - 2)))
      continue;
    const double apart = std::hypot(ScanDouble(a.fields.x) - ScanDouble(b.fields.x),
                                    ScanDouble(a.fields.y) - ScanDouble(b.fields.y));
    zeroJoint[k] = apart <= tolerances.gap;
  }

  for (std::size_t k = 0; k < n; ++k) {
    const int row = order[k].row;
    Row& r = at(k);
    if (r.type == Type::Transition && k + 1 < n && r.radiusNumber && at(k + 1).radiusNumber &&
        ReadTurningRadius(r.fields.radius).radius == ReadRadiusMagnitude(at(k + 1).fields.radius)) {
      add(row, FindingKind::EqualRadii, "缓和曲线两端半径相等");
      r.blocked = true;
    }
    if (r.type == Type::End && order[k].chainage < order[n - 1].chainage) {
      add(row, FindingKind::EndPoint, "终点之后还有记录");
      r.blocked = true;
    }
    if (k == n - 1 && r.type != Type::End) add(row, FindingKind::EndPoint, "最后一条记录不是终点");
    if (k > 0 && order[k].chainage == order[k - 1].chainage && !zeroJoint[k]) {
      add(row, FindingKind::Duplicate, "里程与上一条记录相同");
      r.blocked = true;
    }
  }

  // The elements between neighbours in chainage order, and the joints between them.
  bool joined = false;  // the element before was measured and computable
  Placed previous{};
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (zeroJoint[k + 1]) continue;  // the joint's own element has no length to measure
    const Row& first = at(k);
    const Row& second = at(k + 1);
    const bool measured = !first.blocked && !second.blocked &&
                          (first.type == Type::Straight || first.type == Type::Circular ||
                           first.type == Type::Transition);
    if (!measured) {
      joined = false;
      continue;
    }
    const Placed placed = Place(first, second);
    const int row = order[k].row;
    if (std::isnan(placed.miss)) {
      add(row, FindingKind::Gap, "线元无法计算");
      joined = false;
      continue;
    }
    if (placed.miss > tolerances.gap)
      add(row, FindingKind::Gap, "线元端点偏离控制点", placed.miss, tolerances.gap);
    if (joined) {
      const double kink =
          ReduceHalfTurn(placed.startAzimuth - previous.endAzimuth) * SECONDS_PER_RADIAN;
      // Points written to the millimetre turn short elements visibly; what that rounding
      // explains is no kink.
      const double tolerance =
          tolerances.kink + (RoundingTurn(previous) + RoundingTurn(placed)) * SECONDS_PER_RADIAN;
      if (std::fabs(kink) > tolerance)
        add(row, FindingKind::Kink, "前后线元方位角不连续", kink, tolerance);
    }
    previous = placed;
    joined = true;
  }

  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.row != b.row ? a.row < b.row : a.kind < b.kind;
  });
  return findings;
}

const char* FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Number: return "number";
    case FindingKind::LineType: return "line-type";
    case FindingKind::Radius: return "radius";
    case FindingKind::EqualRadii: return "equal-radii";
    case FindingKind::EndPoint: return "end-point";
    case FindingKind::Duplicate: return "duplicate";
    case FindingKind::Gap: return "gap";
    case FindingKind::Kink: return "kink";
    case FindingKind::Equation: return "equation";
  }
  return "";
}

const char* FindingKindText(FindingKind kind) {
  switch (kind) {
    case FindingKind::Number: return "数字错误";
    case FindingKind::LineType: return "线型错误";
    case FindingKind::Radius: return "半径错误";
    case FindingKind::EqualRadii: return "半径相等";
    case FindingKind::EndPoint: return "终点错误";
    case FindingKind::Duplicate: return "里程重复";
    case FindingKind::Gap: return "端点偏离";
    case FindingKind::Kink: return "方位折角";
    case FindingKind::Equation: return "断链不符";
  }
  return "";
}

std::string FindingValueText(FindingKind kind, std::optional<double> value) {
  if (!value) return {};
  if (kind == FindingKind::Kink) return FormatFixed(*value, KINK_DECIMALS) + "″";
  return FormatFixed(*value, GAP_DECIMALS) + "m";
}

std::string FindingLine(const Finding& finding) {
  const std::string line = PadRight(FormatInt(finding.row), ROW_WIDTH) +
                           PadRight(finding.chainage, CHAINAGE_COLUMN_WIDTH) +
                           PadRight(FindingKindText(finding.kind), KIND_WIDTH) +
                           PadRight(FindingValueText(finding.kind, finding.value), VALUE_WIDTH) +
                           FindingValueText(finding.kind, finding.tolerance);
  return std::string(TrimRight(line));
}

}  // namespace kelvane
