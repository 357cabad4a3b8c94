// The profile view's exports: the view as a PNG, and an A4 PDF page at round scales with a
// title block.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "control/FileSave.hpp"
#include "text/NumberText.hpp"
#include "text/TimeText.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/ProfileView.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double PDF_DPI = 300.0;
constexpr double SCREEN_DPI = 96.0;
constexpr double INCH_METRES = 0.0254;

QFont PageFont(double pixel, int pixels) {
  QFont font = DialogFont(ToGbk(QStringLiteral("宋体")).c_str(), 9);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixel))));
  return font;
}

/// 1, 2 or 5 times a power of ten, the first at or above `value`; 1 for no positive value.
double RoundScale(double value) {
  if (!(value > 0) || !std::isfinite(value)) return 1.0;
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= value * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

bool SaveReplacing(const QString& path, const QByteArray& bytes) {
  const QByteArray native = QFile::encodeName(path);
  return SaveFileReplacing(std::filesystem::path(std::string(native.constData(), native.size())),
                           std::string_view(bytes.constData(), bytes.size()));
}

QString DefaultName(const ProfileViewData& data, const QString& suffix) {
  QString name = FromGbk(data.fileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) name.truncate(dot);
  name = name.isEmpty() ? QStringLiteral("纵断面图") : name + QStringLiteral("-纵断面");
  return QDir::current().filePath(name + suffix);
}

}  // namespace

bool ProfileView::exportImage(const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return canvas_->image().save(&buffer, "PNG") && SaveReplacing(path, bytes);
}

double ProfileView::paintPage(QPainter& p, const QRectF& page, double dpi, std::time_t when) {
  const double pixel = dpi / SCREEN_DPI;
  const double blockHeight = 26 * pixel * 4;
  const QRectF map(page.left(), page.top(), page.width(), page.height() - blockHeight - 6 * pixel);

  // The view's extent at the next round horizontal scale that holds it on the map area; the
  // vertical scale follows from the exaggeration.
  const ProfileViewport shown = canvas_->viewport();
  const double metresPerDot = INCH_METRES / dpi;
  const double needed = std::max(shown.rect.width() * shown.metresPerPixel / map.width(),
                                 shown.rect.height() * shown.metresPerPixel / map.height());
  const double scale = RoundScale(needed / metresPerDot);
  ProfileViewport printed = shown;
  printed.rect = map;
  printed.metresPerPixel = scale * metresPerDot;
  printed.pixel = pixel;
  canvas_->render(p, printed);
  p.setPen(QPen(Qt::black, 1.5 * pixel));
  p.setBrush(Qt::NoBrush);
  p.drawRect(map);

  const QRectF block(page.right() - 320 * pixel, page.bottom() - blockHeight, 320 * pixel,
                     blockHeight);
  p.drawRect(block);
  p.setFont(PageFont(pixel, 14));
  const QString date = QString::fromLatin1(FormatLocalTime(when, "%Y-%m-%d").c_str());
  const QString rows[] = {
      QStringLiteral("文件：") + FromGbk(canvas_->data().fileName),
      QStringLiteral("日期：") + date,
      QStringLiteral("水平比例：1:") + QString::fromLatin1(FormatGeneral(scale).c_str()),
      QStringLiteral("竖向比例：1:") +
          QString::fromLatin1(FormatGeneral(scale / shown.exaggeration).c_str()),
  };
  const double row = blockHeight / 4;
  for (int i = 0; i < 4; ++i) {
    if (i > 0)
      p.drawLine(QPointF(block.left(), block.top() + row * i),
                 QPointF(block.right(), block.top() + row * i));
    p.drawText(
        QRectF(block.left() + 8 * pixel, block.top() + row * i, block.width() - 16 * pixel, row),
        Qt::AlignLeft | Qt::AlignVCenter, rows[i]);
  }
  p.setFont(PageFont(pixel, 20));
  p.drawText(QRectF(page.left(), page.bottom() - blockHeight, 300 * pixel, blockHeight),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("纵断面图"));
  return scale;
}

bool ProfileView::exportPdf(const QString& path, std::time_t when) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(static_cast<int>(PDF_DPI));
    pdf.setTitle(QStringLiteral("纵断面图"));
    pdf.setCreator(QStringLiteral("Kelvane"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    paintPage(p, QRectF(0, 0, pdf.width(), pdf.height()), PDF_DPI, when);
    if (!p.end()) return false;
  }
  return !bytes.isEmpty() && SaveReplacing(path, bytes);
}

void ProfileView::askImage() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出图片"), DefaultName(canvas_->data(), QStringLiteral(".png")),
      QStringLiteral("PNG 图片 (*.png)"), nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  if (!exportImage(path))
    QMessageBox::warning(this, QStringLiteral("温馨提示!"), QStringLiteral("文件保存失败!"));
}

void ProfileView::askPdf() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出PDF"), DefaultName(canvas_->data(), QStringLiteral(".pdf")),
      QStringLiteral("PDF 文件 (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  if (!exportPdf(path, std::time(nullptr)))
    QMessageBox::warning(this, QStringLiteral("温馨提示!"), QStringLiteral("文件保存失败!"));
}

}  // namespace kelvane::ui::qt
