/*
 * Builds PNG and PDF exports wholly in memory and then hands the finished bytes to
 * SaveFileReplacing, so a failed encode or paint returns before the target file is touched. Sizes
 * on a page are multiplied by `pixel`, the device dots per screen pixel, which scales fonts, rows
 * and padding alike. PaintTitleBlock takes its height from TitleBlockHeight, so a caller that
 * reserves room with the same arguments gets exactly what is painted.
 */
#include "ui/qt/PageExport.hpp"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "control/FileSave.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {

bool SaveBytesReplacing(const QString& path, const QByteArray& bytes) {
  const QByteArray native = QFile::encodeName(path);
  return SaveFileReplacing(std::filesystem::path(std::string(native.constData(), native.size())),
                           std::string_view(bytes.constData(), bytes.size()));
}

bool SavePngReplacing(const QImage& image, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG") && SaveBytesReplacing(path, bytes);
}

double RoundUp125(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 1.0;
  // For 30 the decade is 10: 10 and 20 fall short, so 50 is returned. For 70 even 50 falls short
  // and the result is 100.
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= value * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

QFont PageFont(double pixel, int pixels) {
  QFont font = DialogFont(ToGbk(QStringLiteral("宋体")).c_str(), 9);
  // With a `pixel` of 3.125 (300 / 96), 14 screen pixels become 43.75 and are rounded to 44 dots.
  // The lower limit is needed because Qt refuses a pixel size of zero.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixel))));
  return font;
}

bool WriteA4Pdf(const QString& path, const QString& title,
                const std::function<void(QPainter&, const QRectF&)>& paint) {
  QByteArray bytes;
  {
    // The inner scope ends the painter, the writer and the buffer, in that order, before the bytes
    // are read below.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    // Must precede the painting: the width and height passed to `paint` count dots at this
    // resolution, inside the margins.
    pdf.setResolution(static_cast<int>(PDF_DPI));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Kelvane"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    paint(p, QRectF(0, 0, pdf.width(), pdf.height()));
    if (!p.end()) return false;
  }
  return !bytes.isEmpty() && SaveBytesReplacing(path, bytes);
}

double TitleBlockHeight(double pixel, int rows) {
  return 26 * pixel * rows;
}

void PaintTitleBlock(QPainter& p, const QRectF& page, double pixel, double width,
                     const QStringList& rows, const QString& name) {
  const int count = static_cast<int>(rows.size());
  const double blockHeight = TitleBlockHeight(pixel, count);
  const QRectF block(page.right() - width, page.bottom() - blockHeight, width, blockHeight);
  p.drawRect(block);
  p.setFont(PageFont(pixel, 14));
  const double row = blockHeight / count;
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      p.drawLine(QPointF(block.left(), block.top() + row * i),
                 QPointF(block.right(), block.top() + row * i));
    p.drawText(
        QRectF(block.left() + 8 * pixel, block.top() + row * i, block.width() - 16 * pixel, row),
        Qt::AlignLeft | Qt::AlignVCenter, rows[i]);
  }
  p.setFont(PageFont(pixel, 20));
  p.drawText(QRectF(page.left(), page.bottom() - blockHeight, 300 * pixel, blockHeight),
             Qt::AlignLeft | Qt::AlignVCenter, name);
}

QString AskPngPath(QWidget* parent, const QString& proposed) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("导出图片"), proposed,
                                      QStringLiteral("PNG 图片 (*.png)"), nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

QString AskPdfPath(QWidget* parent, const QString& proposed) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("导出PDF"), proposed,
                                      QStringLiteral("PDF 文件 (*.pdf)"), nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

void WarnSaveFailed(QWidget* parent) {
  QMessageBox::warning(parent, QStringLiteral("温馨提示!"), QStringLiteral("文件保存失败!"));
}

}  // namespace kelvane::ui::qt
