#pragma once
// Boxes over a sequence of plan items (elements, change points, stakes) for drawing them by
// level of detail: the items that lie in a view are found without visiting the others, and a
// run of consecutive items that covers no more than a given size is visited once.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace kelvane {

/// An axis-parallel box of the plane (x northing, y easting), empty when min > max.
struct PlanBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  static PlanBox Around(double x, double y, double reach) {
    PlanBox b;
    if (std::isfinite(x) && std::isfinite(y) && reach >= 0)
      b = PlanBox{x - reach, y - reach, x + reach, y + reach};
    return b;
  }
  bool empty() const { return !(minX <= maxX && minY <= maxY); }
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void add(const PlanBox& b) {
    if (b.empty()) return;
    minX = std::min(minX, b.minX);
    minY = std::min(minY, b.minY);
    maxX = std::max(maxX, b.maxX);
    maxY = std::max(maxY, b.maxY);
  }
  bool meets(const PlanBox& b) const {
    return minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
  }
  /// The larger side; infinite for an empty box.
  double extent() const {
    return empty() ? std::numeric_limits<double>::infinity() : std::max(maxX - minX, maxY - minY);
  }
};

/// Boxes of blocks of consecutive items and of pairs of blocks above them, up to one box.
class SequenceIndex {
 public:
  static constexpr std::size_t BLOCK = 8;  ///< items under one box of the lowest level

  /// `boxOf(i)` is the PlanBox of item i (empty for an item that is not drawn).
  template <class BoxOf>
  void build(std::size_t count, BoxOf&& boxOf) {
    count_ = count;
    levels_.clear();
    if (count == 0) return;
    std::vector<PlanBox> level((count + BLOCK - 1) / BLOCK);
    for (std::size_t i = 0; i < count; ++i) level[i / BLOCK].add(boxOf(i));
    levels_.push_back(std::move(level));
    while (levels_.back().size() > 1) {
      const std::vector<PlanBox>& below = levels_.back();
      std::vector<PlanBox> above((below.size() + 1) / 2);
      for (std::size_t j = 0; j < below.size(); ++j) above[j / 2].add(below[j]);
      levels_.push_back(std::move(above));
    }
  }

  std::size_t size() const { return count_; }
  /// The box of all items.
  PlanBox bounds() const { return levels_.empty() ? PlanBox{} : levels_.back()[0]; }

  /// Calls `visit(first, last, coarse)` in sequence order for the items whose boxes meet
  /// `view`: for one item [i, i + 1) with coarse false when its box is larger than `detail`,
  /// else once for a run [first, last) of consecutive items whose box (that of all of them)
  /// is no larger than `detail`, with coarse true; such a run may hold items outside the view.
  template <class BoxOf, class Visit>
  void visit(const PlanBox& view, double detail, BoxOf&& boxOf, Visit&& visit) const {
    if (levels_.empty() || view.empty()) return;
    visitNode(levels_.size() - 1, 0, view, detail, boxOf, visit);
  }

 private:
  template <class BoxOf, class Visit>
  void visitNode(std::size_t level, std::size_t node, const PlanBox& view, double detail,
                 BoxOf& boxOf, Visit& visit) const {
    const PlanBox& box = levels_[level][node];
    if (box.empty() || !box.meets(view)) return;
    const std::size_t span = BLOCK << level;
    const std::size_t first = node * span;
    const std::size_t last = std::min(count_, first + span);
    if (box.extent() <= detail) {
      visit(first, last, true);
      return;
    }
    if (level == 0) {
      for (std::size_t i = first; i < last; ++i) {
        const PlanBox b = boxOf(i);
        if (b.empty() || !b.meets(view)) continue;
        visit(i, i + 1, b.extent() <= detail);
      }
      return;
    }
    for (std::size_t child = node * 2; child < node * 2 + 2; ++child)
      if (child < levels_[level - 1].size()) visitNode(level - 1, child, view, detail, boxOf, visit);
  }

  std::size_t count_ = 0;
  std::vector<std::vector<PlanBox>> levels_;  ///< [0]: blocks of BLOCK items; then pairs
};

}  // namespace kelvane
