// The plan's centre line by level of detail: the boxes hold their items, a view visits what
// it shows, at full detail the drawing is the sampled centre line itself; and the label rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/CentreLine.hpp"
#include "tests/support/DesignAlignment.hpp"
#include "view/PlanData.hpp"
#include "view/PlanIndex.hpp"
#include "view/PlanLabels.hpp"
#include "view/PlanLine.hpp"

namespace kelvane {
namespace {

using testing::DesignCurve;

/// Records of `count` design curves in a row, turning right and left in turn; `scale` sets
/// their size (1: the design curve of 1,000 m).
std::vector<std::string> Curves(int count, double scale) {
  DesignCurve curve;
  curve.before *= scale;
  curve.transition *= scale;
  curve.radius *= scale;
  curve.arc *= scale;
  curve.after *= scale;
  return testing::CurvesInARow(curve, count);
}

struct Polyline {
  int kind;
  std::vector<PlanePoint> points;
};

struct Collect : PlanLineSink {
  std::vector<Polyline> runs;
  void begin(int kind) override { runs.push_back({kind, {}}); }
  void add(double x, double y) override { runs.back().points.emplace_back(x, y); }
  void end() override {}
};

PlanBox Box(const CentreElement& e) {
  PlanBox b;
  for (const CentreSample& s : e.samples) b.add(s.x, s.y);
  return b;
}

TEST(PlanLine, EveryElementLiesInItsBox) {
  // Entering and leaving transitions of both turns, and elements whose records do not agree.
  std::vector<std::string> records = Curves(4, 1.0);
  records.push_back(ControlRecord::compose("5000", testing::GBK_TRANSITION, "300", "0", "0"));
  records.push_back(ControlRecord::compose("5100", testing::GBK_CIRCULAR, "-30", "500", "500"));
  records.push_back(ControlRecord::compose("5200", testing::GBK_END, "50", "9", "9"));
  const PlanLine line(records);
  const CentreLine sampled = SampleCentreLine(records, 0.001);
  ASSERT_EQ(line.elements().size(), sampled.elements.size());
  for (std::size_t i = 0; i < sampled.elements.size(); ++i) {
    SCOPED_TRACE(i);
    const PlanBox box = line.elementBox(i);
    for (const CentreSample& s : sampled.elements[i].samples) {
      EXPECT_TRUE(s.x >= box.minX && s.x <= box.maxX && s.y >= box.minY && s.y <= box.maxY)
          << s.chainage;
    }
  }
}

TEST(PlanLine, AtFullDetailTheDrawingIsTheSampledCentreLine) {
  const std::vector<std::string> records = Curves(6, 1.0);
  const CentreLine sampled = SampleCentreLine(records, 0.01);
  const PlanLine line(records);
  PlanBox all;
  for (const CentreElement& e : sampled.elements) all.add(Box(e));
  // The whole road, and a window onto part of it.
  const PlanBox part{all.minX + (all.maxX - all.minX) * 0.4, all.minY,
                     all.minX + (all.maxX - all.minX) * 0.6, all.maxY};
  for (const PlanBox& view : {all, part}) {
    Collect drawn;
    line.trace(view, 0.01, 0.01, drawn);
    // One polyline per element that the view shows, its samples bit for bit.
    std::vector<Polyline> expected;
    for (const CentreElement& e : sampled.elements) {
      if (!Box(e).meets(view)) continue;
      Polyline run{e.kind, {}};
      for (const CentreSample& s : e.samples) run.points.emplace_back(s.x, s.y);
      expected.push_back(run);
    }
    ASSERT_GT(expected.size(), 0u);
    // The boxes are conservative: an element just outside the view may be drawn too, never
    // one that the view shows left out.
    std::size_t k = 0;
    for (const Polyline& e : expected) {
      while (k < drawn.runs.size() && !(drawn.runs[k].points.front().x == e.points.front().x &&
                                        drawn.runs[k].points.front().y == e.points.front().y))
        ++k;
      ASSERT_LT(k, drawn.runs.size());
      EXPECT_EQ(drawn.runs[k].kind, e.kind);
      ASSERT_EQ(drawn.runs[k].points.size(), e.points.size());
      for (std::size_t j = 0; j < e.points.size(); ++j) {
        EXPECT_EQ(drawn.runs[k].points[j].x, e.points[j].x);
        EXPECT_EQ(drawn.runs[k].points[j].y, e.points[j].y);
      }
    }
  }
}

TEST(PlanLine, FarOutOnlyAPointAPixelIsDrawnAndTheRoadStaysWhole) {
  // 500 curves of 10 m: 2,500 elements over 5 km, drawn 200 pixels across.
  const std::vector<std::string> records = Curves(500, 0.01);
  const PlanLine line(records);
  const PlanBox all = line.fitBounds();
  const double pixel = all.extent() / 200;
  Collect drawn;
  line.trace(all, pixel, pixel / 4, drawn);
  std::size_t points = 0;
  for (const Polyline& r : drawn.runs) points += r.points.size();
  EXPECT_LT(points, 600u) << points;  // the road is about 280 pixels long
  // Every change point lies within two pixels of a point drawn.
  for (const ChangePoint& cp : line.points()) {
    double nearest = INFINITY;
    for (const Polyline& r : drawn.runs)
      for (const PlanePoint& p : r.points) nearest = std::min(nearest, std::hypot(p.x - cp.x, p.y - cp.y));
    ASSERT_LE(nearest, 2 * pixel) << cp.row;
  }
}

/// The distance from `p` to the nearest chord of the polylines.
double DistanceToRuns(const std::vector<Polyline>& runs, PlanePoint p) {
  double nearest = INFINITY;
  for (const Polyline& r : runs)
    for (std::size_t j = 0; j + 1 < r.points.size(); ++j) {
      const PlanePoint a = r.points[j], b = r.points[j + 1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double length2 = dx * dx + dy * dy;
      const double t =
          length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
      nearest = std::min(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
  return nearest;
}

TEST(PlanLine, RoadEdgesFollowTheOffsetStakesThroughWideningAndStations) {
  // A 4 m cubic widening on the first straight (one chord of the centre line), a kink of the
  // width inside the circular arc and a linear narrowing over the last transition.
  const std::vector<std::string> records = Curves(1, 1.0);
  const CrossSection section({{50, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, ""},
                              {150, 7.75, 3.75, -2, -2, CrossFallTransition::Cubic, ""},
                              {450, 7.75, 5.0, 4, -4, CrossFallTransition::Linear, ""},
                              {700, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, ""}});
  const PlanLine line(records);
  PlanBox all = line.fitBounds();
  all = PlanBox{all.minX - 10, all.minY - 10, all.maxX + 10, all.maxY + 10};
  const double chordError = 0.005;
  for (const PlanEdgeSide side : {LeftEdge, RightEdge}) {
    SCOPED_TRACE(side);
    Collect drawn;
    line.traceEdge(all, 0.02, chordError, section, side, drawn);
    ASSERT_FALSE(drawn.runs.empty());
    for (const Polyline& r : drawn.runs) EXPECT_EQ(r.kind, side);
    for (double k = 0; k <= 900; k += 3.7) {
      const CentreElement* e = nullptr;
      for (const CentreElement& c : line.elements())
        if (c.k1 <= k && k <= c.k2) e = &c;
      ASSERT_NE(e, nullptr);
      const CrossSectionValues v = section.at(k);
      const double d = side == LeftEdge ? -v.leftWidth : v.rightWidth;
      const StakePosition exact = EvaluateSegment(e->kind, e->turnSign, e->k1, e->p1, e->r1,
                                                  e->k2, e->p2, e->r2, k, d, PI * 0.5);
      // Within the chord errors of the curve and of the width, and their rounding.
      EXPECT_LT(DistanceToRuns(drawn.runs, {exact.x, exact.y}), 3 * chordError) << k;
    }
  }
  // Widths under a pixel leave the centre line alone.
  Collect far;
  line.traceEdge(all, 8.0, 2.0, section, LeftEdge, far);
  EXPECT_TRUE(far.runs.empty());
}

TEST(SequenceIndex, VisitsEachItemInTheViewOnceInOrder) {
  // Points on a line 1 m apart; views of several sizes and levels of detail.
  std::vector<PlanePoint> points;
  for (int i = 0; i < 1000; ++i) points.emplace_back(i, i % 7);
  SequenceIndex index;
  auto box = [&](std::size_t i) { return PlanBox::Around(points[i].x, points[i].y, 0.0); };
  index.build(points.size(), box);
  const struct {
    PlanBox view;
    double detail;
  } cases[] = {{{-1, -1, 2000, 10}, 0.5}, {{100.5, 0, 300.5, 10}, -1}, {{100.5, 0, 300.5, 10}, 20},
               {{-5, -5, -1, -1}, 1}, {{500, 3, 500, 3}, 1000}};
  for (const auto& c : cases) {
    std::size_t next = 0;
    bool ordered = true;
    std::vector<bool> seen(points.size(), false);
    index.visit(c.view, c.detail, box, [&](std::size_t first, std::size_t last, bool coarse) {
      ordered = ordered && first >= next;
      next = last;
      PlanBox run;
      for (std::size_t i = first; i < last; ++i) {
        seen[i] = true;
        run.add(box(i));
      }
      if (coarse) {
        EXPECT_LE(run.extent(), c.detail);
      }
      if (!coarse) {
        EXPECT_EQ(last, first + 1);
      }
    });
    EXPECT_TRUE(ordered);
    for (std::size_t i = 0; i < points.size(); ++i)
      if (box(i).meets(c.view)) {
        EXPECT_TRUE(seen[i]) << i;
      }
  }
}

TEST(PlanLabels, StakeLabelsStandOnRoundChainages) {
  const struct {
    double spacing, step;
  } steps[] = {{0.0, 0.001}, {0.0004, 0.001}, {0.003, 0.005}, {7, 10}, {10, 10}, {11, 20},
               {150, 200}, {4e5, 5e5}};
  for (const auto& c : steps) EXPECT_DOUBLE_EQ(StakeLabelStep(c.spacing), c.step) << c.spacing;
  const struct {
    double chainage, step;
    bool on;
  } marks[] = {{0, 20, true},          {1200, 20, true},   {1210, 20, false}, {690, 10, true},
               {0.30000000000000004, 0.1, true}, {1234.567, 0.001, true}, {1234.5674, 0.001, true},
               {-40, 20, true},        {NAN, 1, false},    {1e300, 1, false}};
  for (const auto& c : marks) EXPECT_EQ(OnLabelStep(c.chainage, c.step), c.on) << c.chainage;
}

TEST(PlanLabels, FindingsAtOnePointShareOneGroup) {
  PlanData data;
  data.records = {ControlRecord::compose("0", testing::GBK_STRAIGHT, testing::GBK_INFINITY, "10", "20"),
                  ControlRecord::compose("100", testing::GBK_STRAIGHT, testing::GBK_INFINITY, "10", "20"),
                  ControlRecord::compose("200", testing::GBK_END, testing::GBK_INFINITY, "30", "40")};
  data.findings = {{1, "a"}, {3, "b"}, {2, "c"}, {1, "a"}, {9, "beyond the list"}, {1, "d"}};
  const std::vector<FindingGroup> groups = GroupFindings(data);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].at.x, 10);
  EXPECT_EQ(groups[0].texts, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(groups[1].at.y, 40);
  EXPECT_EQ(groups[1].texts, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace kelvane
