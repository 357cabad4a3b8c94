#include "ui/qt/Frame.hpp"

#include <QPainter>

namespace kelvane::ui::qt {

Frame::Frame(const QString& title, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), title_(title), alignment_(alignment) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

int Frame::topLine() const {
  return fontMetrics().height() / 2;
}

QRect Frame::titleRect() const {
  if (title_.isEmpty()) return {};
  const QFontMetrics metrics = fontMetrics();
  const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
  const int width = metrics.horizontalAdvance(title_) + 2 * gap;
  // The title keeps one character's room from the corner, as the home platform draws it.
  const int inset = metrics.horizontalAdvance(QLatin1Char('0')) + gap;
  int x = inset;
  if (alignment_ & Qt::AlignRight) x = this->width() - inset - width;
  if (alignment_ & Qt::AlignHCenter) x = (this->width() - width) / 2;
  return QRect(x, 0, width, metrics.height());
}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int top = topLine();
  const QRect box(0, top, width() - 2, height() - top - 2);
  const QRect title = titleRect();
  // The line leaves a gap for the title; nothing is painted behind the text.
  if (!title.isEmpty()) painter.setClipRegion(QRegion(rect()).subtracted(title));
  // Etched: a shadow line with a highlight one pixel below and to the right.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(box.translated(1, 1));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(box);
  if (title.isEmpty()) return;
  painter.setClipping(false);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, title_);
}

}  // namespace kelvane::ui::qt
