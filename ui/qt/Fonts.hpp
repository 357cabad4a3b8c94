#pragma once
// Dialog fonts and dialog units on Qt.

#include <QFont>
#include <QRect>

namespace kelvane::ui::qt {

/// The family of the Ming face every window uses, in which every double-byte character is
/// twice as wide as an ASCII one.
QString DialogFaceFamily();

/// The installed font that stands for a resource font: "宋体" 9 point maps to the Ming face at
/// 12 pixels, so that fixed-width rows line up byte for byte; any other face maps to the same
/// family at its own point size.
QFont DialogFont(const char* gbkFace, int pointSize);

/// The font of a window's widgets: the dialog font, drawn from the face's bitmaps where it
/// has them for the size on a screen of the given device pixel ratio.
QFont WidgetFont(const char* gbkFace, int pointSize, qreal devicePixelRatio);

/// Dialog base units of a font as the home platform computes them: the average width of the
/// 52 letters A-Z a-z (rounded) and the font's height, in pixels.
struct BaseUnits {
  int x;
  int y;
};
BaseUnits BaseUnitsOf(const QFont& font);

/// A rectangle in dialog units to pixels.
QRect ToPixels(const BaseUnits& units, int x, int y, int width, int height);

}  // namespace kelvane::ui::qt
