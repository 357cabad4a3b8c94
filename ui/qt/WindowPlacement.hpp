#pragma once
// Where a view window opens: beside the main window, on the screen.

class QWidget;

namespace kelvane::ui::qt {

/// Moves `window` beside `main`: on its right, else on its left, narrowed to the room there
/// but to no less than `least`; where neither side has room for that, `main` moves over
/// as far as needed. The window's height is cut to the screen, its frame kept on it.
void PlaceBeside(QWidget& window, QWidget& main, int least);

}  // namespace kelvane::ui::qt
