// The profile view drawn offscreen: the design line's pixels, zoom, exaggeration and the
// exports, and the window opened from the main window's 工具 menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/ProfileView.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"
#include "ui/qt/WindowPlacement.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::ColourNear;
using testing::OnModal;
using testing::Tinted;
using ui::qt::ProfileCanvas;
using ui::qt::PlaceBeside;
using ui::qt::ProfileView;

// The first worked example: +5 % then -4 % at K5+030, R 2000 (curve K4+940 to K5+120).
ProfileViewData Example() {
  ProfileViewData data;
  data.fileName = "road.kvd";
  data.pvis = {{4800, 416.18}, {5030, 427.68, 2000}, {5300, 416.88}};
  for (double c = 4800; c <= 5300; c += 10) data.stakeChainages.push_back(c);
  data.stakeChainages.push_back(9000);  // beyond the profile: not drawn
  return data;
}

TEST(QtProfileView, DrawsTheCurveAtItsDesignElevation) {
  ProfileView view;
  view.resize(900, 520);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setData(Example());
  ProfileCanvas* canvas = view.canvas();
  EXPECT_EQ(canvas->drawing().stakes.size(), 51u);
  ASSERT_EQ(canvas->drawing().curves.size(), 1u);
  const QImage image = canvas->image();
  if (const char* dump = std::getenv("PROFILE_VIEW_DUMP")) image.save(QString::fromLocal8Bit(dump));
  const ui::qt::ProfileViewport v = canvas->viewport();
  EXPECT_EQ(v.exaggeration, 10.0);
  // The curve in its colour between the stakes: 425.280 + 0.05·5 - (65² - 60²)/4000 at K5+005,
  // and at K5+085 425.280 - 0.04·5 + (40² - 35²)/4000, from the worked example's values.
  EXPECT_TRUE(ColourNear(image, v.toDevice(5005, 425.28 + 0.25 - 0.15625), ui::qt::PROFILE_CURVE, 2));
  EXPECT_TRUE(ColourNear(image, v.toDevice(5085, 425.28 - 0.2 + 0.09375), ui::qt::PROFILE_CURVE, 2));
  // A grade line off the curve, in the design colour or under a stake mark.
  const QPointF onGrade = v.toDevice(4875, 416.18 + 0.05 * 75);
  EXPECT_TRUE(ColourNear(image, onGrade, ui::qt::PROFILE_DESIGN, 2) ||
              ColourNear(image, onGrade, ui::qt::PROFILE_STAKE, 2));
  // The pointer readout gives the design elevation.
  EXPECT_TRUE(canvas->pointerText(v.toDevice(5010, 425.455)).startsWith(QStringLiteral("桩号 K5+010.")));
  EXPECT_TRUE(
      canvas->pointerText(v.toDevice(5000, 425.28)).contains(QStringLiteral("设计高程 425.2")));

  // The exaggeration spin box refits; a wheel notch zooms about the pointer.
  auto* spin = view.findChild<QDoubleSpinBox*>(QStringLiteral("profileExaggeration"));
  ASSERT_NE(spin, nullptr);
  spin->setValue(20);
  EXPECT_EQ(canvas->viewport().exaggeration, 20.0);
  const ui::qt::ProfileViewport before = canvas->viewport();
  const QPointF at = before.toDevice(5030, 425);
  QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  const ui::qt::ProfileViewport after = canvas->viewport();
  EXPECT_LT(after.metresPerPixel, before.metresPerPixel);
  EXPECT_NEAR(after.toProfile(at).x(), 5030, 1e-6);
  EXPECT_NEAR(after.toProfile(at).y(), 425, 1e-6);
  canvas->fit();
  EXPECT_EQ(canvas->viewport().metresPerPixel, before.metresPerPixel);

  // The exports: a PNG of the view and a PDF page with both scales in its title block.
  testing::TempFolder folder;
  const QString png = QString::fromStdString((folder / "p.png").string());
  const QString pdf = QString::fromStdString((folder / "p.pdf").string());
  ASSERT_TRUE(view.exportImage(png));
  QImage read(png);
  EXPECT_EQ(read.size(), canvas->size());
  ASSERT_TRUE(view.exportPdf(pdf, 0));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  QImage page(1169, 827, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&page);
  const double scale = view.paintPage(painter, QRectF(0, 0, 1169, 827), 100, 0);
  EXPECT_GT(scale, 0);
  EXPECT_EQ(scale, std::pow(10.0, std::floor(std::log10(scale))) *
                       std::round(scale / std::pow(10.0, std::floor(std::log10(scale)))));
}

TEST(QtProfileView, EdgeLinesStandAtTheEdgeElevationsWhenShown) {
  ProfileView view;
  view.resize(900, 520);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto* box = view.findChild<QCheckBox*>(QStringLiteral("profileShowEdges"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("显示边线"));
  view.setData(Example());
  EXPECT_FALSE(box->isEnabled());  // no cross-section
  // Superelevation of a left-turning curve: cubic in over K4+800 to K4+950, linear out over
  // K5+150 to K5+250, with the right side widened by 0.75 m.
  ProfileViewData data = Example();
  data.crossSection = CrossSection({{4800, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, ""},
                                    {4950, 3.75, 4.5, 4, -4, CrossFallTransition::Cubic, ""},
                                    {5150, 3.75, 4.5, 4, -4, CrossFallTransition::Linear, ""},
                                    {5250, 3.75, 3.75, -2, -2, CrossFallTransition::Linear, ""}});
  view.setData(data);
  ASSERT_TRUE(box->isEnabled());
  ProfileCanvas* canvas = view.canvas();
  // Centre and edges by hand: a quarter into the cubic the weight is 3/16 − 2/64 = 0.15625, so
  // the slopes are −1.0625 % and −2.3125 % and the right width 3.8671875 m; on the curve at
  // K5+000 full superelevation; half way down the linear change +1 %, −3 % and 4.125 m.
  struct Case {
    double chainage, centre, left, right;
  } cases[] = {{4837.5, 418.055, 418.055 - 3.75 * 0.010625, 418.055 - 3.8671875 * 0.023125},
               {4875, 419.93, 419.93 + 3.75 * 0.01, 419.93 - 4.125 * 0.03},
               {5000, 425.28, 425.28 + 3.75 * 0.04, 425.28 - 4.5 * 0.04},
               {5200, 420.88, 420.88 + 3.75 * 0.01, 420.88 - 4.125 * 0.03}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chainage);
    box->setChecked(false);
    canvas->setView(c.chainage, c.centre, 0.02);  // 1 cm of elevation is 5 pixels
    const QImage hidden = canvas->image();
    ui::qt::ProfileViewport v = canvas->viewport();
    EXPECT_FALSE(Tinted(hidden, v.toDevice(c.chainage, c.left), ui::qt::PROFILE_LEFT_EDGE));
    EXPECT_FALSE(Tinted(hidden, v.toDevice(c.chainage, c.right), ui::qt::PROFILE_RIGHT_EDGE));
    box->setChecked(true);
    const QImage shown = canvas->image();
    EXPECT_TRUE(Tinted(shown, v.toDevice(c.chainage, c.left), ui::qt::PROFILE_LEFT_EDGE));
    EXPECT_TRUE(Tinted(shown, v.toDevice(c.chainage, c.right), ui::qt::PROFILE_RIGHT_EDGE));
    // Two centimetres off, the line is not there: each colour stands at its own elevation.
    EXPECT_FALSE(Tinted(shown, v.toDevice(c.chainage, c.left + 0.02), ui::qt::PROFILE_LEFT_EDGE));
    EXPECT_FALSE(
        Tinted(shown, v.toDevice(c.chainage, c.right - 0.02), ui::qt::PROFILE_RIGHT_EDGE));
    EXPECT_TRUE(canvas->pointerText(v.toDevice(c.chainage, c.centre))
                    .contains(QStringLiteral("  左边 ") +
                              QString::fromLatin1(FormatFixed(c.left, 3).c_str())));
  }
  // The legend names both colours.
  canvas->fit();
  const QImage fitted = canvas->image();
  int left = 0, right = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = fitted.width() - 200; x < fitted.width(); ++x) {
      left += (fitted.pixel(x, y) | 0xff000000u) == ui::qt::PROFILE_LEFT_EDGE;
      right += (fitted.pixel(x, y) | 0xff000000u) == ui::qt::PROFILE_RIGHT_EDGE;
    }
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
}

TEST(QtProfileView, PointerReadsStationsThroughTheEquations) {
  ProfileView view;
  view.resize(900, 520);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ProfileViewData data = Example();
  // A long chain of 20 m at length 5000: K5+000 = K4+980.
  std::string why;
  ASSERT_TRUE(data.equations.assign({{5000, 4980, "K", "K", 0}}, why));
  view.setData(data);
  ProfileCanvas* canvas = view.canvas();
  const ui::qt::ProfileViewport v = canvas->viewport();
  const QString at = canvas->pointerText(v.toDevice(5010, 425.455));
  EXPECT_TRUE(at.startsWith(QStringLiteral("桩号 K4+99"))) << at.toStdString();
  EXPECT_TRUE(at.contains(QStringLiteral("#2  设计高程 425.4"))) << at.toStdString();
  EXPECT_TRUE(canvas->pointerText(v.toDevice(5100, 424))
                  .startsWith(QStringLiteral("桩号 K5+080.")));
  EXPECT_EQ(canvas->drawing().pvis[1].lines[0], "K5+010.000");
}

TEST(QtProfileView, WithoutAProfileItSaysWhy) {
  ProfileView view;
  ProfileViewData data;
  data.status = ui::qt::ToGbk(QStringLiteral("纵断面: 无"));
  view.setData(data);
  EXPECT_TRUE(view.canvas()->drawing().empty());
  EXPECT_TRUE(view.canvas()->pointerText(QPointF(10, 10)).isEmpty());
  EXPECT_FALSE(view.canvas()->image().isNull());
}

TEST(QtProfileView, OpensBesideTheMainWindow) {
  QWidget main;
  const QRect screen = main.screen()->availableGeometry();
  // Room for the narrowest view on either side.
  const int least = std::max(ProfileView().minimumSizeHint().width(), ProfileView::BESIDE_WIDTH);
  main.resize(std::min(screen.width() / 3, screen.width() - least - 20), screen.height() / 2);
  for (const bool atRight : {false, true}) {
    SCOPED_TRACE(atRight);
    main.move(atRight ? screen.right() + 1 - main.frameGeometry().width() : screen.left(),
              screen.top() + 20);
    ProfileView view;
    view.placeBeside(main);
    const QRect frame(view.pos(), view.frameGeometry().size());
    EXPECT_FALSE(frame.intersects(main.frameGeometry()));
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_EQ(frame.top(), main.frameGeometry().top());
    EXPECT_GE(frame.width(), ProfileView::BESIDE_WIDTH);
  }
}

TEST(QtProfileView, TakesTheSideThePlanViewLeavesFree) {
  QWidget main, window;
  const QRect screen = main.screen()->availableGeometry();
  main.resize(screen.width() / 3, screen.height() / 2);
  main.move(screen.left() + screen.width() / 3, screen.top());
  window.resize(screen.width() / 4, screen.height() / 2);
  const int least = screen.width() / 5;
  const QRect m = main.frameGeometry();
  const QRect onRight(m.right() + 9, m.top(), least, m.height());
  const QRect onLeft(m.left() - 9 - least, m.top(), least, m.height());
  PlaceBeside(window, main, least, &onRight);
  EXPECT_LT(window.frameGeometry().right(), m.left());
  PlaceBeside(window, main, least, &onLeft);
  EXPECT_GT(window.frameGeometry().left(), m.right());
  // Without room on the free side it goes beside the main window all the same.
  main.move(screen.left(), screen.top());
  const QRect right(main.frameGeometry().right() + 9, m.top(), least, m.height());
  PlaceBeside(window, main, least, &right);
  EXPECT_GT(window.frameGeometry().left(), main.frameGeometry().right());
  EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

TEST(QtProfileView, TheToolsMenuOpensItBesideTheMainWindow) {
  testing::TempFolder folder;
  const auto kvd = folder / "road.kvd";
  std::ofstream(kvd, std::ios::binary) << ComposeControlFile(
      0, {ControlRecord::compose("4800", ui::qt::ToGbk(QStringLiteral("直线")),
                                 ui::qt::ToGbk(QStringLiteral("∞")), "1000", "1000"),
          ControlRecord::compose("5300", ui::qt::ToGbk(QStringLiteral("终点")),
                                 ui::qt::ToGbk(QStringLiteral("∞")), "1000", "1500")});
  std::ofstream(folder / "road.kvz", std::ios::binary)
      << "4800,416.18\r\n5030,427.68,2000\r\n5300,416.88\r\n";
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  dialog.openAtStart({kvd, "road.kvd", 1});
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    auto* main = static_cast<ui::qt::QtDialog*>(w);
    EXPECT_EQ(main->text(ID_PROFILE_STATUS), ui::qt::ToGbk(QStringLiteral("纵断面: 3个变坡点")));
    auto* action = w->findChild<QAction*>(QStringLiteral("actionProfileView"));
    ASSERT_NE(action, nullptr);
    EXPECT_NE(w->findChild<QAction*>(QStringLiteral("actionProfile")), nullptr);
    action->trigger();
    ProfileView* view = toolkit.profileView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("profileView"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("纵断面图"));
    EXPECT_TRUE(view->isWindow());
    EXPECT_EQ(view->canvas()->data().pvis.size(), 3u);
    // Placed by the main window (beside it where the screen has room, see below): at its top
    // and on the screen, which is narrower here than the view's own size.
    const QRect screen = w->screen()->availableGeometry();
    const QRect frame(view->pos(), view->frameGeometry().size());
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_EQ(frame.top(), w->frameGeometry().top());
    // 计算 puts the stakes in.
    main->setText(ID_START, "K4+800");
    main->setText(ID_END, "5300");
    main->setText(ID_INTERVAL, "100");
    w->findChild<QPushButton*>(QString::number(ID_COMPUTE))->click();
    EXPECT_EQ(view->canvas()->drawing().stakes.size(), 6u);
    view->close();
    ran = true;
    OnModal<QMessageBox>(
        [w](QMessageBox* box) {
          AnswerMessage(QMessageBox::Yes, nullptr, w);
          box->button(QMessageBox::No)->click();
        },
        w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kelvane
