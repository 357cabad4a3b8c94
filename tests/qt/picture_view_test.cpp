// The picture control of the cross-section dialog draws what the handler gives it.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/CrossSectionDialog.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/PictureView.hpp"
#include "ui/qt/QtDialog.hpp"

namespace kelvane {
namespace {

TEST(QtPictureView, TheCrossSectionDialogDrawsItsPicture) {
  struct Idle : ui::DialogHandler {
    bool onInitDialog(ui::Window&) override { return true; }
    void onCommand(int) override {}
    void onCancel() override {}
    void onClose() override {}
  } idle;
  ui::qt::QtDialog dialog(*ui::FindDialog(ui::CROSS_SECTION_DIALOG), idle, nullptr);
  auto* view = dialog.findChild<ui::qt::PictureView*>(QString::number(ID_CS_PICTURE));
  ASSERT_NE(view, nullptr);
  const auto inked = [view] {
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image);
    long dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_EQ(inked(), 0);
  dialog.setPicture(ID_CS_PICTURE, CrossSectionPicture(100, {3.75, 4.5, 4.0, -4.0}, 100.0));
  EXPECT_EQ(view->picture().texts.size(),
            CrossSectionPicture(100, {3.75, 4.5, 4.0, -4.0}, 100.0).texts.size());
  EXPECT_GT(inked(), 100);
}

}  // namespace
}  // namespace kelvane
