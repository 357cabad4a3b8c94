// The main window resized and its title, through the real widgets, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>

#include "app/StakeDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Frame.hpp"
#include "ui/qt/PlanView.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::AnswerMessage;
using testing::OnModal;
using testing::RunMainWindow;

/// A name for every direct child: its object name, or the text of a label or frame.
QString NameOf(const QWidget* c) {
  // The y position is part of the name so that equal texts at different heights stay separate
  // keys. It also means that a frame or label that moves vertically gets another name, so callers
  // look frames up by the start of the name.
  if (const auto* frame = qobject_cast<const ui::qt::Frame*>(c))
    return QStringLiteral("frame ") + frame->title() + QString::number(frame->y());
  if (const auto* label = qobject_cast<const QLabel*>(c))
    return QStringLiteral("label ") + label->text() + QString::number(label->y());
  // Other controls are named by their id in decimal, the menu bar by "menuBar".
  return c->objectName();
}

std::map<QString, QRect> Places(QDialog* w) {
  std::map<QString, QRect> places;
  // Direct children only: the geometry of a deeper widget is relative to its own parent and could
  // not be compared with these. Menus and other popups are windows of their own and are left out
  // below.
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow() && c->isVisible()) places[NameOf(c)] = c->geometry();
  return places;
}

TEST(QtWindowLayout, ListsGrowWithTheWindowAndEverythingElseKeepsItsPlace) {
  RunMainWindow([](QDialog* w, StakeDialog&) {
    // The opening size is also the minimum, which the shrinking at the end of the test relies on.
    const QSize least = w->size();
    EXPECT_EQ(w->minimumSize(), least);
    EXPECT_GT(w->maximumWidth(), least.width());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    const std::map<QString, QRect> before = Places(w);

    const int dw = 400, dh = 250;
    w->resize(least + QSize(dw, dh));
    QApplication::processEvents();
    // Fatal, because every expected place below is computed from exactly this growth.
    ASSERT_EQ(w->size(), least + QSize(dw, dh));
    const std::map<QString, QRect> after = Places(w);
    ASSERT_EQ(after.size(), before.size());

    const QString help = QString::fromUtf16(u"******说明******");
    for (const auto& [name, was] : before) {
      SCOPED_TRACE(name.toStdString());
      // at() throws when the name is gone, so a label or frame that moved up or down fails here
      // and not in the comparison.
      const QRect now = after.at(name);
      QRect expected = was;
      // The upper list and its frame only widen: 400 more in width, the same height. The result
      // list and its frame also take the 250 in height.
      if (name == QString::number(ID_CONTROL_LIST) ||
          name.startsWith(QString::fromUtf16(u"frame 控制数据")))
        expected.setWidth(was.width() + dw);
      else if (name == QString::number(ID_RESULT_LIST) ||
               name.startsWith(QString::fromUtf16(u"frame 计算结果")))
        expected.setSize(was.size() + QSize(dw, dh));
      else if (name == QString::number(ID_PROGRESS) ||
               name.startsWith(QStringLiteral("frame ") + help))
        expected = QRect(was.topLeft() + QPoint(dw, 0), was.size() + QSize(0, dh));
      else if (name == QStringLiteral("menuBar"))
        expected.setWidth(w->width());
      else if (was.left() >= before.at(QString::number(ID_PROGRESS)).right())
        expected.translate(dw, 0);  // the help panel keeps its distance from the right edge
      EXPECT_EQ(now, expected);
    }
    // Nothing overlaps another control and everything lies inside the window.
    for (const auto& [a, ra] : after) {
      EXPECT_TRUE(w->rect().contains(ra)) << a.toStdString();
      // Frames surround other controls and labels may lie within them, so neither takes part in
      // the overlap check.
      if (a.startsWith(QStringLiteral("frame ")) || a.startsWith(QStringLiteral("label ")))
        continue;
      for (const auto& [b, rb] : after) {
        // The name order tests each pair once and keeps a control from being compared with itself.
        if (a < b && !b.startsWith(QStringLiteral("frame ")) &&
            !b.startsWith(QStringLiteral("label "))) {
          EXPECT_FALSE(ra.intersects(rb)) << a.toStdString() << " " << b.toStdString();
        }
      }
    }

    // The layout of the resource is the least size, and coming back restores it.
    w->resize(least - QSize(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(w->size(), least);
    // Compares names as well as places, so nothing may have vanished, appeared or stayed shifted.
    EXPECT_EQ(Places(w), before);
  });
}

TEST(QtWindowLayout, TitleNamesTheFileAndStarsUnsavedChanges) {
  const testing::TempFolder temp;
  const fs::path file = temp / "road.kvd";
  // The test deletes a record and saves, so it works on a copy and leaves the example file as it
  // is.
  fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "examples/sample-road.kvd", file);
  RunMainWindow([&](QDialog* w, StakeDialog&) {
    const QString app = QString::fromUtf16(u"道路中/边桩计算");
    EXPECT_EQ(w->windowTitle(), app);
    OnModal<QFileDialog>(
        [&file](QFileDialog* files) {
          testing::SelectFile(files, QString::fromStdString(file.string()));
          // QFileDialog declares accept() protected; through the QDialog base it is public, and
          // the virtual call still reaches the file dialog's own version.
          static_cast<QDialog*>(files)->accept();
        },
        w);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_OPEN_CREATE)), Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("road.kvd - ") + app);

    // Deleting a record leaves the file unsaved until 保存.
    auto* list = w->findChild<QListView*>(QString::number(ID_CONTROL_LIST));
    // Row 0 is the header, so index 2 is the second record. It must be current before the delete
    // button is clicked.
    list->setCurrentIndex(list->model()->index(2, 0));
    // Deleting asks for confirmation in a modal box, so the answer has to be waiting before the
    // click.
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_DELETE)), Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("road.kvd* - ") + app);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_SAVE_CONTROL)), Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("road.kvd - ") + app);

    // 另存为 names the new file.
    OnModal<QFileDialog>(
        [&temp](QFileDialog* files) {
          EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
          // Given without an extension; the title and the file name field below show that .kvd is
          // added.
          testing::SelectFile(files, QString::fromStdString((temp / "copy").string()));
          static_cast<QDialog*>(files)->accept();
        },
        w);
    w->findChild<QAction*>(QStringLiteral("actionSaveControlAs"))->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("copy.kvd - ") + app);
    EXPECT_EQ(w->findChild<QLineEdit*>(QString::number(ID_FILE_NAME))->text(),
              QStringLiteral("copy.kvd"));
    // Both files hold the records left after the deletion, since the first was saved before the
    // copy was made. The first 32 bytes are not compared; substr would throw on a file shorter
    // than that.
    EXPECT_EQ(testing::ReadFileBytes(temp / "copy.kvd").substr(32),
              testing::ReadFileBytes(file).substr(32));
  });
}

TEST(QtWindowLayout, PlanViewShowsAllThatRemainsAfterTheRoadChanged) {
  const testing::TempFolder temp;
  const fs::path file = temp / "road.kvd";
  fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "examples/sample-road.kvd", file);
  // Set up by hand and not through RunMainWindow, whose steps get no access to the toolkit that
  // owns the way to the plan view.
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  // Given before runModal so that the window comes up with the road already loaded.
  dialog.openAtStart(ui::qt::ChooseFile(QString::fromStdString(file.string())));
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    w->findChild<QAction*>(QStringLiteral("actionPlanView"))->trigger();
    ui::qt::PlanView* view = toolkit.planView();
    ASSERT_NE(view, nullptr);
    ui::qt::PlanCanvas* canvas = view->canvas();
    // An extra point that belongs to the old road; it has to be gone from the canvas after the
    // deletion.
    dialog.setPlanReversePoints({{"P1", 3457000.0, 513500.0, false, 0.0, 0.0}});
    auto* list = w->findChild<QListView*>(QString::number(ID_CONTROL_LIST));
    // Below the header, row 6 is the sixth and last record, the one deleted further down.
    list->setCurrentIndex(list->model()->index(6, 0));  // centres the view on the end point
    // Zoomed in on the start of the road, which stays: the view would keep it.
    canvas->centreOn(3456120.0, 512340.0);
    // An eighth of the metres per pixel is eight times closer, so most of the road lies outside
    // the view.
    canvas->setView(canvas->viewport().centre, canvas->viewport().metresPerPixel / 8);
    // Read back from the canvas, so the later comparison uses the scale really in effect.
    const double zoomed = canvas->viewport().metresPerPixel;
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::number(ID_DELETE)), Qt::LeftButton);
    EXPECT_EQ(canvas->data().records.size(), 5u);
    EXPECT_TRUE(canvas->data().reversePoints.empty());
    // A copy, because fit() below may change the viewport of the canvas.
    const ui::qt::PlanViewport shown = canvas->viewport();
    // More metres per pixel means the view has zoomed out by itself.
    EXPECT_GT(shown.metresPerPixel, zoomed);
    canvas->fit();
    // Fitting again changes neither scale nor centre, which proves the view was already fitted to
    // the remaining road. Exact comparison works because the same data gives the same result.
    EXPECT_EQ(canvas->viewport().metresPerPixel, shown.metresPerPixel);
    EXPECT_EQ(canvas->viewport().centre.x, shown.centre.x);
    EXPECT_EQ(canvas->viewport().centre.y, shown.centre.y);
    ran = true;
    // The deletion left the control data unsaved. Setting the flag keeps that out of the closing,
    // for which just one answer is queued.
    dialog.controlSaved = 1;
    AnswerMessage(QMessageBox::Yes, nullptr, w);
    w->close();
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kelvane
