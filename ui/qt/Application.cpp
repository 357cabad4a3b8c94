#include "ui/qt/Application.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>
#include <algorithm>

#include "ui/Resources.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/QtToolkit.hpp"

// The resources live in a static library: nothing refers to them, so the linker would drop
// them unless they are registered by name. Q_INIT_RESOURCE must be used outside a namespace.
static void InitKelvaneResources() {
  Q_INIT_RESOURCE(kelvane);
}

namespace kelvane::ui::qt {
namespace {

/// An icon asked of a style only when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  DeferredIcon(const QStyle* style, QStyle::StandardPixmap which)
      : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  bool isNull() override { return icon().isNull(); }
  QIconEngine* clone() const override { return new DeferredIcon(style_, which_); }

 private:
  const QIcon& icon() {
    if (!made_ && style_) {
      icon_ = style_->standardIcon(which_);
      made_ = true;
    }
    return icon_;
  }

  QPointer<const QStyle> style_;
  QStyle::StandardPixmap which_;
  QIcon icon_;
  bool made_ = false;
};

/// The application's style, except that the menu bar's extension arrow, which shows only when
/// the menu titles do not fit, is read when it is first drawn: the style's file icon has its
/// format detected, which loads every image format plugin at start-up.
class ShellStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit ShellStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which == SP_ToolBarHorizontalExtensionButton && !option && baseStyle())
      return QIcon(new DeferredIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
  }
};

}  // namespace

void UseProgramStyle() {
  if (qobject_cast<const ShellStyle*>(QApplication::style())) return;
  if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
    QApplication::setStyle(new ShellStyle(base));
}

QString StyleName() {
  const auto* shell = qobject_cast<const ShellStyle*>(QApplication::style());
  return (shell ? shell->baseStyle() : QApplication::style())->name();
}

QIcon AppIcon() {
  static const bool registered = (InitKelvaneResources(), true);
  (void)registered;
  // Once the application has it, that one (the main window asks for it again).
  if (qApp && !QApplication::windowIcon().isNull()) return QApplication::windowIcon();
  // Decoded as PNG by name, without asking the image format plugins first: a file left to
  // QIcon, or a reader that detects formats, loads every one of them at start-up.
  // The sizes a window shows; the larger ones are the desktop's, from the icon theme, and
  // would only be decoded and sent to the window manager with every window.
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QImageReader reader(QStringLiteral(":/kelvane/icon%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

QString MissingFaceNotice(const QStringList& families) {
  if (families.contains(DialogFaceFamily())) return {};
  return QStringLiteral(
             "kelvane: the font \"%1\" is missing, so Chinese and ASCII columns "
             "may not line up; install the package fonts-arphic-uming")
      .arg(DialogFaceFamily());
}

QString SetUpApplication(QApplication& app) {
  UseCLocaleForNumbersAndTime();
  // The raster engine hands every fill taller than about a hundred rows to the global pool in
  // pieces and waits for them, and the pool starts a thread for each piece, up to one per
  // core, during the first paint of a dialog whose fills are all small.
  QThreadPool::globalInstance()->setMaxThreadCount(
      std::min(2, QThreadPool::globalInstance()->maxThreadCount()));
  // Qt's own texts (file dialog, edit menus, message box buttons) in simplified Chinese,
  // whatever the environment's language.
  const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), translations))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  // The menu bar stays in the window, whose layout counts its height; this also spares the
  // start-up the search for a desktop's global menu on the session bus.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  // Message boxes, menus and the file dialog in the main window's face.
  const DialogResource* main = FindDialog(MAIN_DIALOG);
  QApplication::setFont(WidgetFont(main->fontFace, main->pointSize, app.devicePixelRatio()));
  UseProgramStyle();
  QApplication::setWindowIcon(AppIcon());
  return MissingFaceNotice(QFontDatabase::families());
}

}  // namespace kelvane::ui::qt

#include "Application.moc"
