#include "ui/qt/PlanExport.hpp"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "control/FileSave.hpp"
#include "text/NumberText.hpp"
#include "text/TimeText.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PlanCanvas.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double PDF_DPI = 300.0;
constexpr double SCREEN_DPI = 96.0;

/// Writes the bytes in place of the file at `path`; the old file stays when anything fails.
bool SaveReplacing(const QString& path, const QByteArray& bytes) {
  const QByteArray native = QFile::encodeName(path);
  return SaveFileReplacing(std::filesystem::path(std::string(native.constData(), native.size())),
                           std::string_view(bytes.constData(), bytes.size()));
}

/// 1, 2 or 5 times a power of ten, the first at or above `value` (> 0).
double RoundUp125(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= value * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

}  // namespace

bool WritePlanImage(PlanCanvas& canvas, const QString& path, QSize size) {
  if (size.isEmpty() || size.width() > PlanImageSizeDialog::MAX_SIDE ||
      size.height() > PlanImageSizeDialog::MAX_SIDE)
    return false;
  const QImage image = canvas.image(size);
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") && SaveReplacing(path, bytes);
}

double RoundPlanScale(double metres, double paperMetres) {
  const double ratio = metres / paperMetres;
  return ratio > 0 && std::isfinite(ratio) ? RoundUp125(ratio) : 1.0;
}

double PaintPlanPage(PlanCanvas& canvas, QPainter& p, const QRectF& page, double dpi,
                     std::time_t when) {
  const double pixel = dpi / SCREEN_DPI;
  const double blockHeight = 26 * pixel * 3;
  const QRectF map(page.left(), page.top(), page.width(), page.height() - blockHeight - 6 * pixel);

  // The view's extent at the next round scale that holds it on the map area.
  const PlanViewport shown = canvas.viewport();
  const double metresPerDot = 0.0254 / dpi;  // paper metres per device dot
  const double needed = std::max(shown.rect.width() * shown.metresPerPixel / map.width(),
                                 shown.rect.height() * shown.metresPerPixel / map.height());
  const double scale = RoundPlanScale(needed, metresPerDot);
  canvas.render(p, PlanViewport{map, shown.centre, scale * metresPerDot, pixel});
  p.setPen(QPen(Qt::black, 1.5 * pixel));
  p.setBrush(Qt::NoBrush);
  p.drawRect(map);

  // Title block at the lower right: file, date, scale; the drawing's name at the left.
  const QRectF block(page.right() - 300 * pixel, page.bottom() - blockHeight, 300 * pixel,
                     blockHeight);
  p.drawRect(block);
  p.setFont(PlanFont(pixel, 14));
  const QString date = QString::fromLatin1(FormatLocalTime(when, "%Y-%m-%d").c_str());
  const QString rows[] = {
      QStringLiteral("文件：") + FromGbk(canvas.data().fileName),
      QStringLiteral("日期：") + date,
      QStringLiteral("比例：1:") + QString::fromLatin1(FormatGeneral(scale).c_str()),
  };
  const double row = blockHeight / 3;
  for (int i = 0; i < 3; ++i) {
    if (i > 0)
      p.drawLine(QPointF(block.left(), block.top() + row * i),
                 QPointF(block.right(), block.top() + row * i));
    p.drawText(
        QRectF(block.left() + 8 * pixel, block.top() + row * i, block.width() - 16 * pixel, row),
        Qt::AlignLeft | Qt::AlignVCenter, rows[i]);
  }
  p.setFont(PlanFont(pixel, 20));
  p.drawText(QRectF(page.left(), page.bottom() - blockHeight, 300 * pixel, blockHeight),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("线形图"));
  return scale;
}

bool WritePlanPdf(PlanCanvas& canvas, const QString& path, std::time_t when) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(static_cast<int>(PDF_DPI));
    pdf.setTitle(QStringLiteral("线形图"));
    pdf.setCreator(QStringLiteral("Kelvane"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    PaintPlanPage(canvas, p, QRectF(0, 0, pdf.width(), pdf.height()), PDF_DPI, when);
    if (!p.end()) return false;
  }
  return !bytes.isEmpty() && SaveReplacing(path, bytes);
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
  width_->setValue(std::clamp(proposed.width(), 1, MAX_SIDE));
  height_->setValue(std::clamp(proposed.height(), 1, MAX_SIDE));
  // Either side sets the other in the window's proportions.
  connect(width_, &QSpinBox::valueChanged, this, [this](int w) {
    const QSignalBlocker block(height_);
    height_->setValue(static_cast<int>(std::lround(static_cast<double>(w) * window_.height() /
                                                   window_.width())));
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int h) {
    const QSignalBlocker block(width_);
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
