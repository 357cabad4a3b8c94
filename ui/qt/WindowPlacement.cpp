#include "ui/qt/WindowPlacement.hpp"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kelvane::ui::qt {
namespace {

constexpr int BESIDE_GAP = 8;  ///< pixels between the main window and the view

}  // namespace

void PlaceBeside(QWidget& window, QWidget& main, int least, const QRect* taken) {
  window.ensurePolished();
  if (window.layout()) window.layout()->activate();
  least = std::max({least, window.minimumSizeHint().width(), window.minimumWidth()});
  QRect frame = main.frameGeometry();
  const QScreen* screen = main.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  // The frame the window system draws around the main window, as it will around this one.
  const QSize decoration = frame.size() - main.geometry().size();
  QSize size = window.size();
  int x = frame.right() + 1 + BESIDE_GAP;
  if (!room.isEmpty()) {
    size.setHeight(std::min(size.height(), room.height() - decoration.height()));
    const int outer = decoration.width() + BESIDE_GAP;
    int right = room.right() + 1 - (frame.right() + 1) - outer;
    int left = frame.left() - room.left() - outer;
    if (std::max(right, left) < least && frame.width() + outer + least <= room.width()) {
      // No room on either side: the main window moves over just enough to make it.
      const int shift = least - right;
      main.move(std::max(room.left(), frame.left() - shift), frame.top());
      frame = main.frameGeometry();
      right = room.right() + 1 - (frame.right() + 1) - outer;
      left = frame.left() - room.left() - outer;
    }
    // Another window on one side: the other side while it has room.
    const bool rightTaken = taken && taken->left() > frame.center().x() && left >= least;
    const bool leftTaken = taken && taken->right() < frame.center().x() && right >= least;
    if (!rightTaken && (leftTaken || right >= least || right >= left)) {
      size.setWidth(std::max(least, std::min(size.width(), right)));
      x = frame.right() + 1 + BESIDE_GAP;
    } else {
      size.setWidth(std::max(least, std::min(size.width(), left)));
      x = frame.left() - BESIDE_GAP - decoration.width() - size.width();
    }
  }
  int y = frame.top();
  if (!room.isEmpty()) {
    const int widest = room.right() + 1 - size.width() - decoration.width();
    const int lowest = room.bottom() + 1 - size.height() - decoration.height();
    x = std::clamp(x, room.left(), std::max(room.left(), widest));
    y = std::clamp(y, room.top(), std::max(room.top(), lowest));
  }
  window.resize(size);
  window.move(x, y);
}

}  // namespace kelvane::ui::qt
