#include "ui/qt/Application.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/Resources.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/QtToolkit.hpp"

// The resources live in a static library: nothing refers to them, so the linker would drop
// them unless they are registered by name. Q_INIT_RESOURCE must be used outside a namespace.
static void InitKelvaneResources() {
  Q_INIT_RESOURCE(kelvane);
}

namespace kelvane::ui::qt {

QIcon AppIcon() {
  static const bool registered = (InitKelvaneResources(), true);
  (void)registered;
  // Once the application has it, that one (the main window asks for it again).
  if (qApp && !QApplication::windowIcon().isNull()) return QApplication::windowIcon();
  // Decoded as PNG by name: a file left to QIcon has its format detected, which loads every
  // image format plugin at start-up.
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QImage image(QStringLiteral(":/kelvane/icon%1.png").arg(size), "PNG");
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
  QApplication::setFont(DialogFont(main->fontFace, main->pointSize));
  QApplication::setWindowIcon(AppIcon());
  return MissingFaceNotice(QFontDatabase::families());
}

}  // namespace kelvane::ui::qt
