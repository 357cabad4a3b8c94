// The picture control of the cross-section dialog draws what the handler gives it; the
// edge stakes item is a check mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QWidget>
#include <vector>

#include "app/CrossSectionDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/PictureView.hpp"
#include "ui/qt/QtDialog.hpp"

namespace kelvane {
namespace {

// Counts dark pixels before and after the picture is set, so the test sees what is really painted
// and not just what is stored.
TEST(QtPictureView, TheCrossSectionDialogDrawsItsPicture) {
  testing::IdleHandler idle;
  ui::qt::QtDialog dialog(*ui::FindDialog(ui::CROSS_SECTION_DIALOG), idle, nullptr);
  auto* view = dialog.findChild<ui::qt::PictureView*>(QString::number(ID_CS_PICTURE));
  ASSERT_NE(view, nullptr);
  // Renders the view offscreen at its current size. By default render() also paints the widget's
  // background, so the image is not filled beforehand.
  const auto inked = [view] {
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image);
    long dark = 0;
    // Each comparison adds 1 for a pixel darker than mid-grey on the 0 to 255 scale, otherwise 0.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  // An empty view must give zero, or the count below could not be credited to the picture.
  EXPECT_EQ(inked(), 0);
  dialog.setPicture(ID_CS_PICTURE, CrossSectionPicture(100, {3.75, 4.5, 4.0, -4.0}, 100.0));
  EXPECT_EQ(view->picture().texts.size(),
            CrossSectionPicture(100, {3.75, 4.5, 4.0, -4.0}, 100.0).texts.size());
  // A lower bound only, since the exact number of dark pixels depends on fonts and rendering.
  EXPECT_GT(inked(), 100);
}

TEST(QtPictureView, TheEdgeStakesItemIsACheckMark) {
  // Records command ids in order of arrival. It is declared before the dialog that refers to it,
  // so it is destroyed after it.
  struct Recorder : ui::DialogHandler {
    bool onInitDialog(ui::Window&) override { return true; }
    void onCommand(int id) override { commands.push_back(id); }
    void onCancel() override {}
    void onClose() override {}
    std::vector<int> commands;
  } recorder;
  ui::qt::QtDialog dialog(*ui::FindDialog(ui::MAIN_DIALOG), recorder, nullptr);
  auto* edges = dialog.findChild<QAction*>(QStringLiteral("actionEdgeStakes"));
  ASSERT_NE(edges, nullptr);
  EXPECT_TRUE(edges->isCheckable());
  EXPECT_FALSE(dialog.isChecked(ui::MENU_EDGE_STAKES));
  // Triggering a checkable action flips its mark as well as sending the command, which must arrive
  // exactly once.
  edges->trigger();
  EXPECT_TRUE(dialog.isChecked(ui::MENU_EDGE_STAKES));
  EXPECT_EQ(recorder.commands, std::vector<int>{ui::MENU_EDGE_STAKES});
  // The reverse direction: a change made through the dialog must reach the menu action.
  dialog.setChecked(ui::MENU_EDGE_STAKES, false);
  EXPECT_FALSE(edges->isChecked());
  EXPECT_NE(dialog.findChild<QAction*>(QStringLiteral("actionCrossSection")), nullptr);
}

}  // namespace
}  // namespace kelvane
