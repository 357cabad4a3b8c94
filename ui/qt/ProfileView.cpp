/*
 * Draws a road's vertical profile with exaggerated heights, and wraps the canvas in a window with
 * its controls. setData derives the drawing from the data; a viewport of centre, scale and
 * exaggeration maps it to device pixels, and render paints through the viewport it is given, for
 * screen and image alike. The flag moved_ decides what happens to the view: while it is false, new
 * data, a resize or a changed setting refits the profile; once the user zooms or drags, the view
 * stays until fit clears the flag. Controls reach the canvas through signals, and the pointer
 * readout comes back the same way.
 */
#include "ui/qt/ProfileView.hpp"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "text/NumberText.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PageExport.hpp"
#include "ui/qt/WindowPlacement.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double FIT_MARGIN = 0.8;   ///< share of the view the fitted profile takes
constexpr double WHEEL_STEP = 1.25;  ///< zoom factor of one wheel notch
// Limits for fit, setView and the wheel alike; the lower one also keeps the scale above zero,
// which toDevice divides by.
constexpr double MIN_METRES_PER_PIXEL = 0.001;
constexpr double MAX_METRES_PER_PIXEL = 1e5;
constexpr double AXIS_LEFT = 64;       ///< pixels kept for the elevation axis
constexpr double AXIS_BOTTOM = 28;     ///< pixels kept for the chainage axis
constexpr double TICK_CHAINAGE = 90;   ///< least pixels between chainage ticks
constexpr double TICK_ELEVATION = 36;  ///< least pixels between elevation ticks
constexpr double LABEL_GAP = 6;        ///< pixels between a label and its PVI
constexpr int LABEL_LEVELS = 4;        ///< rows the PVI labels are stacked in
constexpr double STAKE_CELL = 3;       ///< pixels: one stake mark per cell
constexpr double MIN_EXAGGERATION = 1;
constexpr double MAX_EXAGGERATION = 100;

/// The drawing area inside the axes.
QRectF Plot(const ProfileViewport& view) {
  // The axis strips scale with view.pixel. At a pixel of 1, a view of 900 by 500 leaves a plot of
  // 836 by 472, with its left edge at 64.
  return view.rect.adjusted(AXIS_LEFT * view.pixel, 0, 0, -AXIS_BOTTOM * view.pixel);
}

}  // namespace

// The centre of the whole rect, axes included, shows (chainage, elevation). Device y grows
// downwards, hence the minus. At 0.5 metres a pixel and an exaggeration of 10, 2 m along the road
// are 4 pixels and 2 m of height are 40.
QPointF ProfileViewport::toDevice(double c, double z) const {
  const QPointF mid = rect.center();
  return {mid.x() + (c - chainage) / metresPerPixel,
          mid.y() - (z - elevation) * exaggeration / metresPerPixel};
}

// The inverse of toDevice; change the two together, as the wheel zoom and the readout rely on it.
QPointF ProfileViewport::toProfile(QPointF device) const {
  const QPointF mid = rect.center();
  return {chainage + (device.x() - mid.x()) * metresPerPixel,
          elevation - (device.y() - mid.y()) * metresPerPixel / exaggeration};
}

ProfileCanvas::ProfileCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("profileCanvas"));
  setMouseTracking(true);
  setMinimumSize(320, 200);
  setAutoFillBackground(false);
}

void ProfileCanvas::setData(ProfileViewData data) {
  data_ = std::move(data);
  // The drawing must be remade before fit, which reads its ranges. An empty drawing also clears
  // the profile.
  drawing_ = MakeProfileDrawing(data_);
  profile_.assign(drawing_.empty() ? std::vector<Pvi>() : data_.pvis);
  if (!fitted_ || !moved_) fit();
  update();
}

// Takes the coarser of the two scales that fit the length and the exaggerated height into 0.8 of
// the plot. For 1000 m of road and 20 m of height at an exaggeration of 10, in a plot of 836 by
// 472, the length needs 1.495 metres a pixel and the height 0.53, so 1.495 is used.
void ProfileCanvas::fit() {
  const QRectF plot = Plot(ProfileViewport{QRectF(rect()), 0, 0, 1, exaggeration_, 1});
  if (drawing_.empty() || plot.width() <= 0 || plot.height() <= 0) {
    chainage_ = elevation_ = 0;
    metresPerPixel_ = 1;
  } else {
    // A least length of 1 m here and a least height of 0.1 m below keep a single point from being
    // magnified to the scale limit.
    const double length = std::max(drawing_.maxChainage - drawing_.minChainage, 1.0);
    const bool edges = showsEdges();
    const double low = edges ? drawing_.minEdgeElevation : drawing_.minElevation;
    const double high = edges ? drawing_.maxEdgeElevation : drawing_.maxElevation;
    const double height = std::max(high - low, 0.1);
    metresPerPixel_ = std::clamp(std::max(length / (plot.width() * FIT_MARGIN),
                                          height * exaggeration_ / (plot.height() * FIT_MARGIN)),
                                 MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
    // The plot's centre is off the widget's by the axes: centre the profile in the plot.
    const double dx = (plot.center().x() - rect().center().x()) * metresPerPixel_;
    // Added to the elevation where dx is subtracted from the chainage, because elevation grows
    // upwards. The plot's centre lies 32 pixels right of the widget's and 14 above it, so dx is
    // positive and dz negative.
    const double dz = (plot.center().y() - rect().center().y()) * metresPerPixel_ / exaggeration_;
    chainage_ = (drawing_.minChainage + drawing_.maxChainage) / 2 - dx;
    elevation_ = (low + high) / 2 + dz;
  }
  fitted_ = true;
  moved_ = false;
  update();
}

void ProfileCanvas::setExaggeration(double exaggeration) {
  // Negated so that NaN is refused as well as values out of range.
  if (!(exaggeration >= MIN_EXAGGERATION && exaggeration <= MAX_EXAGGERATION)) return;
  exaggeration_ = exaggeration;
  // A moved view keeps its centre and horizontal scale; the heights stretch about the centre.
  if (!moved_) fit();
  update();
}

void ProfileCanvas::setShowEdges(bool show) {
  showEdges_ = show;
  if (!moved_) fit();
  update();
}

ProfileViewport ProfileCanvas::viewport() const {
  return ProfileViewport{QRectF(rect()),  chainage_,     elevation_,
                         metresPerPixel_, exaggeration_, 1.0};
}

void ProfileCanvas::setView(double chainage, double elevation, double metresPerPixel) {
  chainage_ = chainage;
  elevation_ = elevation;
  metresPerPixel_ = std::clamp(metresPerPixel, MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  moved_ = true;
  update();
}

// Reads position and scale from view, not from the members, so a page or image can have its own
// rect and pixel size.
void ProfileCanvas::render(QPainter& p, const ProfileViewport& view) const {
  p.save();
  p.fillRect(view.rect, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  if (drawing_.empty()) {
    p.setPen(Qt::black);
    p.setFont(PageFont(view.pixel, 14));
    const QString why = data_.status.empty() ? QStringLiteral("纵断面: 无") : FromGbk(data_.status);
    p.drawText(view.rect, Qt::AlignCenter | Qt::TextWordWrap, why);
    p.restore();
    return;
  }
  const QRectF plot = Plot(view);
  p.save();
  // The clip holds just for the profile itself; it is lifted before the axes, whose ticks and
  // labels lie outside the plot.
  p.setClipRect(plot);
  drawLines(p, view);
  drawStakes(p, view);
  drawPvis(p, view);
  p.restore();
  drawAxes(p, view);
  if (showsEdges()) drawLegend(p, view);
  p.restore();
}

void ProfileCanvas::drawAxes(QPainter& p, const ProfileViewport& view) const {
  const QRectF plot = Plot(view);
  const double px = view.pixel;
  p.setFont(PageFont(px, 11));
  const QPointF low = view.toProfile(plot.bottomLeft());
  const QPointF high = view.toProfile(plot.topRight());
  // Chainage ticks along the bottom, elevation ticks along the left, a faint grid across.
  const double cStep = RoundUp125(TICK_CHAINAGE * px * view.metresPerPixel);
  const double zStep = RoundUp125(TICK_ELEVATION * px * view.metresPerPixel / view.exaggeration);
  QPen grid(QColor(0xe4, 0xe4, 0xe4), 1 * px);
  QPen ink(Qt::black, 1 * px);
  const int cDecimals = cStep >= 1 ? 0 : cStep >= 0.1 ? 1 : 2;
  for (const ProfileAxisTick& tick :
       ChainageAxisTicks(low.x(), high.x(), cStep, cDecimals, data_.equations)) {
    const double x = view.toDevice(tick.chainage, 0).x();
    p.setPen(grid);
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    p.setPen(ink);
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4 * px));
    p.drawText(QRectF(x - 60 * px, plot.bottom() + 5 * px, 120 * px, 16 * px),
               Qt::AlignHCenter | Qt::AlignTop, FromGbk(tick.label));
  }
  for (const double z : AxisTicks(low.y(), high.y(), zStep)) {
    const double y = view.toDevice(0, z).y();
    p.setPen(grid);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(ink);
    p.drawLine(QPointF(plot.left() - 4 * px, y), QPointF(plot.left(), y));
    const int decimals = zStep >= 1 ? 0 : zStep >= 0.1 ? 1 : 2;
    p.drawText(
        QRectF(view.rect.left(), y - 8 * px, plot.left() - view.rect.left() - 6 * px, 16 * px),
        Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(FormatFixed(z, decimals).c_str()));
  }
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  p.drawRect(plot);
  p.drawText(QRectF(plot.left() + 4 * px, plot.top() + 2 * px, 300 * px, 16 * px),
             Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("竖向放大 %1 倍")
                 .arg(QString::fromLatin1(FormatGeneral(view.exaggeration).c_str())));
}

void ProfileCanvas::drawLines(QPainter& p, const ProfileViewport& view) const {
  const double px = view.pixel;
  const auto path = [&view](const std::vector<ProfilePointXZ>& points) {
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const QPointF at = view.toDevice(points[i].chainage, points[i].elevation);
      if (i == 0)
        path.moveTo(at);
      else
        path.lineTo(at);
    }
    return path;
  };
  p.setBrush(Qt::NoBrush);
  QPen grade(QColor::fromRgb(PROFILE_GRADE), 1 * px, Qt::DashLine);
  p.setPen(grade);
  p.drawPath(path(drawing_.gradeLine));
  p.setPen(QPen(QColor::fromRgb(PROFILE_DESIGN), 2 * px));
  p.drawPath(path(drawing_.designLine));
  p.setPen(QPen(QColor::fromRgb(PROFILE_CURVE), 3 * px));
  for (const auto& curve : drawing_.curves) p.drawPath(path(curve));
  if (!showsEdges()) return;
  p.setPen(QPen(QColor::fromRgb(PROFILE_LEFT_EDGE), 1.5 * px));
  p.drawPath(path(drawing_.leftEdge));
  p.setPen(QPen(QColor::fromRgb(PROFILE_RIGHT_EDGE), 1.5 * px));
  p.drawPath(path(drawing_.rightEdge));
}

// The box is 36 pixels for margins and the sample line, the widest text and 8 more: a text of 70
// gives 114. The count of three is written into both the height and the loop, so a new entry must
// change both.
void ProfileCanvas::drawLegend(QPainter& p, const ProfileViewport& view) const {
  const double px = view.pixel;
  const QFont font = PageFont(px, 11);
  p.setFont(font);
  const QFontMetricsF fm(font);
  const struct {
    QRgb colour;
    double width;
    QString text;
  } entries[] = {{PROFILE_DESIGN, 2, QStringLiteral("设计线(中线)")},
                 {PROFILE_LEFT_EDGE, 1.5, QStringLiteral("左边线")},
                 {PROFILE_RIGHT_EDGE, 1.5, QStringLiteral("右边线")}};
  double text = 0;
  for (const auto& e : entries) text = std::max(text, fm.horizontalAdvance(e.text));
  const double row = fm.height() + 2 * px;
  const QRectF plot = Plot(view);
  const QRectF box(plot.right() - (36 * px + text + 8 * px) - 6 * px, plot.top() + 6 * px,
                   36 * px + text + 8 * px, row * 3 + 6 * px);
  p.setPen(QPen(QColor(160, 160, 160), 1 * px));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 3; ++i) {
    const double y = box.top() + 3 * px + row * i + row * 0.5;
    p.setPen(QPen(QColor::fromRgb(entries[i].colour), entries[i].width * px, Qt::SolidLine,
                  Qt::FlatCap));
    p.drawLine(QPointF(box.left() + 6 * px, y), QPointF(box.left() + 30 * px, y));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 36 * px, y - row * 0.5, text + 8 * px, row),
               Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
  }
}

// Stacks the labels greedily, which needs the PVIs in order from left to right. Take two labels 60
// wide at x 100 and 130: the first spans 70 to 130 and holds row 0 up to 134, so the second,
// starting at 100, goes to row 1.
void ProfileCanvas::drawPvis(QPainter& p, const ProfileViewport& view) const {
  const double px = view.pixel;
  const QFont font = PageFont(px, 11);
  p.setFont(font);
  const QFontMetricsF fm(font);
  const QColor colour = QColor::fromRgb(PROFILE_PVI);
  double levelRight[LABEL_LEVELS];
  std::fill(levelRight, levelRight + LABEL_LEVELS, -1e300);
  for (const ProfilePviLabel& l : drawing_.pvis) {
    const QPointF at = view.toDevice(l.at.chainage, l.at.elevation);
    // The mark: a small triangle on the grade line, and a tick down to a curve's vertex.
    p.setPen(QPen(colour, 1 * px));
    p.setBrush(colour);
    const double s = 4 * px;
    p.drawPolygon(QPolygonF({at + QPointF(-s, s), at + QPointF(s, s), at + QPointF(0, -s)}));
    if (l.curved) p.drawLine(at, view.toDevice(l.onCurve.chainage, l.onCurve.elevation));
    // The label above, in the lowest row free of the labels before it.
    double width = 0;
    QStringList lines;
    for (const std::string& line : l.lines) {
      lines << FromGbk(line);
      width = std::max(width, fm.horizontalAdvance(lines.back()));
    }
    const double height = fm.height() * lines.size();
    const double left = at.x() - width / 2;
    int level = 0;
    while (level < LABEL_LEVELS && levelRight[level] > left) ++level;
    // With no row free the label is dropped, but its mark has already been drawn.
    if (level == LABEL_LEVELS) continue;
    levelRight[level] = left + width + 4 * px;
    // Starts from the higher of the PVI and its curve point, so that the label also clears a curve
    // passing above the PVI; each row up adds the label's height and 2 pixels.
    const double bottom =
        std::min(at.y(), view.toDevice(l.onCurve.chainage, l.onCurve.elevation).y()) -
        LABEL_GAP * px - level * (height + 2 * px);
    const QRectF box(left, bottom - height, width, height);
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1 * px, Qt::DotLine));
    p.drawLine(QPointF(at.x(), box.bottom()), QPointF(at.x(), at.y() - s));
    p.setPen(colour);
    p.fillRect(box, QColor(255, 255, 255, 220));
    p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
  }
}

void ProfileCanvas::drawStakes(QPainter& p, const ProfileViewport& view) const {
  const double px = view.pixel;
  const QRectF plot = Plot(view);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(PROFILE_STAKE));
  // One mark per cell of the plot's width: a million stakes cost a pass, not a million marks.
  const double cell = STAKE_CELL * px;
  // One more cell for the part left over: 836 pixels in cells of 3 give 279. The index of a stake
  // on the right edge, 278, still fits.
  const int cells = static_cast<int>(plot.width() / cell) + 1;
  std::vector<unsigned char> taken(static_cast<std::size_t>(std::max(cells, 1)), 0);
  for (const ProfilePointXZ& s : drawing_.stakes) {
    const QPointF at = view.toDevice(s.chainage, s.elevation);
    // Must precede the cast below, since a stake left of the plot would give a negative value for
    // an unsigned index. Within a cell, the first stake in the list is the one drawn.
    if (!plot.contains(at)) continue;
    const auto i = static_cast<std::size_t>((at.x() - plot.left()) / cell);
    if (i >= taken.size() || taken[i]) continue;
    taken[i] = 1;
    p.drawEllipse(at, 2.5 * px, 2.5 * px);
  }
}

QImage ProfileCanvas::image() {
  QImage out(size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  // A new QImage has undefined pixels; the white fill in render covers them.
  render(p, viewport());
  return out;
}

QString ProfileCanvas::pointerText(QPointF position) const {
  if (drawing_.empty()) return {};
  const QPointF at = viewport().toProfile(position);
  QString text = QStringLiteral("桩号 ") + FromGbk(ProfileStationText(data_.equations, at.x(), 3));
  double z = 0;
  // Where the profile gives no elevation the text ends after the chainage, as the edge elevations
  // need z for their base.
  if (profile_.elevationAt(at.x(), z))
    text += QStringLiteral("  设计高程 ") + QString::fromLatin1(FormatFixed(z, 3).c_str());
  else
    return text;
  if (showsEdges()) {
    const CrossSectionValues v = data_.crossSection.at(at.x());
    const auto edge = [&](double offset) {
      return QString::fromLatin1(
          FormatFixed(ElevationAtOffset(v, offset, z), 3).c_str());
    };
    // Offsets are negative to the left of the centre line: a left width of 5 is asked for at -5.
    text += QStringLiteral("  左边 ") + edge(-v.leftWidth) + QStringLiteral("  右边 ") +
            edge(v.rightWidth);
  }
  return text;
}

void ProfileCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  render(p, viewport());
}

void ProfileCanvas::resizeEvent(QResizeEvent*) {
  if (!moved_) fit();
}

void ProfileCanvas::wheelEvent(QWheelEvent* event) {
  // A standard notch is 120. Finer devices send fractions, and the power makes them add up to the
  // same zoom as whole notches. A positive turn zooms in: one notch takes 1 metre a pixel to 0.8.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  const QPointF before = viewport().toProfile(at);
  metresPerPixel_ = std::clamp(metresPerPixel_ / std::pow(WHEEL_STEP, notches),
                               MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  // The point under the pointer stays there.
  const QPointF after = viewport().toProfile(at);
  // Moves the centre by what the zoom shifted. For a pointer 100 pixels right of the centre, going
  // from 1 to 0.8 metres a pixel turns 100 m into 80, so the centre moves 20 m towards it. At a
  // scale limit the shift is zero.
  chainage_ += before.x() - after.x();
  elevation_ += before.y() - after.y();
  moved_ = true;
  update();
  event->accept();
}

void ProfileCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = event->position();
  // The centre at the press: moves are measured from it, not from the previous event, so rounding
  // does not add up.
  dragChainage_ = chainage_;
  dragElevation_ = elevation_;
}

void ProfileCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    const QPointF d = event->position() - dragStart_;
    // The content follows the pointer: 50 pixels to the right at 0.5 metres a pixel lower the
    // centre chainage by 25. Device y runs down, hence the plus for elevation.
    chainage_ = dragChainage_ - d.x() * metresPerPixel_;
    elevation_ = dragElevation_ + d.y() * metresPerPixel_ / exaggeration_;
    moved_ = true;
    update();
  }
  emit pointerMoved(pointerText(event->position()));
}

void ProfileCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void ProfileCanvas::mouseDoubleClickEvent(QMouseEvent*) {
  fit();
}

ProfileView::ProfileView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("profileView"));
  setWindowTitle(QStringLiteral("纵断面图"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 520);

  canvas_ = new ProfileCanvas(this);
  pointer_ = new QLabel(this);
  pointer_->setObjectName(QStringLiteral("profilePointer"));
  pointer_->setMinimumWidth(200);
  auto* fitButton = new QPushButton(QStringLiteral("全图(Home)"), this);
  fitButton->setObjectName(QStringLiteral("profileFit"));
  auto* imageButton = new QPushButton(QStringLiteral("导出图片…"), this);
  imageButton->setObjectName(QStringLiteral("profileExportImage"));
  auto* pdfButton = new QPushButton(QStringLiteral("导出PDF…"), this);
  pdfButton->setObjectName(QStringLiteral("profileExportPdf"));
  for (QPushButton* b : {fitButton, imageButton, pdfButton}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  auto* label = new QLabel(QStringLiteral("竖向放大"), this);
  exaggeration_ = new QDoubleSpinBox(this);
  exaggeration_->setObjectName(QStringLiteral("profileExaggeration"));
  exaggeration_->setRange(MIN_EXAGGERATION, MAX_EXAGGERATION);
  exaggeration_->setDecimals(1);
  // Set before the signal is connected, so the canvas is not told; its own starting exaggeration
  // has to be the same value.
  exaggeration_->setValue(DEFAULT_EXAGGERATION);
  exaggeration_->setSuffix(QStringLiteral(" 倍"));
  edges_ = new QCheckBox(QStringLiteral("显示边线"), this);
  edges_->setObjectName(QStringLiteral("profileShowEdges"));
  edges_->setFocusPolicy(Qt::NoFocus);
  edges_->setEnabled(false);
  edges_->setToolTip(QStringLiteral("左、右边线的设计高程（需要横断面）"));
  connect(edges_, &QCheckBox::toggled, canvas_, &ProfileCanvas::setShowEdges);
  connect(fitButton, &QPushButton::clicked, canvas_, &ProfileCanvas::fit);
  connect(imageButton, &QPushButton::clicked, this, &ProfileView::askImage);
  connect(pdfButton, &QPushButton::clicked, this, &ProfileView::askPdf);
  connect(exaggeration_, &QDoubleSpinBox::valueChanged, canvas_, &ProfileCanvas::setExaggeration);
  connect(canvas_, &ProfileCanvas::pointerMoved, pointer_, &QLabel::setText);
  auto* home = new QShortcut(QKeySequence(Qt::Key_Home), this);
  connect(home, &QShortcut::activated, canvas_, &ProfileCanvas::fit);

  auto* bar = new QHBoxLayout;
  bar->addWidget(fitButton);
  bar->addWidget(label);
  bar->addWidget(exaggeration_);
  bar->addWidget(edges_);
  bar->addWidget(imageButton);
  bar->addWidget(pdfButton);
  bar->addSpacing(12);
  bar->addWidget(pointer_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(canvas_, 1);
}

void ProfileView::setData(ProfileViewData data) {
  canvas_->setData(std::move(data));
  // Read after the canvas has taken the data, since the drawing is made there. Without edge lines
  // the box cannot be ticked.
  edges_->setEnabled(!canvas_->drawing().leftEdge.empty());
}

void ProfileView::placeBeside(QWidget& main, const QRect* taken) {
  PlaceBeside(*this, main, BESIDE_WIDTH, taken);
}

}  // namespace kelvane::ui::qt
