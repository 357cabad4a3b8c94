/*
 * Writes the plan shown on a canvas to a PNG or a one-page A4 PDF, and lets the user choose the
 * image size. Both exports start from the canvas's current view, so zoom and pan decide what comes
 * out. The PDF path hands a painting callback to the page writer, which picks a round scale, draws
 * the map and then fills in the title block. The size dialog only yields a size; the image writer
 * checks the limits again itself.
 */
#include "ui/qt/PlanExport.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

#include "text/NumberText.hpp"
#include "text/TimeText.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/PlanCanvas.hpp"

namespace kelvane::ui::qt {

bool WritePlanImage(PlanCanvas& canvas, const QString& path, QSize size) {
  // An empty size must stop here, because the canvas reads a default QSize as a request for its
  // own widget size.
  if (size.isEmpty() || size.width() > PlanImageSizeDialog::MAX_SIDE ||
      size.height() > PlanImageSizeDialog::MAX_SIDE)
    return false;
  const QImage image = canvas.image(size);
  return !image.isNull() && SavePngReplacing(image, path);
}

double RoundPlanScale(double metres, double paperMetres) {
  return RoundUp125(metres / paperMetres);
}

double PaintPlanPage(PlanCanvas& canvas, QPainter& p, const QRectF& page, double dpi,
                     std::time_t when) {
  const double pixel = dpi / SCREEN_DPI;
  const double blockHeight = TitleBlockHeight(pixel, 3);
  const QRectF map(page.left(), page.top(), page.width(), page.height() - blockHeight - 6 * pixel);

  // The view's extent at the next round scale that holds it on the map area.
  const PlanViewport shown = canvas.viewport();
  const double metresPerDot = 0.0254 / dpi;  // paper metres per device dot
  // The larger ratio wins so that both directions fit; the other direction shows extra plan. A
  // view 800 pixels wide at 0.5 m per pixel spans 400 m; on a map 3000 dots wide at 300 dpi that
  // needs 0.133 m per dot, about 1:1575 before rounding up.
  const double needed = std::max(shown.rect.width() * shown.metresPerPixel / map.width(),
                                 shown.rect.height() * shown.metresPerPixel / map.height());
  const double scale = RoundPlanScale(needed, metresPerDot);
  canvas.render(p, PlanViewport{map, shown.centre, scale * metresPerDot, pixel});
  p.setPen(QPen(Qt::black, 1.5 * pixel));
  p.setBrush(Qt::NoBrush);
  p.drawRect(map);

  // Title block at the lower right: file, date, scale; the drawing's name at the left.
  const QString date = QString::fromLatin1(FormatLocalTime(when, "%Y-%m-%d").c_str());
  PaintTitleBlock(
      p, page, pixel, 300 * pixel,
      {QStringLiteral("文件：") + FromGbk(canvas.data().fileName), QStringLiteral("日期：") + date,
       QStringLiteral("比例：1:") + QString::fromLatin1(FormatGeneral(scale).c_str())},
      QStringLiteral("线形图"));
  return scale;
}

bool WritePlanPdf(PlanCanvas& canvas, const QString& path, std::time_t when) {
  return WriteA4Pdf(path, QStringLiteral("线形图"), [&](QPainter& p, const QRectF& page) {
    PaintPlanPage(canvas, p, page, PDF_DPI, when);
  });
}

PlanImageSizeDialog::PlanImageSizeDialog(QSize window, QSize proposed, QWidget* parent)
    : QDialog(parent), window_(window.isEmpty() ? QSize(1, 1) : window) {
  setObjectName(QStringLiteral("planImageSize"));
  setWindowTitle(QStringLiteral("图片大小"));
  width_ = new QSpinBox(this);
  width_->setObjectName(QStringLiteral("planImageWidth"));
  height_ = new QSpinBox(this);
  height_->setObjectName(QStringLiteral("planImageHeight"));
  for (QSpinBox* box : {width_, height_}) {
    box->setRange(1, MAX_SIDE);
    box->setSuffix(QStringLiteral(" 像素"));
  }
  // Set before the connections below, so a proposed size outside the window's proportions is kept
  // until a side is edited.
  width_->setValue(std::clamp(proposed.width(), 1, MAX_SIDE));
  height_->setValue(std::clamp(proposed.height(), 1, MAX_SIDE));
  // Either side sets the other in the window's proportions.
  connect(width_, &QSpinBox::valueChanged, this, [this](int w) {
    // Without the blocker the rounded height would change the width being typed: in a 1000 by 300
    // window, width 5 gives height 2, which would turn the width into 7.
    const QSignalBlocker block(height_);
    height_->setValue(static_cast<int>(std::lround(static_cast<double>(w) * window_.height() /
                                                   window_.width())));
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int h) {
    const QSignalBlocker block(width_);
    // The box's range clamps the result, so at the limits the proportions give way.
    width_->setValue(static_cast<int>(std::lround(static_cast<double>(h) * window_.width() /
                                                  window_.height())));
  });
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("宽度："), width_);
  layout->addRow(QStringLiteral("高度："), height_);
  layout->addRow(buttons);
}

QSize PlanImageSizeDialog::imageSize() const {
  return {width_->value(), height_->value()};
}

}  // namespace kelvane::ui::qt
