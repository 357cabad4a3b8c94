/*
 * Finds circles near a point by descending a binary tree of bounding boxes. The constructor copies
 * the circles and calls build, which permutes order_ and appends to nodes_, the root at index 0;
 * circles_ keeps its order, so returned indices are positions in the caller's vector. Both
 * searches walk the tree with an explicit stack, let boxGap decide whether a node is opened, and
 * measure single circles with GapOf in the leaves.
 */
#include "stakes/CircleTree.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvane {
namespace {

constexpr int LEAF_SIZE = 4;
/// Metres, and the part of the coordinates, by which a box's distance may exceed the gap of a
/// circle inside it through rounding alone; a box is passed over only beyond that.
constexpr double ABSOLUTE_MARGIN = 1e-6;
constexpr double RELATIVE_MARGIN = 1e-12;

double GapOf(const CircleTree::Circle& c, PlanePoint point) {
  return point.distanceTo(c.centre) - c.radius;
}

}  // namespace

CircleTree::CircleTree(const std::vector<Circle>& circles) : circles_(circles) {
  const int n = static_cast<int>(circles_.size());
  order_.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order_[static_cast<std::size_t>(i)] = i;
  // An empty set must not reach build: it would give a leaf with count 0, which the searches take
  // for an inner node. With nodes_ empty they return at once.
  if (n == 0) return;
  nodes_.reserve(static_cast<std::size_t>(2 * (n / LEAF_SIZE + 1)));
  build(0, n);
}

int CircleTree::build(int first, int count) {
  Node node{};
  node.minX = node.minY = std::numeric_limits<double>::infinity();
  node.maxX = node.maxY = -std::numeric_limits<double>::infinity();
  // The box of the centres is kept apart from that of the circles, so one large radius does not
  // steer the split.
  double cMinX = node.minX, cMinY = node.minY, cMaxX = node.maxX, cMaxY = node.maxY;
  for (int k = first; k < first + count; ++k) {
    const Circle& c = circles_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
    node.minX = std::min(node.minX, c.centre.x - c.radius);
    node.minY = std::min(node.minY, c.centre.y - c.radius);
    node.maxX = std::max(node.maxX, c.centre.x + c.radius);
    node.maxY = std::max(node.maxY, c.centre.y + c.radius);
    cMinX = std::min(cMinX, c.centre.x);
    cMinY = std::min(cMinY, c.centre.y);
    cMaxX = std::max(cMaxX, c.centre.x);
    cMaxY = std::max(cMaxY, c.centre.y);
  }
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  if (count <= LEAF_SIZE) {
    nodes_[static_cast<std::size_t>(index)].first = first;
    nodes_[static_cast<std::size_t>(index)].count = count;
    return index;
  }
  // Split at the median centre along the longer side of the centres' box.
  const bool alongX = cMaxX - cMinX >= cMaxY - cMinY;
  const auto begin = order_.begin() + first;
  const auto middle = begin + count / 2;
  // Halving by count leaves neither side empty even when all centres coincide: 10 circles give 5
  // and 5, then leaves of 2 and 3. The index breaks ties between equal coordinates.
  std::nth_element(begin, middle, begin + count, [&](int a, int b) {
    const PlanePoint& pa = circles_[static_cast<std::size_t>(a)].centre;
    const PlanePoint& pb = circles_[static_cast<std::size_t>(b)].centre;
    const double ka = alongX ? pa.x : pa.y;
    const double kb = alongX ? pb.x : pb.y;
    return ka < kb || (ka == kb && a < b);
  });
  const int left = build(first, count / 2);
  const int right = build(first + count / 2, count - count / 2);
  // The recursive calls append to nodes_ and may move its storage (10 circles reserve 6 places but
  // make 7 nodes), so a reference to this node is taken only after both.
  Node& self = nodes_[static_cast<std::size_t>(index)];
  self.count = 0;
  self.left = left;
  self.right = right;
  return index;
}

double CircleTree::boxGap(const Node& node, PlanePoint point) const {
  const double dx = point.x < node.minX   ? node.minX - point.x
                    : point.x > node.maxX ? point.x - node.maxX
                                          : 0.0;
  const double dy = point.y < node.minY   ? node.minY - point.y
                    : point.y > node.maxY ? point.y - node.maxY
                                          : 0.0;
  const double scale = std::fabs(point.x) + std::fabs(point.y) + std::fabs(node.minX) +
                       std::fabs(node.maxX) + std::fabs(node.minY) + std::fabs(node.maxY);
  // The margin grows with the coordinates: near x = 500000, y = 4000000 the scale is about 1.35e7
  // and about 1.45e-5 m is taken off.
  return std::hypot(dx, dy) - (ABSOLUTE_MARGIN + RELATIVE_MARGIN * scale);
}

int CircleTree::nearest(PlanePoint point, double& gap) const {
  gap = std::numeric_limits<double>::infinity();
  if (nodes_.empty()) return -1;
  int best = -1;
  // Depth first, the nearer child first; a subtree is passed over when no circle in it can
  // come nearer than the best so far.
  thread_local std::vector<int> stack;
  stack.clear();
  stack.push_back(0);
  while (!stack.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(stack.back())];
    stack.pop_back();
    if (best >= 0 && boxGap(node, point) > gap) continue;
    if (node.count > 0) {
      for (int k = node.first; k < node.first + node.count; ++k) {
        const int i = order_[static_cast<std::size_t>(k)];
        const double g = GapOf(circles_[static_cast<std::size_t>(i)], point);
        if (best < 0 || g < gap || (g == gap && i < best)) {
          best = i;
          gap = g;
        }
      }
      continue;
    }
    const Node& l = nodes_[static_cast<std::size_t>(node.left)];
    const Node& r = nodes_[static_cast<std::size_t>(node.right)];
    // The last index pushed is popped first, so the nearer child goes on last; a small gap found
    // early lets more boxes be passed over.
    if (boxGap(l, point) <= boxGap(r, point)) {
      stack.push_back(node.right);
      stack.push_back(node.left);
    } else {
      stack.push_back(node.left);
      stack.push_back(node.right);
    }
  }
  return best;
}

void CircleTree::within(PlanePoint point, double limit, std::vector<int>& out) const {
  const std::size_t from = out.size();
  if (nodes_.empty()) return;
  thread_local std::vector<int> stack;
  stack.clear();
  stack.push_back(0);
  while (!stack.empty()) {
    const Node& node = nodes_[static_cast<std::size_t>(stack.back())];
    stack.pop_back();
    if (boxGap(node, point) > limit) continue;
    if (node.count > 0) {
      for (int k = node.first; k < node.first + node.count; ++k) {
        const int i = order_[static_cast<std::size_t>(k)];
        // The negated test keeps a circle whose gap is NaN. With a NaN point no box is passed over
        // either, so every index is appended.
        if (!(GapOf(circles_[static_cast<std::size_t>(i)], point) > limit)) out.push_back(i);
      }
      continue;
    }
    stack.push_back(node.left);
    stack.push_back(node.right);
  }
  // Leaves are met in tree order, so the indices need sorting; what out held before the call stays
  // untouched.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
}

}  // namespace kelvane
