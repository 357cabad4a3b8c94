// The plan view drawn offscreen: pixels of the centre line, the marks and the north arrow, the
// pointer readout, zoom and pan, the exports, and the window opened from the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/DesignAlignment.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/PlanExport.hpp"
#include "ui/qt/PlanView.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"
#include "view/PlanData.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::ColourNear;
using testing::DesignCurve;
using testing::DesignRecords;
using testing::OnModal;
using testing::Tinted;
using ui::qt::PlanCanvas;
using ui::qt::PlanView;
using ui::qt::PlanViewport;

/// The design curve with a right turn, drawn on a canvas of 800 x 600 fitted to it.
struct PlanFixture : ::testing::Test {
  PlanCanvas canvas;
  PlanData data;
  CentreLine line;
  // Only fills the members; the canvas gets nothing yet. A test can therefore add stakes, findings
  // or a cross section to data first and then call show().
  void SetUp() override {
    data.records = DesignRecords(DesignCurve{});
    // A second sampling of the same records, kept outside the canvas. The tests take their
    // expected points from it, so drawn pixels are compared with positions that did not pass
    // through the canvas.
    line = SampleCentreLine(data.records, 0.001);
    data.fileName = "curve.kvd";
    canvas.resize(800, 600);
  }
  // Hands over the data and fits the view to it. This is not QWidget::show(): the canvas stays
  // hidden, and image() is read without a window on the screen.
  void show() {
    canvas.setData(data);
    canvas.fit();
  }
  // Returns the first element of the kind. If there is none, the test is marked as failed and the
  // first element stands in, so the caller still gets a valid reference; at() throws if the line
  // is empty.
  const CentreElement& element(int kind) const {
    for (const CentreElement& e : line.elements)
      if (e.kind == kind) return e;
    ADD_FAILURE() << "no element of kind " << kind;
    return line.elements.at(0);
  }
};

TEST_F(PlanFixture, CentreLinePassesThroughItsPointsInTheColourOfItsKind) {
  show();
  const QImage image = canvas.image();
  const PlanViewport view = canvas.viewport();
  const std::pair<int, QRgb> kinds[] = {{Straight, ui::qt::PLAN_STRAIGHT},
                                        {Circular, ui::qt::PLAN_CIRCULAR},
                                        {Transition, ui::qt::PLAN_TRANSITION}};
  for (const auto& [kind, colour] : kinds)
    for (const double share : {0.3, 0.6}) {
      SCOPED_TRACE(::testing::PrintToString(kind) + " " + ::testing::PrintToString(share));
      const CentreElement& e = element(kind);
      // The share runs along the element's own chainage, so both points lie inside it and away
      // from its ends, where the neighbouring element has another colour. An element from 100 to
      // 200 would be probed at 130 and 160.
      const CentreSample s = e.at(e.k1 + share * (e.k2 - e.k1));
      const QPointF q = view.toDevice(s.x, s.y);
      // The fit must have brought the point onto the canvas, otherwise the colour checks below
      // would look outside the image.
      ASSERT_TRUE(image.rect().contains(q.toPoint()));
      EXPECT_TRUE(ColourNear(image, q, colour));
      // Twenty metres to the side there is no line.
      const QPointF aside = view.toDevice(s.x + 20, s.y - 20);
      EXPECT_FALSE(ColourNear(image, aside, colour, 0));
    }
}

// Widening on the inside of the right turn: cubic into the transition, linear out of it.
CrossSection WidenedSection() {
  // The left width stays at 3.75 throughout. The right width grows to 5.25 between 250 and 320,
  // holds until 580 and is back at 3.75 by 650.
  std::vector<CrossSectionStation> st(4);
  st[0] = {250, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, "250"};
  st[1] = {320, 3.75, 5.25, 4, -4, CrossFallTransition::Cubic, "320"};
  st[2] = {580, 3.75, 5.25, 4, -4, CrossFallTransition::Linear, "580"};
  st[3] = {650, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, "650"};
  return CrossSection(st);
}

TEST_F(PlanFixture, RoadEdgesPassThroughTheOffsetStakesAtTheWidths) {
  data.crossSection = WidenedSection();
  show();
  // 100 and 800 lie outside the table, 262, 285 and 310 where the road widens, 450 at full width,
  // and 615 and 640 where it narrows again.
  for (const double k : {100.0, 262.0, 285.0, 310.0, 450.0, 615.0, 640.0, 800.0}) {
    const CentreElement* e = nullptr;
    // The loop does not stop at the first hit, so at a chainage shared by two elements the later
    // one is used.
    for (const CentreElement& c : line.elements)
      if (c.k1 <= k && k <= c.k2) e = &c;
    ASSERT_NE(e, nullptr);
    const CrossSectionValues v = data.crossSection.at(k);
    const CentreSample centre = e->at(k);
    // Close enough that the widening shows: 2 cm a pixel.
    canvas.setView({centre.x, centre.y}, 0.02);
    const QImage image = canvas.image();
    const PlanViewport view = canvas.viewport();
    // Offsets are signed: negative is left of the line, positive is right, so the left width is
    // negated.
    for (const double d : {-v.leftWidth, v.rightWidth}) {
      SCOPED_TRACE(::testing::PrintToString(k) + " at " + ::testing::PrintToString(d));
      // The final angle of PI / 2 sets the offset square to the line, which is how a width is
      // measured.
      const StakePosition p =
          EvaluateSegment(e->kind, e->turnSign, e->k1, e->p1, e->r1, e->k2, e->p2, e->r2, k, d,
                          PI * 0.5);
      EXPECT_TRUE(Tinted(image, view.toDevice(p.x, p.y), ui::qt::PLAN_EDGE));
      // Ten centimetres inside the edge (five pixels) there is none.
      const StakePosition in = EvaluateSegment(e->kind, e->turnSign, e->k1, e->p1, e->r1, e->k2,
                                               e->p2, e->r2, k, d * (1 - 0.1 / std::fabs(d)),
                                               PI * 0.5);
      EXPECT_FALSE(Tinted(image, view.toDevice(in.x, in.y), ui::qt::PLAN_EDGE));
    }
  }
  // Fitted, the edges still show a few pixels off the centre line.
  canvas.fit();
  // Above 3.75 m a pixel the edge would fall less than one pixel from the centre line, and the
  // check below could not tell the two apart.
  ASSERT_LT(canvas.viewport().metresPerPixel, 3.75);
  const QImage fitted = canvas.image();
  const CentreElement& straight = line.elements.back();
  const StakePosition p = EvaluateSegment(straight.kind, straight.turnSign, straight.k1,
                                          straight.p1, straight.r1, straight.k2, straight.p2,
                                          straight.r2, 850, -3.75, PI * 0.5);
  EXPECT_TRUE(Tinted(fitted, canvas.viewport().toDevice(p.x, p.y), ui::qt::PLAN_EDGE));
}

TEST_F(PlanFixture, EdgesCloserThanAPixelLeaveTheCentreLineAlone) {
  show();
  const CentreElement& e = element(Circular);
  const CentreSample mid = e.at((e.k1 + e.k2) / 2);
  // At 8 m a pixel the widths of 3.75 and 5.25 m come to about 0.47 and 0.66 pixels, so both edges
  // lie within a pixel of the centre line.
  canvas.setView({mid.x, mid.y}, 8.0);
  const QImage without = canvas.image();
  data.crossSection = WidenedSection();
  canvas.setData(data);
  // Set again after the new data, so that both images show exactly the same view and can be
  // compared pixel by pixel.
  canvas.setView({mid.x, mid.y}, 8.0);
  const QImage with = canvas.image();
  // Only the legend, in the top left corner, gains its 路边线 entry.
  const QRect legend(0, 0, 200, 200);
  int differ = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (!legend.contains(x, y) && with.pixel(x, y) != without.pixel(x, y)) ++differ;
  EXPECT_EQ(differ, 0);
  // Shows that the cross section did reach the drawing. Without this, a canvas that ignored it
  // would also pass the count of zero above.
  EXPECT_NE(with.copy(legend), without.copy(legend));
}

TEST_F(PlanFixture, AtTheClosestZoomLongChordsStillPassThroughTheView) {
  // 1 m is 200 pixels: the first straight is one chord 40,000 pixels long, cut to the view.
  show();
  for (const int kind : {Straight, Circular}) {
    SCOPED_TRACE(kind);
    const CentreElement& e = element(kind);
    const CentreSample s = e.at(e.k1 + 0.4 * (e.k2 - e.k1));
    // The request of 0.001 is finer than the view allows. The next check expects 0.005, so setView
    // must limit the scale and not take it as given.
    canvas.setView({s.x, s.y}, 0.001);
    EXPECT_EQ(canvas.viewport().metresPerPixel, 0.005);
    const QImage image = canvas.image();
    // The view was centred on the sample, so the sample must appear in the middle of the 800 x 600
    // canvas.
    EXPECT_TRUE(ColourNear(image, QPointF(400, 300),
                           kind == Straight ? ui::qt::PLAN_STRAIGHT : ui::qt::PLAN_CIRCULAR));
  }
}

TEST_F(PlanFixture, XIsUpYIsRightAtEqualScale) {
  show();
  const PlanViewport view = canvas.viewport();
  // Plane coordinates have X to the north and Y to the east, while device x runs right and device
  // y runs down. Going 100 m north must therefore lower only the device y, and going 100 m east
  // must raise only the device x.
  const QPointF o = view.toDevice(3000000, 500000);
  const QPointF north = view.toDevice(3000100, 500000);
  const QPointF east = view.toDevice(3000000, 500100);
  EXPECT_DOUBLE_EQ(north.x(), o.x());
  EXPECT_LT(north.y(), o.y());
  EXPECT_DOUBLE_EQ(east.y(), o.y());
  EXPECT_GT(east.x(), o.x());
  // The same 100 m must cover as many pixels upwards as to the right; otherwise angles and circles
  // would be distorted.
  EXPECT_NEAR(o.y() - north.y(), east.x() - o.x(), 1e-9);
  // Back from pixels to the plane.
  for (const QPointF p : {QPointF(0, 0), QPointF(123.5, 456.25), QPointF(799, 599)}) {
    const PlanePoint at = view.toPlane(p);
    const QPointF again = view.toDevice(at.x, at.y);
    // Exact equality cannot be asked for: near 3,000,000 a double resolves about 5e-10 m, and that
    // rounding comes back as a tiny fraction of a pixel.
    EXPECT_NEAR(again.x(), p.x(), 1e-6);
    EXPECT_NEAR(again.y(), p.y(), 1e-6);
  }
}

TEST_F(PlanFixture, StakesFindingsAndReversePointsAreMarkedAtTheirCoordinates) {
  // Stakes 15 m left of the line, a finding on row 3 (SC), a reverse point and its foot.
  const CentreElement& arc = element(Circular);
  std::vector<QPointF> expected;
  for (double k = arc.k1 + 40; k < arc.k2 - 20; k += 60) {
    const StakePosition p = EvaluateSegment(arc.kind, arc.turnSign, arc.k1, arc.p1, arc.r1, arc.k2,
                                            arc.p2, arc.r2, k, -15, PI * 0.5);
    data.stakes.push_back({k, p.x, p.y});
  }
  // Rows of findings count from 1, so row 3 is data.records[2], the record read again below for
  // the expected position.
  data.findings.push_back({3, "gap"});
  const CentreSample foot = arc.at(arc.k1 + 150);
  // The flag says that the point has a foot on the line, whose coordinates follow it. The point
  // itself stands 30 m off in both X and Y, so the two marks can be checked separately.
  data.reversePoints.push_back({"P1", foot.x + 30, foot.y - 30, true, foot.x, foot.y});
  show();
  const QImage image = canvas.image();
  const PlanViewport view = canvas.viewport();
  for (const PlanStake& s : data.stakes) {
    SCOPED_TRACE(s.chainage);
    EXPECT_TRUE(ColourNear(image, view.toDevice(s.x, s.y), ui::qt::PLAN_STAKE));
  }
  const ControlRecord::Fields sc = ControlRecord::split(data.records[2]);
  const QPointF finding = view.toDevice(ScanDouble(sc.x), ScanDouble(sc.y));
  // The mark is probed 10 pixels to the right and 10 above, not at the change point itself, where
  // the centre line and other marks are drawn too.
  EXPECT_TRUE(ColourNear(image, finding + QPointF(10, 0), ui::qt::PLAN_FINDING));
  EXPECT_TRUE(ColourNear(image, finding - QPointF(0, 10), ui::qt::PLAN_FINDING));
  EXPECT_TRUE(ColourNear(image, view.toDevice(foot.x + 30, foot.y - 30), ui::qt::PLAN_REVERSE));
  EXPECT_TRUE(
      ColourNear(image, view.toDevice(foot.x, foot.y) + QPointF(3, 0), ui::qt::PLAN_REVERSE));
}

TEST_F(PlanFixture, JdsOfTheTableAreMarkedAndTheViewHoldsThem) {
  const ControlRecord::Fields first = ControlRecord::split(data.records.front());
  const ControlRecord::Fields last = ControlRecord::split(data.records.back());
  const CentreSample middle = element(Circular).at(element(Circular).k1 + 50);
  const PlanePoint jd(middle.x + 120, middle.y - 120);  // outside the curve
  data.intersections = {{"QD", PlanePoint(ScanDouble(first.x), ScanDouble(first.y))},
                        {"JD1", jd},
                        {"ZD", PlanePoint(ScanDouble(last.x), ScanDouble(last.y))}};
  show();
  const QImage image = canvas.image();
  const PlanViewport view = canvas.viewport();
  const QPointF q = view.toDevice(jd.x, jd.y);
  // The JD lies well off the road, so it is on the canvas only if fit() counts the intersections
  // in its extent as well as the centre line.
  ASSERT_TRUE(image.rect().contains(q.toPoint()));
  EXPECT_TRUE(Tinted(image, q + QPointF(4, 0), ui::qt::PLAN_INTERSECTION));
  EXPECT_TRUE(Tinted(image, q - QPointF(0, 4), ui::qt::PLAN_INTERSECTION));
}

TEST_F(PlanFixture, SettingOutDrawsTheStationAndLinesToTheStakes) {
  const CentreElement& e = element(Straight);
  data.resultMode = SettingOut;
  const CentreSample s = e.at(e.k1 + 100);
  PlanStation station;
  station.station = PlanePoint(s.x - 80, s.y + 80);
  station.orientation = PlanePoint(s.x - 200, s.y + 250);
  data.stations.push_back(station);
  const CentreSample stake = e.at(e.k1 + 40);
  // The last value is the index into data.stations of the station this stake is set out from; here
  // the first one.
  data.stakes.push_back({e.k1 + 40, stake.x, stake.y, 0});
  show();
  const QImage image = canvas.image();
  const PlanViewport view = canvas.viewport();
  const QPointF from = view.toDevice(station.station.x, station.station.y);
  const QPointF to = view.toDevice(stake.x, stake.y);
  EXPECT_TRUE(ColourNear(image, from, ui::qt::PLAN_STATION));
  // The points are taken between the ends, because at the ends the marks of the station and the
  // stake could hide a missing line.
  for (const double share : {0.3, 0.5, 0.7})
    EXPECT_TRUE(Tinted(image, from + share * (to - from), ui::qt::PLAN_STATION)) << share;
  // A stake seen from a second station gets its line from there, not from the first.
  PlanStation other;
  other.station = PlanePoint(s.x + 90, s.y - 140);
  other.orientation = PlanePoint(s.x + 300, s.y - 100);
  data.stations.push_back(other);
  const CentreSample second = e.at(e.k1 + 160);
  data.stakes.push_back({e.k1 + 160, second.x, second.y, 1});
  // There is no new fit here. The positions taken from the earlier viewport are still used for
  // this image, so the test also relies on setData leaving the view where it was.
  canvas.setData(data);
  const QImage two = canvas.image();
  const QPointF otherFrom = view.toDevice(other.station.x, other.station.y);
  const QPointF secondTo = view.toDevice(second.x, second.y);
  EXPECT_TRUE(Tinted(two, (otherFrom + secondTo) / 2, ui::qt::PLAN_STATION));
  // These are the two wrong pairings: first station to second stake, and second station to first
  // stake. Lines there would mean that the index of the stake is ignored.
  EXPECT_FALSE(Tinted(two, (from + secondTo) / 2, ui::qt::PLAN_STATION));
  EXPECT_FALSE(Tinted(two, (otherFrom + to) / 2, ui::qt::PLAN_STATION));
  // Without a station: no line.
  data.stakes.front().station = -1;
  canvas.setData(data);
  EXPECT_FALSE(Tinted(canvas.image(), (from + to) / 2, ui::qt::PLAN_STATION));
}

TEST_F(PlanFixture, NorthArrowPointsUp) {
  show();
  const QImage image = canvas.image();
  const QRectF a = PlanCanvas::northArrowRect(canvas.size(), 1.0);
  // Rows of the arrow head: black pixels across the head's width grow from the tip down.
  auto blackWidth = [&](double share) {
    // The share goes from the top of the arrow's rectangle, 0, to its bottom, 1. The scan of this
    // row reaches 2 pixels beyond each side, so smoothing or rounding at the border cuts nothing
    // off.
    const int y = static_cast<int>(a.top() + share * a.height());
    int n = 0;
    for (int x = static_cast<int>(a.left()) - 2; x <= a.right() + 2; ++x)
      if ((image.pixel(x, y) & 0xffffff) == (ui::qt::PLAN_NORTH & 0xffffff)) ++n;
    return n;
  };
  // The head's left half is black, widening from the tip at the top; its right half is
  // white, so a head pointing down or sideways fails these rows.
  EXPECT_LE(blackWidth(0.03), 3);
  EXPECT_GT(blackWidth(0.2), blackWidth(0.05));
  EXPECT_GT(blackWidth(0.4), blackWidth(0.2));
  // Only the left half of the head is black, so a quarter of the full width is already half of
  // what that side can hold.
  EXPECT_GE(blackWidth(0.4), static_cast<int>(a.width() * 0.25));
  const int y = static_cast<int>(a.top() + 0.4 * a.height());
  // Masking with 0xffffff drops the alpha byte, leaving 0 for black and 0xffffff for white. The
  // two probes lie 15 percent of the width to either side of the axis.
  EXPECT_EQ(image.pixel(static_cast<int>(a.center().x() - a.width() * 0.15), y) & 0xffffff, 0u);
  EXPECT_EQ(image.pixel(static_cast<int>(a.center().x() + a.width() * 0.15), y) & 0xffffff,
            0xffffffu);
}

TEST_F(PlanFixture, PointerShowsCoordinatesAndNearTheLineChainageAndOffset) {
  show();
  const CentreElement& arc = element(Circular);
  const double k = arc.k1 + 75.25;
  struct Case {
    double offset;
    bool chainageShown;
  } cases[] = {{0, true}, {-12.5, true}, {49.0, true}, {-51.0, false}};
  const PlanViewport view = canvas.viewport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const StakePosition p = EvaluateSegment(arc.kind, arc.turnSign, arc.k1, arc.p1, arc.r1, arc.k2,
                                            arc.p2, arc.r2, k, c.offset, PI * 0.5);
    // The readout has to invert the whole chain: a chainage and an offset were turned into plane
    // coordinates and then into a pixel, and the text must give back the same chainage and offset
    // to three decimals.
    const QString text = canvas.pointerText(view.toDevice(p.x, p.y));
    EXPECT_TRUE(text.contains(QStringLiteral("X = ") + QString::fromStdString(FormatFixed(p.x, 3))))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Y = ") + QString::fromStdString(FormatFixed(p.y, 3))));
    // Comparing with the flag checks both directions: the text must be there near the line and
    // must be absent far from it.
    EXPECT_EQ(text.contains(QStringLiteral("桩号 = ") + QString::fromStdString(FormatFixed(k, 3))),
              c.chainageShown);
    EXPECT_EQ(
        text.contains(QStringLiteral("偏距 = ") + QString::fromStdString(FormatFixed(c.offset, 3))),
        c.chainageShown);
  }
}

TEST_F(PlanFixture, WheelZoomsAboutThePointerAndDragPans) {
  show();
  canvas.show();
  const double fitted = canvas.viewport().metresPerPixel;
  const QPointF at(200, 150);
  const PlanePoint under = canvas.viewport().toPlane(at);
  // An angle delta of 120 is one notch of a usual wheel. Turned forward it divides the metres per
  // pixel by 1.25, so a scale of 2 would become 1.6.
  QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&canvas, &wheel);
  EXPECT_NEAR(canvas.viewport().metresPerPixel, fitted / 1.25, fitted * 1e-12);
  // Zooming about the pointer means that the centre moves as well: the plane point under pixel
  // (200, 150) has to be the same before and after.
  const PlanePoint still = canvas.viewport().toPlane(at);
  EXPECT_NEAR(still.x, under.x, 1e-6);
  EXPECT_NEAR(still.y, under.y, 1e-6);

  const PlanePoint before = canvas.viewport().centre;
  QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  QTest::mouseMove(&canvas, QPoint(450, 280));
  QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(450, 280));
  const double mpp = canvas.viewport().metresPerPixel;
  // Dragged 50 px right and 20 px up: the plan follows the pointer.
  EXPECT_NEAR(canvas.viewport().centre.y, before.y - 50 * mpp, 1e-6);
  EXPECT_NEAR(canvas.viewport().centre.x, before.x - 20 * mpp, 1e-6);

  // A double click undoes the zoom and the pan by fitting the view again.
  QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
  EXPECT_DOUBLE_EQ(canvas.viewport().metresPerPixel, fitted);
}

TEST_F(PlanFixture, NewControlDataKeepsAMovedViewWhileItShowsTheRoad) {
  show();
  const PlanViewport fitted = canvas.viewport();
  const PlanePoint near = canvas.viewport().toPlane(QPointF(500, 300));
  // Moves the centre 100 pixels to the right of the fitted one, so the view counts as moved while
  // the road is still in sight.
  canvas.centreOn(near.x, near.y);
  // One more record at the end: the moved view stays.
  data.records.push_back(
      ControlRecord::compose("1000", testing::GBK_END, testing::GBK_INFINITY, "3000300", "500900"));
  canvas.setData(data);
  // Compared exactly: the kept centre must be the stored value, not one worked out again from the
  // new data.
  EXPECT_EQ(canvas.viewport().centre.x, near.x);
  EXPECT_EQ(canvas.viewport().centre.y, near.y);
  // Another road 50 km away: fitted to it.
  DesignCurve far;
  far.start = PlanePoint(3050000.0, 500000.0);
  data.records = DesignRecords(far);
  // The moved view now shows nothing of the road. Keeping it would leave an empty canvas, so here
  // the new data must cause a fit, and the centre shifts by the same 50,000 m as the start.
  canvas.setData(data);
  EXPECT_NEAR(canvas.viewport().centre.x, fitted.centre.x + 50000, 1.0);
}

TEST_F(PlanFixture, ManyStakesAreThinnedToWhatTheScaleCanShow) {
  // 100,000 stakes along the line: marks and labels stay apart and all of the line shows.
  const CentreElement& arc = element(Circular);
  for (int i = 0; i < 100000; ++i) {
    const CentreSample s = arc.at(arc.k1 + (arc.k2 - arc.k1) * i / 100000.0);
    data.stakes.push_back({s.chainage, s.x, s.y});
  }
  show();
  const QImage image = canvas.image();
  const PlanViewport view = canvas.viewport();
  const CentreSample mid = arc.at((arc.k1 + arc.k2) / 2);
  // Thinning may leave out marks only where others remain close by, so a stake colour must still
  // be found in the middle of the arc.
  EXPECT_TRUE(ColourNear(image, view.toDevice(mid.x, mid.y), ui::qt::PLAN_STAKE));
}

TEST_F(PlanFixture, LabelsNeverOverlapAndStakeLabelsStandOnRoundChainages) {
  // A stake every metre, findings crowding rows 2 and 3 (two of them on row 2, and row 4 at
  // the same point as row 3), reverse points and a station beside the change points.
  for (const CentreElement& e : line.elements)
    for (double k = std::ceil(e.k1); k < e.k2; k += 1.0) {
      const CentreSample s = e.at(k);
      data.stakes.push_back({k, s.x, s.y});
    }
  // Row 4 takes over the coordinates of row 3 but keeps its own chainage, so findings on both rows
  // fall on one point and have to share a label.
  data.records[3] = ControlRecord::compose(ControlRecord::split(data.records[3]).chainage,
                                           testing::GBK_CIRCULAR, "500",
                                           ControlRecord::split(data.records[2]).x,
                                           ControlRecord::split(data.records[2]).y);
  data.findings = {{2, "gap"}, {2, "kink"}, {3, "radius"}, {4, "gap"}};
  for (int i = 0; i < 6; ++i) {
    const ControlRecord::Fields f = ControlRecord::split(data.records[i]);
    data.reversePoints.push_back({"P" + std::to_string(i), ScanDouble(f.x) + 3,
                                  ScanDouble(f.y) + 3, false, 0, 0});
  }
  show();
  const PlanViewport fitted = canvas.viewport();
  const PlanStake& middle = data.stakes[data.stakes.size() / 2];
  const struct {
    double metresPerPixel;
    // The step follows the scale. At 0.05 m a pixel 5 m are 100 pixels, and at 0.01 m a pixel 1 m
    // is 100 pixels as well, so the labels stay about equally far apart on the canvas.
    double step;  // every stake label's chainage is a multiple of it
  } views[] = {{fitted.metresPerPixel, 50}, {0.05, 5}, {0.01, 1}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.metresPerPixel);
    if (v.metresPerPixel != fitted.metresPerPixel)
      canvas.setView({middle.x, middle.y}, v.metresPerPixel);
    // The picture itself is not needed. Drawing places the labels for the current view, so it has
    // to come before labels() is read.
    canvas.image();
    const std::vector<ui::qt::PlacedLabel>& labels = canvas.labels();
    int stakes = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(canvas.rect().contains(labels[i].box.toAlignedRect())) << labels[i].text.toStdString();
      // Starting at i + 1 compares each pair of boxes once and no box with itself.
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
            << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
      if (labels[i].kind != ui::qt::LabelKind::Stake) continue;
      ++stakes;
      const double k = labels[i].text.toDouble();
      EXPECT_EQ(std::fmod(k, v.step), 0.0) << k;
    }
    // Without a least number, a canvas that drew no stake labels would pass the checks on overlap
    // and round chainages.
    EXPECT_GE(stakes, 3);
  }
  // Fitted, the findings of one point are one label, lines in the order of the list.
  canvas.fit();
  canvas.image();
  QStringList findings;
  for (const ui::qt::PlacedLabel& l : canvas.labels())
    if (l.kind == ui::qt::LabelKind::Finding) findings << l.text;
  // Sorted because the order in which labels are placed is not part of the check. The order of the
  // lines within a label is, so "gap" must stand before "kink".
  findings.sort();
  EXPECT_EQ(findings, QStringList({QStringLiteral("gap\nkink"), QStringLiteral("radius\ngap")}));
}

TEST(PlanCanvasInput, WildControlDataDrawsWhatItCan) {
  using testing::GBK_CIRCULAR;
  using testing::GBK_END;
  using testing::GBK_INFINITY;
  using testing::GBK_STRAIGHT;
  using testing::GBK_TRANSITION;
  // Each record breaks something else: coordinates beyond any pixel range, a zero radius, a
  // repeated chainage, equal radii or text without numbers. The canvas must neither crash nor hang
  // on them.
  const std::vector<std::string> records = {
      ControlRecord::compose("0", GBK_STRAIGHT, GBK_INFINITY, "1e300", "-1e300"),
      ControlRecord::compose("100", GBK_CIRCULAR, "0", "100", "0"),     // radius 0
      ControlRecord::compose("100", GBK_TRANSITION, "50", "100", "0"),  // duplicate chainage
      ControlRecord::compose("200", GBK_TRANSITION, "50", "200", "0"),  // equal radii
      ControlRecord::compose("abc", "?", "x", "y", "z"),                // no numbers
      ControlRecord::compose("300", GBK_END, GBK_INFINITY, "300", "1e-300"),
  };
  PlanCanvas canvas;
  canvas.resize(400, 300);
  PlanData data;
  data.records = records;
  data.stakes = {{0, 1e300, -1e300}, {50, 50, 0}, {60, -1e308, 1e308}};
  // Row 99 has no record among the six, so the canvas must check the row before it looks up a
  // position.
  data.findings = {{1, "gap"}, {99, "row beyond the list"}};
  data.reversePoints = {{"P", 1e300, 0, true, -1e300, 0}};
  data.stations = {PlanStation{"S", "O", {1e300, 1e300}, {-1e300, 0}}};
  // Joins an ordinary stake to the station at 1e300, which asks for a sight line with one end far
  // outside the canvas.
  data.stakes[1].station = 0;
  canvas.setData(data);
  // From a far overview to finer than the closest zoom, so the huge coordinates meet both very
  // small and very large factors.
  for (const double mpp : {1e9, 1.0, 0.001}) {
    canvas.setView({50, 0}, mpp);
    const QImage image = canvas.image();
    EXPECT_EQ(image.size(), QSize(400, 300));
    EXPECT_FALSE(canvas.pointerText(QPointF(200, 150)).isEmpty());
  }
  canvas.fit();
  // This also catches a NaN scale, since every comparison with NaN is false.
  EXPECT_GT(canvas.viewport().metresPerPixel, 0);
  EXPECT_FALSE(canvas.image().isNull());
}

TEST(PlanExport, PdfAndPngAreWritten) {
  testing::TempFolder folder;
  PlanView view;
  view.resize(900, 640);
  PlanData data;
  data.records = DesignRecords(DesignCurve{});
  data.fileName = "curve.kvd";
  view.setData(data);
  const QString pdf = QString::fromStdString((folder / "plan.pdf").string());
  ASSERT_TRUE(view.exportPdf(pdf, testing::LocalTime(2026, 12, 22, 10, 0, 0)));
  const std::string bytes = testing::ReadFileBytes(folder / "plan.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  // The header alone would also be there in an empty document; the size shows that a page with
  // content was written.
  EXPECT_GT(bytes.size(), 2000u);
  const QString png = QString::fromStdString((folder / "plan.png").string());
  ASSERT_TRUE(view.exportImage(png));
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips the
  // first byte.
  EXPECT_EQ(testing::ReadFileBytes(folder / "plan.png").substr(1, 3), "PNG");
  // A folder that does not exist: refused, nothing left behind.
  EXPECT_FALSE(view.exportPdf(QString::fromStdString((folder / "no" / "plan.pdf").string()), 0));
}

TEST(PlanExport, ButtonsAskForAFileNamedAfterTheControlData) {
  testing::TempFolder folder;
  PlanView view;
  PlanData data;
  data.records = DesignRecords(DesignCurve{});
  data.fileName = "curve.kvd";
  view.setData(data);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const struct {
    const char* button;
    const char* suggested;
    const char* chosen;
    // The first four bytes expected in the written file. In the PNG entry the hex escape ends
    // after 89, because P is not a hex digit, so that string too is four bytes long.
    const char* magic;
  } cases[] = {{"planExportPdf", "curve.pdf", "out.pdf", "%PDF"},
               {"planExportImage", "curve.png", "out.png", "\x89PNG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    QString suggested;
    const QString chosen = QString::fromStdString((folder / c.chosen).string());
    // The second character is P in both "%PDF" and the PNG signature, so only the third, D or N,
    // tells the two cases apart.
    const bool image = c.magic[1] == 'P' && c.magic[2] == 'N';
    QSize proposed;
    // The image asks for its size first: twice the window's, kept in its proportions.
    if (image)
      OnModal<ui::qt::PlanImageSizeDialog>([&](ui::qt::PlanImageSizeDialog* dialog) {
        proposed = dialog->imageSize();
        // Only the width is set. The dialog must adjust the height by itself for the written image
        // to be three times the canvas in both directions, as checked at the end.
        dialog->findChild<QSpinBox*>(QStringLiteral("planImageWidth"))
            ->setValue(view.canvas()->width() * 3);
        dialog->accept();
      });
    // Must be set up before the click below: the click runs the dialogs modally and does not
    // return until they are closed.
    OnModal<QFileDialog>([&](QFileDialog* dialog) {
      suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      testing::SelectFile(dialog, chosen);
      // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
      // virtual, so the file dialog's own version still runs.
      static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
    });
    QTest::mouseClick(view.findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
    EXPECT_EQ(suggested, QString::fromLatin1(c.suggested));
    EXPECT_EQ(testing::ReadFileBytes(folder / c.chosen).substr(0, 4), c.magic);
    if (image) {
      EXPECT_EQ(proposed, view.canvas()->size() * 2);
      EXPECT_EQ(QImage(chosen).size(), view.canvas()->size() * 3);
    }
  }
}

TEST(PlanExport, PageHoldsTheViewAtItsRoundScale) {
  PlanView view;
  view.resize(900, 640);
  PlanData data;
  data.records = DesignRecords(DesignCurve{});
  data.fileName = "curve.kvd";
  view.setData(data);
  view.canvas()->resize(880, 580);
  view.canvas()->fit();
  // An A4 landscape page at 100 dpi.
  QImage page(1169, 827, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  QPainter painter(&page);
  // The scale returned is plan metres per metre of paper, for example 2000 for 1:2000. The checks
  // below rebuild the page's geometry from this number alone.
  const double scale = view.paintPage(painter, QRectF(page.rect()), 100, 0);
  painter.end();
  const PlanViewport shown = view.canvas()->viewport();
  const double metres = shown.rect.width() * shown.metresPerPixel;
  const double paper = metres / scale;  // metres of paper the view's width takes
  // The right side is the page width in metres: 1169 pixels at 100 dpi are 11.69 inches, or about
  // 0.297 m.
  EXPECT_LE(paper, page.width() * 0.0254 / 100);
  EXPECT_GT(paper * 5, page.width() * 0.0254 / 100 * 0.9);  // within one round step
  // Near both ends the road is on the page in the straight's colour, where the page's scale
  // puts it.
  const CentreLine line = SampleCentreLine(data.records, 0.01);
  // At 100 dpi this is 81.25 pixels. With the gap of 6.25 pixels subtracted below, 739.5 of the
  // 827 pixel rows are left for the plan, whose middle then lies above the middle of the page.
  const double blockHeight = 26 * (100.0 / 96) * 3;
  // One pixel at 100 dpi is 0.000254 m of paper, and times the scale that gives the metres per
  // pixel: 0.508 at 1:2000. The centre is the one shown on the canvas.
  const PlanViewport onPage{
      QRectF(0, 0, page.width(), page.height() - blockHeight - 6 * 100.0 / 96), shown.centre,
      scale * 0.0254 / 100, 100.0 / 96};
  for (const CentreSample& s : {line.elements.front().at(20), line.elements.back().at(880)}) {
    SCOPED_TRACE(s.chainage);
    EXPECT_TRUE(ColourNear(page, onPage.toDevice(s.x, s.y), ui::qt::PLAN_STRAIGHT, 1));
  }
}

TEST(PlanExport, ScaleIsRoundAndHoldsTheView) {
  struct Case {
    // The exact scale is metres / paper, rounded up so that the view still fits: 100 / 0.1 is 1000
    // and stays, 1010 becomes 2000 and 4500 becomes 5000. An extent of zero gives 1, so the scale
    // never becomes zero here.
    double metres, paper, scale;
  } cases[] = {{100, 0.1, 1000}, {101, 0.1, 2000}, {450, 0.1, 5000}, {0.5, 0.1, 5}, {0, 0.1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metres);
    EXPECT_DOUBLE_EQ(PlanView::RoundScale(c.metres, c.paper), c.scale);
  }
}

TEST(QtPlanView, OpensBesideTheMainWindow) {
  QWidget main;
  const QRect screen = main.screen()->availableGeometry();
  main.resize(screen.width() / 3, screen.height() / 2);
  // With room on the right it goes there; with the main window at the right edge, on its left.
  for (const bool atRight : {false, true}) {
    SCOPED_TRACE(atRight);
    // QRect::right() is the last column inside the rectangle, hence the + 1. On a screen with
    // columns 0 to 1919, a window 640 wide goes to 1280 and ends exactly at the edge.
    main.move(atRight ? screen.right() + 1 - main.frameGeometry().width() : screen.left(),
              screen.top());
    PlanView view;
    view.placeBeside(main);
    // pos() is the corner of the window with its frame, so it is paired with the size of the frame
    // and not with size().
    const QRect plan(view.pos(), view.frameGeometry().size());
    EXPECT_FALSE(plan.intersects(main.frameGeometry()));
    EXPECT_TRUE(screen.contains(plan));
    EXPECT_EQ(plan.top(), main.frameGeometry().top());
    if (atRight)
      EXPECT_LT(plan.right(), main.frameGeometry().left());
    else
      EXPECT_GT(plan.left(), main.frameGeometry().right());
  }
  // A main window in the middle with no room on either side moves over to make it.
  PlanView view;
  const int least = std::max(view.minimumSizeHint().width(), PlanView::BESIDE_WIDTH);
  // Leaves the view's least width plus 40 pixels free in all. Centred, that is only half on each
  // side: with a least width of 400, 220 pixels left and right. The view fits only once the main
  // window moves aside.
  main.resize(screen.width() - least - 40, screen.height() / 2);
  main.move(screen.left() + (screen.width() - main.frameGeometry().width()) / 2, screen.top());
  view.placeBeside(main);
  const QRect plan(view.pos(), view.frameGeometry().size());
  EXPECT_FALSE(plan.intersects(main.frameGeometry()));
  EXPECT_TRUE(screen.contains(plan));
  EXPECT_TRUE(screen.contains(main.frameGeometry()));
}

// Runs the main window modally; `steps` acts on it and must end with the window closed.
void RunMainWindow(const std::function<void(ui::qt::QtToolkit&, QWidget*)>& steps) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool ran = false;
  // Has to be arranged before runModal(), which blocks until the window is closed; the steps run
  // from inside it.
  OnModal<QDialog>([&](QDialog* w) {
    steps(toolkit, w);
    ran = true;
    // A failed ASSERT in the steps only leaves that function, with the window still open. Closing
    // it here, with the answer to its question prepared first, lets runModal() return so that the
    // test ends.
    if (w->isVisible()) {
      AnswerMessage(QMessageBox::Yes, nullptr, w);
      w->close();
    }
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  // If the window never came up, the steps would not have run and none of their checks could fail.
  EXPECT_TRUE(ran);
}

TEST(QtPlanView, F9OpensAModelessViewThatFollowsTheMainWindow) {
  RunMainWindow([](ui::qt::QtToolkit& toolkit, QWidget* w) {
    auto* main = static_cast<ui::qt::QtDialog*>(w);
    const auto* bar = w->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* m : bar->actions()) titles << m->text();
    const qsizetype tools = titles.indexOf(QString::fromUtf16(u"工具(&T)"));
    ASSERT_GE(tools, 0);
    EXPECT_GT(tools, titles.indexOf(QString::fromUtf16(u"文件(&F)")));
    EXPECT_LT(tools, titles.indexOf(QString::fromUtf16(u"帮助(&H)")));
    auto* action = w->findChild<QAction*>(QStringLiteral("actionPlanView"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F9));

    for (const std::string& r : DesignRecords(DesignCurve{}))
      main->insertRow(ID_CONTROL_LIST, -1, r);
    w->activateWindow();
    // Key presses reach a shortcut only in the active window, so the test waits for activation
    // before it sends F9.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F9);
    PlanView* view = toolkit.planView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("planView"));
    EXPECT_EQ(view->windowTitle(), QString::fromUtf16(u"线形图"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isWindow());
    EXPECT_EQ(view->windowModality(), Qt::NonModal);
    // The rows were inserted before the view was opened, so opening it must already pass on the
    // six control records.
    EXPECT_EQ(view->canvas()->data().records.size(), 6u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));

    // The modal main window does not block it: a double click from the window system
    // (which drops the input of blocked windows) fits the zoomed view again.
    const PlanViewport fitted = view->canvas()->viewport();
    view->canvas()->setView(fitted.centre, fitted.metresPerPixel / 4);
    const QPoint at = view->canvas()->mapTo(view, QPoint(100, 100));
    // Sent to the window handle and not to the widget, so that the event takes the path on which
    // Qt drops input for blocked windows. The position was mapped from the canvas to the window
    // for this reason.
    QTest::mouseDClick(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_DOUBLE_EQ(view->canvas()->viewport().metresPerPixel, fitted.metresPerPixel);
    // So does Home.
    view->canvas()->setView(fitted.centre, fitted.metresPerPixel * 3);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view->canvas()->viewport().metresPerPixel, fitted.metresPerPixel);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // 计算 updates it; selecting a result row centres it on the stake.
    main->setText(ID_END, "900");
    main->setText(ID_INTERVAL, "100");
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_COMPUTE)), Qt::LeftButton);
    // An end of 900 with an interval of 100 gives ten stakes when counted from 0, both ends
    // included.
    ASSERT_EQ(view->canvas()->data().stakes.size(), 10u);
    main->selectRow(ID_RESULT_LIST, 3);
    auto* results = w->findChild<QListView*>(QString::number(ID_RESULT_LIST));
    // Row 4 of the model belongs to stakes[3], so one row of the list stands before the first
    // stake.
    const QModelIndex index = results->model()->index(4, 0);
    results->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    const PlanStake& stake = view->canvas()->data().stakes[3];
    EXPECT_EQ(view->canvas()->viewport().centre.x, stake.x);
    EXPECT_EQ(view->canvas()->viewport().centre.y, stake.y);

    // A second F9 raises the same window.
    QTest::keyClick(w, Qt::Key_F9);
    EXPECT_EQ(toolkit.planView(), view);
    view->close();
    EXPECT_FALSE(toolkit.planViewShown());

    // Closing: the results are not saved (No), then quit (Yes).
    OnModal<QMessageBox>(
        [w](QMessageBox* box) {
          // The second question appears while the click on No is still being handled, so its
          // answer must be prepared before that click.
          AnswerMessage(QMessageBox::Yes, nullptr, w);
          box->button(QMessageBox::No)->click();
        },
        w);
    // Closing blocks in the questions, so the handler above has to be in place first.
    w->close();
  });
}

}  // namespace
}  // namespace kelvane
