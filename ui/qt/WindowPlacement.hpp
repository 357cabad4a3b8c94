#pragma once
// Where a view window opens: beside the main window, on the screen.

class QRect;
class QWidget;

namespace kelvane::ui::qt {

/// Moves `window` beside `main`: on its right, else on its left, narrowed to the room there
/// but to no less than `least` or the window's own least width (that of its layout once its
/// widgets have their fonts and sizes); where neither side has room for that, `main` moves
/// over as far as needed. The window's height is cut to the screen, its frame kept on it. With
/// `taken` (the frame of another window beside `main`) the side it does not cover is chosen
/// where that side has room; where it has none, `taken` does not count (the other window is
/// covered rather than `main`).
void PlaceBeside(QWidget& window, QWidget& main, int least, const QRect* taken = nullptr);

}  // namespace kelvane::ui::qt
