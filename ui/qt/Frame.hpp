#pragma once
// A group frame drawn the same in every style: an etched rectangle whose top line runs
// through the middle of the title, the title on that line at the left, right or centre.

#include <QWidget>

namespace kelvane::ui::qt {

class Frame : public QWidget {
  Q_OBJECT

 public:
  Frame(const QString& title, Qt::Alignment alignment, QWidget* parent);

  const QString& title() const { return title_; }
  /// The row of the top line, in the frame's pixels: the middle of the title's line.
  int topLine() const;
  /// Where the title is drawn, with the gap kept free of the line on each side; empty for an
  /// untitled frame.
  QRect titleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  Qt::Alignment alignment_;
};

}  // namespace kelvane::ui::qt
