#pragma once
// Control records of a tangent-continuous design alignment: straights, arcs and clothoids
// (both ends' radii any, infinite included) laid end to end from a start point and heading.
// The points are integrated from the curvature (Simpson's rule), independently of the
// program's geometry. Texts are GBK, written as escapes so that any build reads them alike.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"

namespace kelvane::testing::road {

inline constexpr double INFINITE = std::numeric_limits<double>::infinity();

inline const char* const GBK_STRAIGHT = "\xd6\xb1\xcf\xdf";                    // 直线
inline const char* const GBK_CIRCULAR = "\xd4\xb2\xc7\xfa\xcf\xdf";            // 圆曲线
inline const char* const GBK_TRANSITION = "\xbb\xba\xba\xcd\xc7\xfa\xcf\xdf";  // 缓和曲线
inline const char* const GBK_END = "\xd6\xd5\xb5\xe3";                         // 终点
inline const char* const GBK_INFINITY = "\xa1\xde";                            // ∞

class RoadDesign {
 public:
  /// Starts at chainage k0 and point (x0, y0) with azimuth `heading` (radians); numbers are
  /// written with `decimals` decimals.
  RoadDesign(double k0, double x0, double y0, double heading, int decimals = 6)
      : k_(k0), x_(x0), y_(y0), h_(heading), decimals_(decimals) {}

  void straight(double length) { add(GBK_STRAIGHT, INFINITE, INFINITE, +1, length); }
  /// turn +1 right, -1 left.
  void arc(double radius, int turn, double length) {
    add(GBK_CIRCULAR, radius, radius, turn, length);
  }
  /// Curvature changes linearly from 1/startRadius to 1/endRadius (INFINITE for 0).
  void transition(double startRadius, double endRadius, int turn, double length) {
    add(GBK_TRANSITION, startRadius, endRadius, turn, length);
  }

  /// The records with the end point; the end radius is the last element's.
  std::vector<std::string> records() const {
    std::vector<std::string> out = records_;
    out.push_back(ControlRecord::compose(number(k_), GBK_END, radiusText(endRadius_, endTurn_),
                                         number(x_), number(y_)));
    return out;
  }

  /// The end chainage as written.
  double chainage() const { return std::strtod(number(k_).c_str(), nullptr); }
  /// Start chainages of the elements, as written.
  const std::vector<double>& joins() const { return joins_; }

 private:
  std::string number(double v) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals_, v);
    return buffer;
  }
  static std::string radiusText(double radius, int turn) {
    if (radius == INFINITE) return turn < 0 ? std::string("-") + GBK_INFINITY : GBK_INFINITY;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", turn * radius);
    return buffer;
  }

  void add(const char* type, double r1, double r2, int turn, double length) {
    const bool straight = type == GBK_STRAIGHT;
    records_.push_back(ControlRecord::compose(
        number(k_), type, straight ? GBK_INFINITY : radiusText(r1, turn), number(x_), number(y_)));
    joins_.push_back(std::strtod(number(k_).c_str(), nullptr));
    const double c1 = r1 == INFINITE ? 0.0 : 1.0 / r1;
    const double c2 = r2 == INFINITE ? 0.0 : 1.0 / r2;
    const double h0 = h_;
    auto heading = [&](double l) {
      return h0 + turn * (c1 * l + (c2 - c1) * l * l / (2.0 * length));
    };
    constexpr int N = 4096;  // even
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i <= N; ++i) {
      const double w = (i == 0 || i == N) ? 1.0 : (i % 2 ? 4.0 : 2.0);
      const double h = heading(length * i / N);
      sx += w * std::cos(h);
      sy += w * std::sin(h);
    }
    x_ += sx * (length / N) / 3.0;
    y_ += sy * (length / N) / 3.0;
    h_ = heading(length);
    k_ += length;
    endRadius_ = r2;
    endTurn_ = turn;
  }

  double k_, x_, y_, h_;
  int decimals_;
  double endRadius_ = INFINITE;
  int endTurn_ = +1;
  std::vector<std::string> records_;
  std::vector<double> joins_;
};

}  // namespace kelvane::testing::road
