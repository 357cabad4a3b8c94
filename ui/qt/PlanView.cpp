/*
 * Wraps the plan canvas in a window of its own with fit and export commands. The canvas holds the
 * data and the view, so the public methods mostly pass straight through to it or hand it to the
 * export functions. An export command asks for what it needs, writes the file and warns if writing
 * failed; cancelling a question leaves nothing written.
 */
#include "ui/qt/PlanView.hpp"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/PlanExport.hpp"
#include "ui/qt/WindowPlacement.hpp"

namespace kelvane::ui::qt {
namespace {

/// The control data file's name with `suffix` for its extension, in the current folder.
QString DefaultName(const PlanData& data, const QString& suffix) {
  QString name = FromGbk(data.fileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot at the front is not taken for an extension: "a.b.txt" gives "a.b", while ".txt" stays
  // whole.
  if (dot > 0) name.truncate(dot);
  if (name.isEmpty()) name = QStringLiteral("线形图");
  return QDir::current().filePath(name + suffix);
}

}  // namespace

PlanView::PlanView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("planView"));
  setWindowTitle(QStringLiteral("线形图"));
  // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere goes
  // stale.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 640);

  canvas_ = new PlanCanvas(this);
  pointer_ = new QLabel(this);
  pointer_->setObjectName(QStringLiteral("planPointer"));
  pointer_->setMinimumWidth(200);

  auto* fitButton = new QPushButton(QStringLiteral("全图(Home)"), this);
  fitButton->setObjectName(QStringLiteral("planFit"));
  auto* imageButton = new QPushButton(QStringLiteral("导出图片…"), this);
  imageButton->setObjectName(QStringLiteral("planExportImage"));
  auto* pdfButton = new QPushButton(QStringLiteral("导出PDF…"), this);
  pdfButton->setObjectName(QStringLiteral("planExportPdf"));
  // Without focus of their own, the buttons leave the keyboard where it was when they are clicked.
  for (QPushButton* b : {fitButton, imageButton, pdfButton}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(fitButton, &QPushButton::clicked, canvas_, &PlanCanvas::fit);
  connect(imageButton, &QPushButton::clicked, this, &PlanView::askImage);
  connect(pdfButton, &QPushButton::clicked, this, &PlanView::askPdf);
  connect(canvas_, &PlanCanvas::pointerMoved, pointer_, &QLabel::setText);
  auto* home = new QShortcut(QKeySequence(Qt::Key_Home), this);
  connect(home, &QShortcut::activated, canvas_, &PlanCanvas::fit);

  auto* bar = new QHBoxLayout;
  bar->addWidget(fitButton);
  bar->addWidget(imageButton);
  bar->addWidget(pdfButton);
  bar->addStretch(1);
  // The readout on a line of its own, so that a view narrowed beside the main window still
  // shows all of it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(pointer_);
  // The stretch gives the canvas whatever height the window gains.
  layout->addWidget(canvas_, 1);
}

void PlanView::setData(PlanData data) {
  canvas_->setData(std::move(data));
}

void PlanView::centreOn(double x, double y) {
  canvas_->centreOn(x, y);
}

void PlanView::placeBeside(QWidget& main) {
  PlaceBeside(*this, main, BESIDE_WIDTH);
}

QSize PlanView::proposedImageSize() const {
  return canvas_->size() * 2;
}

// A size with either side zero or less, as the default QSize() has, means the proposed one.
bool PlanView::exportImage(const QString& path, QSize size) {
  return WritePlanImage(*canvas_, path, size.isEmpty() ? proposedImageSize() : size);
}

double PlanView::RoundScale(double metres, double paperMetres) {
  return RoundPlanScale(metres, paperMetres);
}

double PlanView::paintPage(QPainter& p, const QRectF& page, double dpi, std::time_t when) {
  return PaintPlanPage(*canvas_, p, page, dpi, when);
}

bool PlanView::exportPdf(const QString& path, std::time_t when) {
  return WritePlanPdf(*canvas_, path, when);
}

void PlanView::askImage() {
  // The dialog stays alive to the end of the method because its size is read after the path is
  // chosen.
  PlanImageSizeDialog sizeDialog(canvas_->size(), proposedImageSize(), this);
  if (sizeDialog.exec() != QDialog::Accepted) return;
  const QString path = AskPngPath(this, DefaultName(canvas_->data(), QStringLiteral(".png")));
  if (path.isEmpty()) return;
  if (!exportImage(path, sizeDialog.imageSize())) WarnSaveFailed(this);
}

void PlanView::askPdf() {
  const QString path = AskPdfPath(this, DefaultName(canvas_->data(), QStringLiteral(".pdf")));
  if (path.isEmpty()) return;
  // The page is dated when the path has been chosen, not when the command was given.
  if (!exportPdf(path, std::time(nullptr))) WarnSaveFailed(this);
}

}  // namespace kelvane::ui::qt
