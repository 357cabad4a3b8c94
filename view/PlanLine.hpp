#pragma once
// The centre line of the control data for a drawing at any scale: the elements and change
// points of the stake computation with their boxes, sampled only where a view shows them and
// only as finely as its scale needs.

#include <cstddef>
#include <string>
#include <vector>

#include "stakes/CentreLine.hpp"
#include "view/PlanIndex.hpp"

namespace kelvane {

/// Receives the polylines of PlanLine::trace, plane coordinates.
class PlanLineSink {
 public:
  virtual ~PlanLineSink() = default;
  virtual void begin(int kind) = 0;  ///< a polyline in the colour of element kind `kind`
  virtual void add(double x, double y) = 0;
  virtual void end() = 0;
};

class PlanLine {
 public:
  PlanLine() = default;
  /// The elements of control rows 1 to n (`records[0]` is row 1), not sampled yet.
  explicit PlanLine(const std::vector<std::string>& records);

  /// In chainage order, without samples.
  const std::vector<CentreElement>& elements() const { return line_.elements; }
  const std::vector<ChangePoint>& points() const { return line_.points; }
  const SequenceIndex& pointIndex() const { return points_; }
  PlanBox pointBox(std::size_t i) const;

  /// The point where element `i`'s computation starts from: its first record's point, or
  /// the second's for a transition computed from its end.
  PlanePoint anchor(std::size_t i) const;
  /// A box that holds all of element `i`: every point of it lies within its length of the
  /// anchor. Empty when that point or the length is not finite.
  PlanBox elementBox(std::size_t i) const;

  /// True when an element's box or a change point meets `view`.
  bool meets(const PlanBox& view) const;

  /// What a fitted view shows: the change points and the elements, sampled for a thousandth
  /// of the change points' extent (elements shorter than that lie within it of their points).
  PlanBox fitBounds() const;

  /// The centre line within `view` for a drawing of `pixel` metres a pixel. Each element
  /// larger than a pixel is one polyline of its samples for `chordError`, exactly as
  /// SampleCentreLine samples it; a run of consecutive elements that fits in a pixel is one
  /// point (its first element's anchor) of a polyline through such runs, in the colour of
  /// its first, which also reaches the neighbouring elements in chainage order.
  void trace(const PlanBox& view, double pixel, double chordError, PlanLineSink& sink) const;

 private:
  CentreLine line_;
  SequenceIndex elements_;
  SequenceIndex points_;
};

}  // namespace kelvane
