#pragma once
// Label placement of the plan view: every label of a drawing takes cells of one grid, and a
// label is placed only where all its cells are free, so that no two labels overlap.

#include <QRectF>
#include <QRgb>
#include <QString>
#include <cstddef>
#include <vector>

#include "view/PlanData.hpp"
#include "view/PlanIndex.hpp"
#include "view/PlanLabels.hpp"

namespace kelvane {
class PlanLine;
}

namespace kelvane::ui::qt {

struct PlanViewport;

/// What a label belongs to, in the order of their claim on the room.
enum class LabelKind { Finding, Point, ChangePoint, Stake };

struct PlacedLabel {
  QRectF box;  ///< device pixels
  QString text;
  LabelKind kind;
  QRgb colour;
};

/// Cells of a drawing taken by marks or labels: a new one is placed only where all its cells
/// are free.
class Occupancy {
 public:
  Occupancy(const QRectF& rect, double cell);

  /// Takes the cell of a point inside the rect; false when taken before or outside.
  bool takePoint(double x, double y);
  /// True when every cell of `r` inside the rect is free.
  bool free(const QRectF& r) const;
  /// Takes every cell of a rect when all are free (cells outside count as free).
  bool takeRect(const QRectF& r);

 private:
  bool cells(const QRectF& r, int& c0, int& c1, int& r0, int& r1) const;

  double left_, top_, cell_;
  int cols_, rows_;
  std::vector<unsigned char> bits_;
};

/// The box of a label of `width` by `height` beside the point `q`, `gap` away in the device
/// direction (nx, ny); straight above for a zero direction.
QRectF LabelBox(QPointF q, double nx, double ny, double width, double height, double gap);

/// The labels of one drawing, placed in the order of their kinds' claim.
class PlanLabeller {
 public:
  explicit PlanLabeller(const PlanViewport& view);

  /// Keeps labels off a box (the legend, the north arrow, the scale bar).
  void reserve(const QRectF& box);

  /// One label for all findings at a point, beside its mark.
  void findings(const std::vector<FindingGroup>& groups, const SequenceIndex& index);
  /// The names of the reverse points, the station and the orientation points.
  void points(const PlanData& data);
  /// The change points' chainage and line type, on the right of the road.
  void changePoints(const PlanData& data, const PlanLine& line);
  /// The chainages of the stakes that lie on the label step of the scale (round chainages
  /// one label width apart or more), on the left of the road.
  void stakes(const PlanData& data, const SequenceIndex& index);

  std::vector<PlacedLabel> take() { return std::move(placed_); }

 private:
  /// Places the label at the first free box of `boxes` inside the drawing.
  bool place(std::initializer_list<QRectF> boxes, const QString& text, LabelKind kind,
             QRgb colour);

  const PlanViewport& view_;
  Occupancy grid_;
  std::vector<PlacedLabel> placed_;
};

}  // namespace kelvane::ui::qt
