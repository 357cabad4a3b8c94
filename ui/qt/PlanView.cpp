#include "ui/qt/PlanView.hpp"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageLabels.hpp"
#include "text/NumberText.hpp"
#include "text/TimeText.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {
namespace {

constexpr double MIN_METRES_PER_PIXEL = 0.005;  ///< closest zoom: 1 m is 200 pixels
constexpr double MAX_METRES_PER_PIXEL = 1e5;
constexpr double WHEEL_STEP = 1.25;         ///< zoom factor of one wheel notch
constexpr double FIT_MARGIN = 0.9;          ///< share of the view the fitted plan takes
constexpr double CHORD_PIXELS = 0.25;       ///< chord error of the centre line, pixels
constexpr double MIN_CHORD_ERROR = 1e-4;    ///< metres
constexpr double POINTER_REACH = 50.0;      ///< metres from the line with chainage shown
constexpr double MARK_CELL = 4.0;           ///< pixels: one stake mark per cell
constexpr double LABEL_CELL = 6.0;          ///< pixels: cells of the label occupancy
constexpr int MAX_LABELS = 4000;            ///< stake labels per drawing
constexpr int MAX_OFFSCREEN_SIGHTS = 2000;  ///< sight lines to stakes outside the view
constexpr double PDF_DPI = 300.0;
constexpr double SCREEN_DPI = 96.0;

QColor Colour(QRgb rgb) {
  return QColor::fromRgba(rgb);
}

QColor KindColour(int kind) {
  switch (kind) {
    case Circular: return Colour(PLAN_CIRCULAR);
    case Transition: return Colour(PLAN_TRANSITION);
    default: return Colour(PLAN_STRAIGHT);
  }
}

QFont PlanFont(double pixel, int pixels = 12) {
  QFont font = DialogFont(ToGbk(QStringLiteral("宋体")).c_str(), 9);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixel))));
  return font;
}

/// Writes the bytes in place of the file at `path`; the old file stays when anything fails.
bool SaveReplacing(const QString& path, const QByteArray& bytes) {
  const QByteArray native = QFile::encodeName(path);
  return SaveFileReplacing(std::filesystem::path(std::string(native.constData(), native.size())),
                           std::string_view(bytes.constData(), bytes.size()));
}

QString Metres(double value, int decimals = 3) {
  return QString::fromLatin1(FormatFixed(value, decimals).c_str());
}

/// A chainage of the road as the data shows chainages: metres, or stations.
QString Chainage(const PlanData& data, double value) {
  if (!data.stationNotation) return Metres(value);
  return FromGbk(StationLabels(&data.equations).text(value));
}

/// The control row's point, (0, 0) for a row that does not exist.
PlanePoint RowPoint(const PlanData& data, int row) {
  if (row < 1 || static_cast<std::size_t>(row) > data.records.size()) return {0.0, 0.0};
  const ControlRecord::Fields f = ControlRecord::split(data.records[row - 1]);
  return {ScanDouble(f.x), ScanDouble(f.y)};
}

/// Grows [lo, hi] bounds of x and y by a point.
struct Bounds {
  double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
  double minY = minX, maxY = -minX;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return !(minX <= maxX); }
};

/// Cuts `line` to the part inside `r` (Liang-Barsky); false when none of it is inside.
bool ClipLine(QLineF& line, const QRectF& r) {
  const double x0 = line.x1(), y0 = line.y1();
  const double dx = line.x2() - x0, dy = line.y2() - y0;
  double t0 = 0.0, t1 = 1.0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(p[i]) || !std::isfinite(q[i])) return false;
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
  return true;
}

/// The drawing's rect grown by `pixels` screen pixels on every side.
QRectF Margin(const PlanViewport& view, double pixels) {
  const double m = pixels * view.pixel;
  return view.rect.adjusted(-m, -m, m, m);
}

/// 1, 2 or 5 times a power of ten, the first at or above `value` (> 0).
double RoundUp125(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= value * (1 - 1e-12)) return m * decade;
  return 10.0 * decade;
}

/// 1, 2 or 5 times a power of ten, the last at or below `value` (> 0).
double RoundDown125(double value) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double m : {5.0, 2.0, 1.0})
    if (m * decade <= value * (1 + 1e-12)) return m * decade;
  return decade;
}

/// The control data file's name with `suffix` for its extension, in the current folder.
QString DefaultName(const PlanData& data, const QString& suffix) {
  QString name = FromGbk(data.fileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) name.truncate(dot);
  if (name.isEmpty()) name = QStringLiteral("线形图");
  return QDir::current().filePath(name + suffix);
}

}  // namespace

/// Cells of a drawing taken by marks or labels: a new one is drawn only where all its
/// cells are free, so dense stakes thin themselves out at any scale.
class Occupancy {
 public:
  Occupancy(const QRectF& rect, double cell)
      : left_(rect.left()),
        top_(rect.top()),
        cell_(cell),
        cols_(std::max(1, static_cast<int>(std::ceil(rect.width() / cell)))),
        rows_(std::max(1, static_cast<int>(std::ceil(rect.height() / cell)))),
        bits_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0) {}

  /// Takes the cell of a point inside the rect; false when taken before.
  bool takePoint(double x, double y) {
    const int c = static_cast<int>((x - left_) / cell_);
    const int r = static_cast<int>((y - top_) / cell_);
    if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return false;
    unsigned char& bit = bits_[static_cast<std::size_t>(r) * cols_ + c];
    if (bit) return false;
    bit = 1;
    return true;
  }

  /// Takes every cell of a rect when all are free (cells outside count as free).
  bool takeRect(const QRectF& r) {
    const int c0 = std::max(0, static_cast<int>(std::floor((r.left() - left_) / cell_)));
    const int c1 = std::min(cols_ - 1, static_cast<int>(std::floor((r.right() - left_) / cell_)));
    const int r0 = std::max(0, static_cast<int>(std::floor((r.top() - top_) / cell_)));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((r.bottom() - top_) / cell_)));
    for (int y = r0; y <= r1; ++y)
      for (int x = c0; x <= c1; ++x)
        if (bits_[static_cast<std::size_t>(y) * cols_ + x]) return false;
    for (int y = r0; y <= r1; ++y)
      for (int x = c0; x <= c1; ++x) bits_[static_cast<std::size_t>(y) * cols_ + x] = 1;
    return true;
  }

 private:
  double left_, top_, cell_;
  int cols_, rows_;
  std::vector<unsigned char> bits_;
};

/// The box of a label of `width` by `height` beside the point `q`, `gap` away in the device
/// direction (nx, ny): the road runs (dY, -dX) on the device, so (-dX, -dY) is its left and
/// (dX, dY) its right. Straight above for a zero direction.
QRectF LabelBox(QPointF q, double nx, double ny, double width, double height, double gap) {
  const double length = std::hypot(nx, ny);
  if (length > 0) {
    nx /= length;
    ny /= length;
  } else {
    nx = 0;
    ny = -1;
  }
  const QPointF anchor = q + QPointF(nx, ny) * gap;
  const double left = std::abs(nx) < 0.3 ? anchor.x() - width / 2
                      : nx > 0           ? anchor.x()
                                         : anchor.x() - width;
  const double top = std::abs(ny) < 0.3 ? anchor.y() - height / 2
                     : ny > 0           ? anchor.y()
                                        : anchor.y() - height;
  return {left, top, width, height};
}

struct PlacedLabel {
  QRectF box;
  QString text;
};

QPointF PlanViewport::toDevice(double x, double y) const {
  const QPointF c = rect.center();
  return {c.x() + (y - centre.y) / metresPerPixel, c.y() - (x - centre.x) / metresPerPixel};
}

PlanePoint PlanViewport::toPlane(QPointF device) const {
  const QPointF c = rect.center();
  return {centre.x - (device.y() - c.y()) * metresPerPixel,
          centre.y + (device.x() - c.x()) * metresPerPixel};
}

// ---------------------------------------------------------------------------------------

PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("planCanvas"));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
}

void PlanCanvas::setData(PlanData data) {
  const bool newLine = data.records != data_.records;
  data_ = std::move(data);
  if (newLine) reverse_ = ReverseAlignment(data_.records);
  if (newLine || chordError_ == 0.0) {
    chordError_ = 0.0;
    sampleFor(metresPerPixel_);
  }
  // A new alignment is fitted unless the user has moved the view and still sees part of it.
  if (!fitted_ || (newLine && (!moved_ || !showsLine()))) fit();
  update();
}

bool PlanCanvas::showsLine() const {
  const PlanViewport view = viewport();
  const PlanePoint a = view.toPlane(view.rect.topLeft());
  const PlanePoint b = view.toPlane(view.rect.bottomRight());
  for (const CentreElement& e : line_.elements)
    for (const CentreSample& s : e.samples)
      if (s.x <= a.x && s.x >= b.x && s.y >= a.y && s.y <= b.y) return true;
  return false;
}

void PlanCanvas::sampleFor(double metresPerPixel) {
  // Powers of two, so that zooming resamples only when the error is off by a factor of two.
  const double wanted = std::max(MIN_CHORD_ERROR, metresPerPixel * CHORD_PIXELS);
  const double error = std::exp2(std::floor(std::log2(wanted)));
  if (chordError_ != 0.0 && error >= chordError_ * 0.5 && error <= chordError_ * 2.0) return;
  chordError_ = error;
  line_ = SampleCentreLine(data_.records, chordError_);
}

void PlanCanvas::fit() {
  Bounds b;
  for (const CentreElement& e : line_.elements)
    for (const CentreSample& s : e.samples) b.add(s.x, s.y);
  for (const ChangePoint& p : line_.points) b.add(p.x, p.y);
  for (const PlanStake& s : data_.stakes) b.add(s.x, s.y);
  for (const PlanStation& s : data_.stations) {
    b.add(s.station.x, s.station.y);
    b.add(s.orientation.x, s.orientation.y);
  }
  for (const PlanReversePoint& r : data_.reversePoints) b.add(r.x, r.y);
  if (b.empty()) {
    setView({0.0, 0.0}, 1.0);
    return;
  }
  fitted_ = !data_.records.empty() || !data_.stakes.empty();
  moved_ = false;
  const double w = std::max(1, width()) * FIT_MARGIN;
  const double h = std::max(1, height()) * FIT_MARGIN;
  const double mpp = std::max((b.maxY - b.minY) / w, (b.maxX - b.minX) / h);
  setView({(b.minX + b.maxX) * 0.5, (b.minY + b.maxY) * 0.5},
          mpp > 0 ? mpp : MIN_METRES_PER_PIXEL * 20);
}

void PlanCanvas::centreOn(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  setView({x, y}, metresPerPixel_);
  moved_ = true;
}

void PlanCanvas::setView(PlanePoint centre, double metresPerPixel) {
  centre_ = centre;
  metresPerPixel_ = std::clamp(metresPerPixel, MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  update();
}

PlanViewport PlanCanvas::viewport() const {
  return {QRectF(rect()), centre_, metresPerPixel_, 1.0};
}

QImage PlanCanvas::image() {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  render(painter, viewport());
  return image;
}

void PlanCanvas::render(QPainter& p, const PlanViewport& view) {
  sampleFor(view.metresPerPixel / view.pixel);
  p.save();
  p.setClipRect(view.rect);
  p.fillRect(view.rect, Qt::white);
  p.setRenderHint(QPainter::Antialiasing, true);
  drawCentreLine(p, view);
  // Change point labels come first; stake labels fill the room left between them.
  Occupancy labels(view.rect, LABEL_CELL * view.pixel);
  const std::vector<PlacedLabel> changeLabels = placeChangePointLabels(view, labels);
  drawStakes(p, view, labels);
  drawChangePoints(p, view, changeLabels);
  drawMarks(p, view);
  drawLegend(p, view);
  drawNorthArrow(p, view);
  drawScaleBar(p, view);
  p.restore();
}

void PlanCanvas::drawCentreLine(QPainter& p, const PlanViewport& view) {
  const QRectF area = Margin(view, 20);
  const double minStep = 0.5 * view.pixel;  // closer points add nothing to the drawing
  QPolygonF run;
  QPointF reached;  // where the run's geometry has got to; its last point may be skipped
  auto flush = [&] {
    if (!run.isEmpty() && run.last() != reached) run << reached;
    if (run.size() > 1) p.drawPolyline(run);
    run.clear();
  };
  for (const CentreElement& e : line_.elements) {
    if (e.samples.size() < 2) continue;
    QPen pen(KindColour(e.kind), 3 * view.pixel);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPointF last = view.toDevice(e.samples[0].x, e.samples[0].y);
    for (std::size_t j = 1; j < e.samples.size(); ++j) {
      const QPointF next = view.toDevice(e.samples[j].x, e.samples[j].y);
      QLineF chord(last, next);
      last = next;
      // Chords inside the area join one run; a chord across its edge is cut to it and ends
      // or starts a run, so no point far off the drawing reaches the painter.
      const bool inside = area.contains(chord.p1()) && area.contains(chord.p2());
      if (!inside && !ClipLine(chord, area)) {
        flush();
        continue;
      }
      if (run.isEmpty() || reached != chord.p1()) {
        flush();
        run << chord.p1();
      }
      reached = chord.p2();
      const QPointF d = reached - run.last();
      if (!inside || std::fabs(d.x()) + std::fabs(d.y()) >= minStep) run << reached;
      if (!inside) flush();
    }
    flush();
  }
}

void PlanCanvas::drawStakes(QPainter& p, const PlanViewport& view, Occupancy& labels) {
  if (data_.stakes.empty()) return;
  const double px = view.pixel;
  const QRectF& r = view.rect;
  const QPointF c = r.center();
  const double inv = 1.0 / view.metresPerPixel;
  Occupancy marks(r, MARK_CELL * px);
  std::vector<QPointF> points;
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < data_.stakes.size(); ++i) {
    const PlanStake& s = data_.stakes[i];
    const double sx = c.x() + (s.y - view.centre.y) * inv;
    const double sy = c.y() - (s.x - view.centre.x) * inv;
    if (!(sx >= r.left() && sx < r.right() && sy >= r.top() && sy < r.bottom())) continue;
    if (!marks.takePoint(sx, sy)) continue;
    points.emplace_back(sx, sy);
    drawn.push_back(i);
  }

  if (!data_.stations.empty()) {
    std::vector<QPointF> stations;
    for (const PlanStation& s : data_.stations)
      stations.push_back(view.toDevice(s.station.x, s.station.y));
    auto stationOf = [&](std::size_t i) -> const QPointF* {
      const int s = data_.stakes[i].station;
      return s >= 0 && static_cast<std::size_t>(s) < stations.size() ? &stations[s] : nullptr;
    };
    p.setPen(QPen(Colour(PLAN_STATION), 1.0 * px));
    const QRectF area = Margin(view, 2);
    std::vector<QLineF> sights;
    sights.reserve(points.size() + MAX_OFFSCREEN_SIGHTS);
    auto sight = [&](std::size_t i, QPointF q) {
      const QPointF* station = stationOf(i);
      if (!station) return;
      QLineF line(*station, q);
      if (ClipLine(line, area)) sights.push_back(line);
    };
    for (std::size_t k = 0; k < points.size(); ++k) sight(drawn[k], points[k]);
    // Stakes outside the view may still be seen along lines across it: every n-th of them.
    const std::size_t step = std::max<std::size_t>(1, data_.stakes.size() / MAX_OFFSCREEN_SIGHTS);
    for (std::size_t i = 0; i < data_.stakes.size(); i += step) {
      const QPointF q = view.toDevice(data_.stakes[i].x, data_.stakes[i].y);
      if (!r.contains(q)) sight(i, q);
    }
    p.drawLines(sights.data(), static_cast<int>(sights.size()));
  }

  QPen pen(Colour(PLAN_STAKE), 5 * px);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.drawPoints(points.data(), static_cast<int>(points.size()));

  // Labels beside the marks wherever they do not overlap one drawn before.
  const QFont font = PlanFont(px, 11);
  p.setFont(font);
  const QFontMetricsF fm(font);
  const double digit = fm.horizontalAdvance(QLatin1Char('0'));
  const double height = fm.height();
  int count = 0;
  p.setPen(Colour(PLAN_STAKE));
  for (std::size_t k = 0; k < drawn.size() && count < MAX_LABELS; ++k) {
    const std::size_t i = drawn[k];
    const QString text = data_.stakeLabels.empty() ? Metres(data_.stakes[i].chainage)
                                                   : FromGbk(data_.stakeLabels[i]);
    // On the left of the road as it runs between the stake's neighbours in the list.
    const PlanStake& before = data_.stakes[i > 0 ? i - 1 : i];
    const PlanStake& after = data_.stakes[i + 1 < data_.stakes.size() ? i + 1 : i];
    const QRectF box = LabelBox(points[k], -(after.x - before.x), -(after.y - before.y),
                                digit * text.size(), height, 8 * px);
    if (!r.contains(box) || !labels.takeRect(box)) continue;
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    ++count;
  }
}

std::vector<PlacedLabel> PlanCanvas::placeChangePointLabels(const PlanViewport& view,
                                                            Occupancy& labels) const {
  const double px = view.pixel;
  const QFontMetricsF fm(PlanFont(px, 12));
  std::vector<PlacedLabel> placed;
  const std::vector<ChangePoint>& points = line_.points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ChangePoint& cp = points[i];
    const QPointF q = view.toDevice(cp.x, cp.y);
    const QString text = Chainage(data_, cp.chainage) + QLatin1Char(' ') + FromGbk(cp.lineType);
    // On the right of the road, opposite the stake labels.
    const ChangePoint& before = points[i > 0 ? i - 1 : i];
    const ChangePoint& after = points[i + 1 < points.size() ? i + 1 : i];
    const QRectF box = LabelBox(q, after.x - before.x, after.y - before.y,
                                fm.horizontalAdvance(text), fm.height(), 9 * px);
    if (view.rect.contains(box) && labels.takeRect(box)) placed.push_back({box, text});
  }
  return placed;
}

void PlanCanvas::drawChangePoints(QPainter& p, const PlanViewport& view,
                                  const std::vector<PlacedLabel>& labels) {
  const double px = view.pixel;
  p.setPen(QPen(Qt::black, 1.2 * px));
  p.setBrush(Qt::white);
  for (const ChangePoint& cp : line_.points) {
    const QPointF q = view.toDevice(cp.x, cp.y);
    if (view.rect.adjusted(-10 * px, -10 * px, 10 * px, 10 * px).contains(q))
      p.drawEllipse(q, 4 * px, 4 * px);
  }
  p.setBrush(Qt::NoBrush);
  p.setFont(PlanFont(px, 12));
  p.setPen(Qt::black);
  for (const PlacedLabel& l : labels) p.drawText(l.box, Qt::AlignLeft | Qt::AlignVCenter, l.text);
}

void PlanCanvas::drawMarks(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  const QFont font = PlanFont(px, 12);
  p.setFont(font);
  const QFontMetricsF fm(font);

  // Marks only where they can show; lines cut to the drawing.
  const QRectF area = Margin(view, 40);
  auto line = [&](QPointF a, QPointF b) {
    QLineF l(a, b);
    if (ClipLine(l, area)) p.drawLine(l);
  };

  for (const PlanStation& station : data_.stations) {
    const QPointF s = view.toDevice(station.station.x, station.station.y);
    const QPointF o = view.toDevice(station.orientation.x, station.orientation.y);
    p.setPen(QPen(Colour(PLAN_STATION), 1.2 * px, Qt::DashLine));
    line(s, o);
    p.setPen(QPen(Colour(PLAN_STATION), 1.5 * px));
    if (area.contains(s)) {
      const double a = 7 * px;
      p.setBrush(Colour(PLAN_STATION));
      p.drawPolygon(QPolygonF({QPointF(s.x(), s.y() - a), QPointF(s.x() - a, s.y() + a * 0.7),
                               QPointF(s.x() + a, s.y() + a * 0.7)}));
      p.setBrush(Qt::NoBrush);
      p.drawText(s + QPointF(9 * px, -4 * px), FromGbk(station.stationName));
    }
    if (area.contains(o)) {
      p.drawEllipse(o, 6 * px, 6 * px);
      p.drawLine(o - QPointF(8 * px, 0), o + QPointF(8 * px, 0));
      p.drawLine(o - QPointF(0, 8 * px), o + QPointF(0, 8 * px));
      p.drawText(o + QPointF(9 * px, -4 * px), FromGbk(station.orientationName));
    }
  }

  for (const PlanReversePoint& rp : data_.reversePoints) {
    const QPointF q = view.toDevice(rp.x, rp.y);
    if (rp.hasFoot) {
      const QPointF f = view.toDevice(rp.footX, rp.footY);
      p.setPen(QPen(Colour(PLAN_REVERSE), 1.0 * px, Qt::DashLine));
      line(q, f);
      p.setPen(QPen(Colour(PLAN_REVERSE), 1.5 * px));
      if (area.contains(f)) p.drawEllipse(f, 3 * px, 3 * px);
    }
    if (!area.contains(q)) continue;
    const double a = 5 * px;
    p.setPen(QPen(Colour(PLAN_REVERSE), 1.5 * px));
    p.setBrush(Colour(PLAN_REVERSE));
    p.drawPolygon(QPolygonF({QPointF(q.x(), q.y() - a), QPointF(q.x() + a, q.y()),
                             QPointF(q.x(), q.y() + a), QPointF(q.x() - a, q.y())}));
    p.setBrush(Qt::NoBrush);
    p.drawText(q + QPointF(8 * px, 4 * px), FromGbk(rp.name));
  }

  for (const PlanFinding& f : data_.findings) {
    const PlanePoint at = RowPoint(data_, f.row);
    const QPointF q = view.toDevice(at.x, at.y);
    if (!area.contains(q)) continue;
    p.setPen(QPen(Colour(PLAN_FINDING), 2.5 * px));
    p.drawEllipse(q, 10 * px, 10 * px);
    p.setPen(Colour(PLAN_FINDING));
    p.drawText(q + QPointF(12 * px, -8 * px), FromGbk(f.kind));
  }
}

void PlanCanvas::drawLegend(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  const QFont font = PlanFont(px, 12);
  p.setFont(font);
  const QFontMetricsF fm(font);
  struct Entry {
    QRgb colour;
    QString text;
    bool line;
  };
  std::vector<Entry> entries = {{PLAN_STRAIGHT, QStringLiteral("直线"), true},
                                {PLAN_CIRCULAR, QStringLiteral("圆曲线"), true},
                                {PLAN_TRANSITION, QStringLiteral("缓和曲线"), true},
                                {PLAN_STAKE, QStringLiteral("桩点"), false}};
  if (!data_.findings.empty()) entries.push_back({PLAN_FINDING, QStringLiteral("问题"), false});
  if (!data_.reversePoints.empty())
    entries.push_back({PLAN_REVERSE, QStringLiteral("反算点"), false});
  if (!data_.stations.empty()) entries.push_back({PLAN_STATION, QStringLiteral("设站点"), false});
  const double row = fm.height() + 4 * px;
  const QRectF box(view.rect.left() + 8 * px, view.rect.top() + 8 * px,
                   36 * px + fm.horizontalAdvance(QStringLiteral("缓和曲线")) + 8 * px,
                   row * entries.size() + 8 * px);
  p.setPen(QPen(QColor(160, 160, 160), 1 * px));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  p.setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = box.top() + 4 * px + row * i + row * 0.5;
    const QColor colour = Colour(entries[i].colour);
    if (entries[i].line) {
      p.setPen(QPen(colour, 3 * px, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(box.left() + 6 * px, y), QPointF(box.left() + 30 * px, y));
    } else {
      QPen pen(colour, 5 * px);
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawPoint(QPointF(box.left() + 18 * px, y));
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 36 * px, y - row * 0.5, box.width(), row),
               Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
  }
}

QRectF PlanCanvas::northArrowRect(QSizeF size, double pixel) {
  const double w = 24 * pixel;
  const double h = 48 * pixel;
  return {size.width() - w - 16 * pixel, 12 * pixel, w, h};
}

void PlanCanvas::drawNorthArrow(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  const QRectF a = northArrowRect(view.rect.size(), px).translated(view.rect.topLeft());
  // The head points to +X, which is up on the plan; the letter stands below it.
  const double cx = a.center().x();
  const double head = a.height() * 0.7;
  const QPolygonF left({QPointF(cx, a.top()), QPointF(a.left(), a.top() + head),
                        QPointF(cx, a.top() + head * 0.75)});
  const QPolygonF right({QPointF(cx, a.top()), QPointF(a.right(), a.top() + head),
                         QPointF(cx, a.top() + head * 0.75)});
  p.setPen(QPen(Colour(PLAN_NORTH), 1.2 * px));
  p.setBrush(Colour(PLAN_NORTH));
  p.drawPolygon(left);
  p.setBrush(Qt::white);
  p.drawPolygon(right);
  p.setBrush(Qt::NoBrush);
  const QFont font = PlanFont(px, 13);
  p.setFont(font);
  p.setPen(Colour(PLAN_NORTH));
  p.drawText(QRectF(a.left() - 8 * px, a.top() + head, a.width() + 16 * px, a.height() - head),
             Qt::AlignCenter, QStringLiteral("N"));
}

void PlanCanvas::drawScaleBar(QPainter& p, const PlanViewport& view) {
  const double px = view.pixel;
  // A round length in whole metres that spans about 120 pixels.
  const double metres = std::max(1.0, RoundDown125(120 * px * view.metresPerPixel));
  const double length = metres / view.metresPerPixel;
  const QPointF start(view.rect.left() + 16 * px, view.rect.bottom() - 16 * px);
  const double tick = 6 * px;
  p.setPen(QPen(Qt::black, 2 * px, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(start, start + QPointF(length, 0));
  p.drawLine(start, start - QPointF(0, tick));
  p.drawLine(start + QPointF(length, 0), start + QPointF(length, -tick));
  p.drawLine(start + QPointF(length / 2, 0), start + QPointF(length / 2, -tick / 2));
  const QFont font = PlanFont(px, 12);
  p.setFont(font);
  const QString text = QString::fromLatin1(FormatGeneral(metres).c_str()) + QStringLiteral(" m");
  p.drawText(QRectF(start.x(), start.y() - tick - 18 * px, std::max(length, 60 * px), 16 * px),
             Qt::AlignLeft | Qt::AlignBottom, text);
}

QString PlanCanvas::pointerText(QPointF position) const {
  const PlanePoint at = viewport().toPlane(position);
  QString text = QStringLiteral("X = %1   Y = %2").arg(Metres(at.x), Metres(at.y));
  const ReverseResult foot = reverse_.locate(at);
  if (foot.status == ReverseStatus::Ok && foot.distance <= POINTER_REACH)
    text +=
        QStringLiteral("   桩号 = %1   偏距 = %2")
            .arg(Chainage(data_, foot.chainage), Metres(foot.offset));
  return text;
}

void PlanCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render(painter, viewport());
}

void PlanCanvas::resizeEvent(QResizeEvent*) {
  // A fitted view stays fitted to the new size until the user moves it.
  if (!moved_) fit();
}

void PlanCanvas::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  const PlanViewport before = viewport();
  const PlanePoint fixed = before.toPlane(at);
  const double mpp = std::clamp(metresPerPixel_ * std::pow(WHEEL_STEP, -notches),
                                MIN_METRES_PER_PIXEL, MAX_METRES_PER_PIXEL);
  // The plane point under the pointer stays under it.
  const QPointF c = before.rect.center();
  setView({fixed.x + (at.y() - c.y()) * mpp, fixed.y - (at.x() - c.x()) * mpp}, mpp);
  moved_ = true;
  event->accept();
}

void PlanCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = event->position();
  dragCentre_ = centre_;
  setCursor(Qt::ClosedHandCursor);
}

void PlanCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    const QPointF d = event->position() - dragStart_;
    setView({dragCentre_.x + d.y() * metresPerPixel_, dragCentre_.y - d.x() * metresPerPixel_},
            metresPerPixel_);
    moved_ = true;
  }
  emit pointerMoved(pointerText(event->position()));
}

void PlanCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  unsetCursor();
}

void PlanCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) fit();
}

void PlanCanvas::leaveEvent(QEvent*) {
  emit pointerMoved(QString());
}

// ---------------------------------------------------------------------------------------

PlanView::PlanView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("planView"));
  setWindowTitle(QStringLiteral("线形图"));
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
  bar->addSpacing(12);
  bar->addWidget(pointer_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(canvas_, 1);
}

void PlanView::setData(PlanData data) {
  canvas_->setData(std::move(data));
}

void PlanView::centreOn(double x, double y) {
  canvas_->centreOn(x, y);
}

bool PlanView::exportImage(const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return canvas_->image().save(&buffer, "PNG") && SaveReplacing(path, bytes);
}

double PlanView::RoundScale(double metres, double paperMetres) {
  const double ratio = metres / paperMetres;
  return ratio > 0 && std::isfinite(ratio) ? RoundUp125(ratio) : 1.0;
}

double PlanView::paintPage(QPainter& p, const QRectF& page, double dpi, std::time_t when) {
  const double pixel = dpi / SCREEN_DPI;
  const double blockHeight = 26 * pixel * 3;
  const QRectF map(page.left(), page.top(), page.width(), page.height() - blockHeight - 6 * pixel);

  // The view's extent at the next round scale that holds it on the map area.
  const PlanViewport shown = canvas_->viewport();
  const double metresPerDot = 0.0254 / dpi;  // paper metres per device dot
  const double needed = std::max(shown.rect.width() * shown.metresPerPixel / map.width(),
                                 shown.rect.height() * shown.metresPerPixel / map.height());
  const double scale = RoundScale(needed, metresPerDot);
  canvas_->render(p, PlanViewport{map, shown.centre, scale * metresPerDot, pixel});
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
      QStringLiteral("文件：") + FromGbk(canvas_->data().fileName),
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

bool PlanView::exportPdf(const QString& path, std::time_t when) {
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
    paintPage(p, QRectF(0, 0, pdf.width(), pdf.height()), PDF_DPI, when);
    if (!p.end()) return false;
  }
  return !bytes.isEmpty() && SaveReplacing(path, bytes);
}

void PlanView::askImage() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出图片"), DefaultName(canvas_->data(), QStringLiteral(".png")),
      QStringLiteral("PNG 图片 (*.png)"), nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  if (!exportImage(path))
    QMessageBox::warning(this, QStringLiteral("温馨提示!"), QStringLiteral("文件保存失败!"));
}

void PlanView::askPdf() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("导出PDF"), DefaultName(canvas_->data(), QStringLiteral(".pdf")),
      QStringLiteral("PDF 文件 (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
  if (path.isEmpty()) return;
  if (!exportPdf(path, std::time(nullptr)))
    QMessageBox::warning(this, QStringLiteral("温馨提示!"), QStringLiteral("文件保存失败!"));
}

}  // namespace kelvane::ui::qt
