#pragma once
// The plan view "线形图": a window of its own around the plan canvas, with its export commands.

#include <QSize>
#include <QString>
#include <QWidget>
#include <ctime>

#include "ui/qt/PlanCanvas.hpp"
#include "view/PlanData.hpp"

class QLabel;
class QPainter;

namespace kelvane::ui::qt {

/// The modeless, resizable window "线形图" around the canvas, with its export commands.
class PlanView : public QWidget {
  Q_OBJECT

 public:
  explicit PlanView(QWidget* parent = nullptr);

  void setData(PlanData data);
  void centreOn(double x, double y);
  PlanCanvas* canvas() const { return canvas_; }

  /// The narrowest plan view placed beside the main window, pixels.
  static constexpr int BESIDE_WIDTH = 480;

  /// Moves the window beside `main`: on its right, else on its left, narrowed to the room
  /// there; where neither side has room for it, `main` moves over as far as needed.
  void placeBeside(QWidget& main);

  /// The image size proposed for the PNG export: twice the canvas's.
  QSize proposedImageSize() const;
  /// Writes the plan as shown into a PNG file of `size` (by default the proposed one); false
  /// when it cannot be written.
  bool exportImage(const QString& path, QSize size = QSize());
  /// Writes one A4 landscape PDF page: the plan at a round scale around the view's centre,
  /// and a title block with the file name, the date of `when` and the scale.
  bool exportPdf(const QString& path, std::time_t when);

  /// Paints the printed page into `page` (device dots at `dpi`): the plan at the round scale
  /// that holds the view's extent, around its centre, and the title block. Returns the
  /// scale denominator.
  double paintPage(QPainter& painter, const QRectF& page, double dpi, std::time_t when);

  /// The scale denominator the PDF uses for a view of `metres` across `paperMetres` of paper:
  /// the next of 1, 2, 5 times a power of ten at or above their ratio.
  static double RoundScale(double metres, double paperMetres);

 private:
  void askImage();
  void askPdf();

  PlanCanvas* canvas_;
  QLabel* pointer_;
};

}  // namespace kelvane::ui::qt
