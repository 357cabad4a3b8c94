// The profile view's exports: the view as a PNG, and an A4 PDF page at round scales with a
// title block.
#include <QDir>
#include <QPainter>
#include <algorithm>

#include "text/NumberText.hpp"
#include "text/TimeText.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/ProfileView.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double INCH_METRES = 0.0254;

// Proposes the data file's name with everything from the last dot cut off: road.v2.dat becomes
// road.v2-纵断面.png. A dot at position 0 cuts nothing, and an empty name falls back to the bare
// title.
QString DefaultName(const ProfileViewData& data, const QString& suffix) {
  QString name = FromGbk(data.fileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) name.truncate(dot);
  name = name.isEmpty() ? QStringLiteral("纵断面图") : name + QStringLiteral("-纵断面");
  return QDir::current().filePath(name + suffix);
}

}  // namespace

bool ProfileView::exportImage(const QString& path) {
  return SavePngReplacing(canvas_->image(), path);
}

double ProfileView::paintPage(QPainter& p, const QRectF& page, double dpi, std::time_t when) {
  const double pixel = dpi / SCREEN_DPI;
  const double blockHeight = TitleBlockHeight(pixel, 4);
  // The map gets what the title block leaves, less a gap of 6 screen pixels scaled to the page.
  const QRectF map(page.left(), page.top(), page.width(), page.height() - blockHeight - 6 * pixel);

  // The view's extent at the next round horizontal scale that holds it on the map area; the
  // vertical scale follows from the exaggeration.
  const ProfileViewport shown = canvas_->viewport();
  // Metres of paper per dot: 0.0001 at 254 dpi, so a scale of 1:1000 makes one dot 0.1 m of
  // chainage.
  const double metresPerDot = INCH_METRES / dpi;
  // The larger ratio wins, so neither direction is cut off. The height is counted in exaggerated
  // pixels, which is why one metresPerPixel serves both.
  const double needed = std::max(shown.rect.width() * shown.metresPerPixel / map.width(),
                                 shown.rect.height() * shown.metresPerPixel / map.height());
  const double scale = RoundUp125(needed / metresPerDot);
  // The copy keeps the centre and the exaggeration, so room left over by the rounding shows more
  // profile evenly on both sides.
  ProfileViewport printed = shown;
  printed.rect = map;
  printed.metresPerPixel = scale * metresPerDot;
  printed.pixel = pixel;
  canvas_->render(p, printed);
  p.setPen(QPen(Qt::black, 1.5 * pixel));
  p.setBrush(Qt::NoBrush);
  p.drawRect(map);

  const QString date = QString::fromLatin1(FormatLocalTime(when, "%Y-%m-%d").c_str());
  // A horizontal 1:2000 with an exaggeration of 10 is printed as 1:200 vertically.
  PaintTitleBlock(
      p, page, pixel, 320 * pixel,
      {QStringLiteral("文件：") + FromGbk(canvas_->data().fileName),
       QStringLiteral("日期：") + date,
       QStringLiteral("水平比例：1:") + QString::fromLatin1(FormatGeneral(scale).c_str()),
       QStringLiteral("竖向比例：1:") +
           QString::fromLatin1(FormatGeneral(scale / shown.exaggeration).c_str())},
      QStringLiteral("纵断面图"));
  return scale;
}

bool ProfileView::exportPdf(const QString& path, std::time_t when) {
  return WriteA4Pdf(path, QStringLiteral("纵断面图"),
                    [&](QPainter& p, const QRectF& page) { paintPage(p, page, PDF_DPI, when); });
}

void ProfileView::askImage() {
  const QString path = AskPngPath(this, DefaultName(canvas_->data(), QStringLiteral(".png")));
  // An empty path ends the command with no file and no warning.
  if (path.isEmpty()) return;
  if (!exportImage(path)) WarnSaveFailed(this);
}

void ProfileView::askPdf() {
  const QString path = AskPdfPath(this, DefaultName(canvas_->data(), QStringLiteral(".pdf")));
  if (path.isEmpty()) return;
  if (!exportPdf(path, std::time(nullptr))) WarnSaveFailed(this);
}

}  // namespace kelvane::ui::qt
