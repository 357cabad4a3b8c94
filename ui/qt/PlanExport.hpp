#pragma once
// The plan view's exports: a PNG image of a chosen size, and an A4 PDF page at a round scale
// with a title block.

#include <QDialog>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <ctime>

class QPainter;
class QSpinBox;

namespace kelvane::ui::qt {

class PlanCanvas;

/// Writes the canvas's plan as a PNG image of `size` pixels in place of the file at `path`;
/// false when it cannot be made or written (the old file then stays).
bool WritePlanImage(PlanCanvas& canvas, const QString& path, QSize size);

/// Paints the printed page into `page` (device dots at `dpi`): the plan at the round scale
/// that holds the canvas's extent, around its centre, and the title block. Returns the scale
/// denominator.
double PaintPlanPage(PlanCanvas& canvas, QPainter& painter, const QRectF& page, double dpi,
                     std::time_t when);

/// Writes one A4 landscape PDF page of PaintPlanPage dated `when`.
bool WritePlanPdf(PlanCanvas& canvas, const QString& path, std::time_t when);

/// The scale denominator for a view of `metres` across `paperMetres` of paper: the next of 1,
/// 2, 5 times a power of ten at or above their ratio.
double RoundPlanScale(double metres, double paperMetres);

/// "图片大小": the width and height of the image to export, in the window's proportions.
class PlanImageSizeDialog : public QDialog {
  Q_OBJECT

 public:
  /// Largest side of an image, pixels.
  static constexpr int MAX_SIDE = 8192;

  /// Proposes `proposed`, in the proportions of `window`.
  PlanImageSizeDialog(QSize window, QSize proposed, QWidget* parent = nullptr);
  QSize imageSize() const;

 private:
  QSize window_;
  QSpinBox* width_;
  QSpinBox* height_;
};

}  // namespace kelvane::ui::qt
