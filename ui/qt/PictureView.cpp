/*
 * Paints a picture's lines and texts fitted whole into the widget. Each paint measures the extent
 * of the finite points, sets room aside for the texts, derives one scale for both axes and draws
 * the lines before the texts. setPicture only stores the picture and schedules that work.
 */
#include "ui/qt/PictureView.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void PictureView::setPicture(const Picture& picture) {
  picture_ = picture;
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  const auto grow = [&](PicturePoint p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // The first point replaces the zeros, so a picture lying between 500 and 600 is not stretched
    // to reach the origin.
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const PictureLine& line : picture_.lines)
    for (PicturePoint p : line.points) grow(p);
  for (const PictureText& t : picture_.texts) grow(t.at);
  if (!any) return;

  const QFontMetrics metrics(font());
  const int rowHeight = metrics.height();
  // Room for two rows of text above, one below and half a text's width at the sides.
  const double marginX = metrics.horizontalAdvance(QStringLiteral("0000000")) / 2.0 + 4.0;
  const double marginTop = 2.0 * rowHeight + 4.0;
  const double marginBottom = rowHeight + 4.0;
  const double w = std::max(1.0, width() - 2 * marginX);
  const double h = std::max(1.0, height() - marginTop - marginBottom);
  // A single point or a level line has no span on an axis. The lower limit avoids a division by
  // zero and leaves the scale to the other axis.
  const double spanX = std::max(maxX - minX, 1e-9);
  const double spanY = std::max(maxY - minY, 1e-9);
  const double scale = std::min(w / spanX, h / spanY);
  const double cx = (minX + maxX) / 2;
  const double cy = (minY + maxY) / 2;
  const auto toScreen = [&](PicturePoint p) {
    // Picture y grows upwards and widget y downwards, hence the minus sign.
    return QPointF(width() / 2.0 + (p.x - cx) * scale, marginTop + h / 2.0 - (p.y - cy) * scale);
  };

  for (const PictureLine& line : picture_.lines) {
    if (line.points.size() < 2) continue;
    QPen pen(Qt::black, line.thick ? 2.0 : 1.0);
    if (line.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QPainterPath path(toScreen(line.points.front()));
    for (std::size_t i = 1; i < line.points.size(); ++i) path.lineTo(toScreen(line.points[i]));
    painter.drawPath(path);
  }
  painter.setPen(Qt::black);
  for (const PictureText& t : picture_.texts) {
    const QString text = FromGbk(t.text);
    const QPointF at = toScreen(t.at);
    const int textWidth = metrics.horizontalAdvance(text);
    const double left = t.side < 0   ? at.x() - textWidth - 3
                        : t.side > 0 ? at.x() + 3
                                     : at.x() - textWidth / 2.0;
    // Row 1 stands just above the point and row 2 one line higher; row -1 hangs just below and row
    // -2 one line lower. With lines of 16 pixels, row 2 is 16 pixels above row 1.
    const double baseline = t.row > 0 ? at.y() - (t.row - 1) * rowHeight - metrics.descent() - 2
                                      : at.y() + (-t.row - 1) * rowHeight + metrics.ascent() + 2;
    painter.drawText(QPointF(left, baseline), text);
  }
}

}  // namespace kelvane::ui::qt
