#pragma once
// Dialog fonts and dialog units on Qt.

#include <QFont>
#include <QRect>
#include <thread>

namespace kelvane::ui::qt {

/// The family of the Ming face every window uses, in which every double-byte character is
/// twice as wide as an ASCII one.
QString DialogFaceFamily();

/// The installed font that stands for a resource font: "宋体" 9 point maps to the Ming face at
/// 12 pixels, so that fixed-width rows line up byte for byte; any other face maps to the same
/// family at its own point size.
QFont DialogFont(const char* gbkFace, int pointSize);

/// Dialog base units of a font as the home platform computes them: the average width of the
/// 52 letters A-Z a-z (rounded) and the font's height, in pixels.
struct BaseUnits {
  int x;
  int y;
};
BaseUnits BaseUnitsOf(const QFont& font);

/// Loads fontconfig's configuration and font caches on a thread of its own, so that the start-up
/// does it while the toolkit connects to the display; wait() (or the end of the object) before
/// the first use of a font (fontconfig is thread-safe; the wait only keeps the work off the
/// font database's path).
class FontConfigLoad {
 public:
  FontConfigLoad();
  ~FontConfigLoad();
  FontConfigLoad(const FontConfigLoad&) = delete;
  FontConfigLoad& operator=(const FontConfigLoad&) = delete;
  void wait();

 private:
  std::thread thread_;
};

/// A rectangle in dialog units to pixels.
QRect ToPixels(const BaseUnits& units, int x, int y, int width, int height);

}  // namespace kelvane::ui::qt
