#pragma once
// What the plan and profile views and their exports share: the drawings' font, replacing
// writes, round scales, the A4 PDF page, its title block and the export file dialogs.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

namespace kelvane::ui::qt {

/// Resolution of printed pages, and of the screen that sizes the drawing on them.
constexpr double PDF_DPI = 300.0;
constexpr double SCREEN_DPI = 96.0;

/// Writes the bytes in place of the file at `path`; the old file stays when anything fails.
bool SaveBytesReplacing(const QString& path, const QByteArray& bytes);

/// Writes `image` as PNG in place of the file at `path`; false when it cannot be written.
bool SavePngReplacing(const QImage& image, const QString& path);

/// 1, 2 or 5 times a power of ten, the first at or above `value`; 1 for no positive value.
double RoundUp125(double value);

/// The font of the drawings' and pages' texts, `pixels` screen pixels high at `pixel` device
/// dots per screen pixel.
QFont PageFont(double pixel, int pixels);

/// Writes one A4 landscape PDF page titled `title`, painted by `paint` on the page's rectangle
/// at PDF_DPI, in place of the file at `path`.
bool WriteA4Pdf(const QString& path, const QString& title,
                const std::function<void(QPainter&, const QRectF&)>& paint);

/// Height of a title block of `rows` rows.
double TitleBlockHeight(double pixel, int rows);

/// The title block at the page's lower right, `width` wide, one row per text; the drawing's
/// `name` at the lower left.
void PaintTitleBlock(QPainter& p, const QRectF& page, double pixel, double width,
                     const QStringList& rows, const QString& name);

/// The save dialogs of the image and PDF exports proposing `proposed`; empty when cancelled.
QString AskPngPath(QWidget* parent, const QString& proposed);
QString AskPdfPath(QWidget* parent, const QString& proposed);

/// Tells that an export could not be saved.
void WarnSaveFailed(QWidget* parent);

}  // namespace kelvane::ui::qt
