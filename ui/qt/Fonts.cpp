#include "ui/qt/Fonts.hpp"

#include <QApplication>
#include <QFontMetrics>

#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {
namespace {

// Rounds a * b / c half away from zero, as the platform's MulDiv does.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

QString DialogFaceFamily() { return QStringLiteral("AR PL UMing CN"); }

QFont DialogFont(const char* gbkFace, int pointSize) {
  QFont font(DialogFaceFamily());
  // The hint sets the style strategy too (to the default), so that painters on images and
  // views, which resolve against the widgets' font, do not take its NoAntialias.
  font.setStyleHint(QFont::Serif);
  if (FromGbk(gbkFace) == QString::fromUtf16(u"宋体") && pointSize == 9)
    font.setPixelSize(12);
  else
    font.setPointSize(pointSize);
  return font;
}

QFont WidgetFont(const char* gbkFace, int pointSize, qreal devicePixelRatio) {
  QFont font = DialogFont(gbkFace, pointSize);
  // At 12 device pixels the Ming face carries its own bitmaps, drawn only without
  // antialiasing: dark and sharp where the outlines turn grey, and read from the file instead
  // of being hinted glyph by glyph.
  if (font.pixelSize() == 12 && devicePixelRatio == 1.0) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

BaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(width / 26 + 1) / 2, metrics.height()};
}

QRect ToPixels(const BaseUnits& units, int x, int y, int width, int height) {
  return QRect(MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(width, units.x, 4),
               MulDiv(height, units.y, 8));
}

}  // namespace kelvane::ui::qt
