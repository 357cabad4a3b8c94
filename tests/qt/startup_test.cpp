// What the start-up sets up: the menu bar stays in the main window (no search for a desktop's
// global menu), its extension arrow is the style's although it is read late, the application
// icon is decoded once, and widget text is drawn from the face's bitmaps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <memory>

#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Application.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

TEST(QtStartup, TheMenuBarStaysInTheWindow) {
  // Set by SetUpApplication (the test main runs it), before any menu bar is made.
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  ui::qt::QtDialog widget(*ui::FindDialog(ui::MAIN_DIALOG), dialog, nullptr);
  const auto* bar = widget.findChild<QMenuBar*>(QStringLiteral("menuBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isNativeMenuBar());
}

// The main window is shown before its controls are made; every control is there, shown, by the
// time the window can paint (its handler's init runs after them).
TEST(QtStartup, TheMainWindowIsMappedWithAllItsControlsShown) {
  struct Look : ui::DialogHandler {
    bool onInitDialog(ui::Window& window) override {
      const auto* dialog = dynamic_cast<const QDialog*>(&window);
      visible = dialog && dialog->isVisible() && dialog->isModal();
      if (dialog)
        for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          if (!child->isWindow()) {
            ++controls;
            hidden += !child->isVisible();
          }
      window.endDialog(ui::IDOK);
      return false;
    }
    void onCommand(int) override {}
    void onCancel() override {}
    void onClose() override {}
    bool visible = false;
    int controls = 0, hidden = 0;
  } look;
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  toolkit.runModal(ui::MAIN_DIALOG, look);
  EXPECT_TRUE(look.visible);
  EXPECT_GT(look.controls, 40);
  EXPECT_EQ(look.hidden, 0);
}

TEST(QtStartup, TheMenuBarArrowIsTheStylesWhenTheMenusDoNotFit) {
  QWidget window;
  auto* bar = new QMenuBar(&window);
  for (const char16_t* title : {u"文件(&F)", u"工具(&T)", u"帮助(&H)"})
    bar->addMenu(QString::fromUtf16(title));
  bar->setGeometry(0, 0, 60, bar->sizeHint().height());
  window.resize(60, 40);
  window.show();
  const auto* arrow = bar->findChild<QToolButton*>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->isVisible());
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(ui::qt::StyleName()));
  ASSERT_NE(plain, nullptr);
  const QImage expected =
      plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
  ASSERT_FALSE(expected.isNull());
  EXPECT_FALSE(arrow->icon().isNull());
  EXPECT_EQ(arrow->icon().pixmap(16).toImage(), expected);
}

TEST(QtStartup, WidgetTextUsesTheFacesBitmapsAndDrawingsStaySmooth) {
  const ui::DialogResource* main = ui::FindDialog(ui::MAIN_DIALOG);
  EXPECT_EQ(ui::qt::WidgetFont(main->fontFace, main->pointSize, 1.0).styleStrategy(),
            QFont::NoAntialias);
  // On a scaled screen the glyphs are larger than the bitmaps the face carries.
  EXPECT_NE(ui::qt::WidgetFont(main->fontFace, main->pointSize, 2.0).styleStrategy(),
            QFont::NoAntialias);
  EXPECT_EQ(QApplication::font().styleStrategy(), QFont::NoAntialias);
  // A painter resolves its font against the widget's: the plan's and profile's labels, drawn
  // at any size, keep their antialiasing.
  for (const int pixels : {11, 12, 30}) {
    EXPECT_NE(ui::qt::PageFont(1.0, pixels).resolve(QApplication::font()).styleStrategy(),
              QFont::NoAntialias)
        << pixels;
  }
}

TEST(QtStartup, TheIconIsTheApplicationsOnce) {
  const QIcon icon = ui::qt::AppIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.cacheKey(), QApplication::windowIcon().cacheKey());
}

}  // namespace
}  // namespace kelvane
