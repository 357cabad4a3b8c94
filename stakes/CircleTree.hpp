#pragma once
// A bounding-volume tree over circles: which circles may come within a distance of a point,
// without comparing the point with every circle.

#include <cstddef>
#include <vector>

#include "geometry/PlanePoint.hpp"

namespace kelvane {

class CircleTree {
 public:
  struct Circle {
    PlanePoint centre;
    double radius;  ///< >= 0, finite
  };

  CircleTree() = default;
  explicit CircleTree(const std::vector<Circle>& circles);

  /// The index of the circle with the smallest point.distanceTo(centre) - radius, the lowest
  /// index among equal ones; `gap` gets that value. -1 without circles.
  int nearest(PlanePoint point, double& gap) const;

  /// Appends, in increasing order, the index of every circle with
  /// point.distanceTo(centre) - radius <= limit (and possibly a few just beyond).
  void within(PlanePoint point, double limit, std::vector<int>& out) const;

 private:
  struct Node {
    double minX, minY, maxX, maxY;  ///< box holding every circle below
    int first, count;               ///< leaf: range of order_; inner: count == 0
    int left, right;                ///< inner: children
  };

  int build(int first, int count);
  /// A lower bound of the gap of every circle in the node.
  double boxGap(const Node& node, PlanePoint point) const;

  std::vector<Circle> circles_;
  std::vector<int> order_;  ///< circle indices, grouped by leaf
  std::vector<Node> nodes_;
};

}  // namespace kelvane
