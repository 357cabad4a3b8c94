/*
 * Finds where measured points lie relative to a road alignment and, where a design profile or
 * tolerance is given, compares their heights with the design. Points come typed or from a file;
 * each is located on the alignment, then given its design values, then added to both the list and
 * the session. The session belongs to the caller and keeps the points, target and chosen file
 * format between dialogs, so opening the dialog first brings them up to date with the present
 * control records. Export writes the list's rows as shown.
 */
#include "app/ReverseDialog.hpp"

#include <cmath>

#include "control/FileSave.hpp"
#include "exchange/PointFile.hpp"
#include "exchange/SurveyPoints.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* POINT_FILE_FILTER =
    "点文件 (*.txt *.csv *.dat *.gsi)|*.txt;*.csv;*.dat;*.gsi|所有文件 (*)|*||";
constexpr const char* NOT_A_NUMBER = "请输入一个数字。";

// Runs parallel to REVERSE_FORMAT_ENTRIES: session_.pointsFormat indexes both, so an entry added
// or moved in one must be added or moved in the other.
constexpr PointsFormat FORMATS[] = {PointsFormat::Guess, PointsFormat::NameXY,
                                    PointsFormat::PointList, PointsFormat::Gsi,
                                    PointsFormat::Pnezd};

/// A field that may be left empty: false when it holds anything but one finite number.
bool OptionalNumber(const std::string& text, bool& has, double& value) {
  // An empty field succeeds with has false and value untouched. For bad text has is already true
  // when false is returned, so callers must drop the result.
  const std::string_view field = TrimBlanks(text);
  has = !field.empty();
  return !has || (ParseDouble(field, value) && std::isfinite(value));
}

}  // namespace

const char* const REVERSE_FORMAT_ENTRIES[5] = {"自动识别", "点名,X,Y[,H]", "点列表 点名,编码,Y,X,H",
                                               "GSI-8/GSI-16", "PNEZD"};

ReverseDialog::ReverseDialog(ui::Toolkit& toolkit, std::vector<std::string> records,
                             ReverseSession& session)
    : toolkit_(toolkit), records_(std::move(records)), session_(session) {
  bindings_ = {ui::BindNumber(ID_REVERSE_X, pointX), ui::BindNumber(ID_REVERSE_Y, pointY)};
}

void ReverseDialog::setDesign(const Profile* profile, const CrossSection* crossSection) {
  design_ = DesignSurface(profile, crossSection);
}

bool ReverseDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  for (const char* entry : REVERSE_FORMAT_ENTRIES) window.addComboEntry(ID_REVERSE_FORMAT, entry);
  // By its text: a toolkit may list the entries in its own order.
  window.selectComboEntry(ID_REVERSE_FORMAT,
                          window.findPrefix(ID_REVERSE_FORMAT,
                                            REVERSE_FORMAT_ENTRIES[session_.pointsFormat]));
  const CutFillTarget& t = session_.target;
  if (t.hasOffset) window.setText(ID_REVERSE_TARGET_OFFSET, FormatGeneral(t.offset));
  if (t.hasTolerance) window.setText(ID_REVERSE_TOLERANCE, FormatGeneral(t.toleranceMm));
  // refresh() comes first because it renews each point's foot on the road, from which
  // computeDesign() then works. The rows are drawn last, from both.
  refresh();
  // The profile may have changed since the points were computed.
  for (ReversePoint& p : session_.points) computeDesign(p);
  showRows();
  return true;
}

// Decides the design columns for the header, the rows and the reserved sizes alike. Because a
// tolerance alone can switch them on, a changed target needs the whole list redrawn.
bool ReverseDialog::showsDesign() const {
  return design_.hasProfile() || session_.target.hasTolerance;
}

std::string ReverseDialog::header() const {
  std::string line = ReverseHeader();
  if (showsDesign()) line += DesignColumnsHeader(design_.hasCrossSection());
  return line;
}

std::string ReverseDialog::row(const ReversePoint& point) const {
  std::string line = ReverseRow(point, stations_);
  if (showsDesign()) line += DesignColumns(point.hasHeight, point.height, point.design);
  return line;
}

void ReverseDialog::computeDesign(ReversePoint& point) const {
  point.design = DesignAtFoot(design_, point.result, point.hasHeight, point.height, session_.target);
}

void ReverseDialog::showRows() {
  window_->truncateRows(ID_REVERSE_LIST, 0);
  window_->reserveRows(ID_REVERSE_LIST, session_.points.size() + 1,
                       REVERSE_ROW_SIZE + (showsDesign() ? DESIGN_COLUMNS_SIZE : 0));
  window_->insertRow(ID_REVERSE_LIST, -1, header());
  for (const ReversePoint& p : session_.points) window_->insertRow(ID_REVERSE_LIST, -1, row(p));
}

// Takes the offset and tolerance fields into the session. The target is replaced only when both
// are valid; on false the user has had a message and the session is unchanged.
bool ReverseDialog::readTarget() {
  CutFillTarget t;
  if (!OptionalNumber(window_->text(ID_REVERSE_TARGET_OFFSET), t.hasOffset, t.offset)) {
    message(NOT_A_NUMBER);
    window_->focusAndSelect(ID_REVERSE_TARGET_OFFSET);
    return false;
  }
  if (!OptionalNumber(window_->text(ID_REVERSE_TOLERANCE), t.hasTolerance, t.toleranceMm) ||
      t.toleranceMm < 0) {
    message(t.toleranceMm < 0 ? "限差不能为负数!" : NOT_A_NUMBER);
    window_->focusAndSelect(ID_REVERSE_TOLERANCE);
    return false;
  }
  // An unchanged target skips the redraw, which would otherwise rebuild every row at each point
  // computed.
  if (t == session_.target) return true;
  session_.target = t;
  // The stored points are judged again by the new target, so old and new rows in the list follow
  // the same one.
  for (ReversePoint& p : session_.points) computeDesign(p);
  showRows();
  return true;
}

// Relocates the stored points when the control records differ from those they were computed with.
// The new records are stored even if there are no points, so the next comparison starts from them.
void ReverseDialog::refresh() {
  const bool changed = session_.records != records_;
  session_.records = records_;
  if (!changed || session_.points.empty()) return;
  // With fewer than two records alignment() is not called, which spares the user its message on
  // opening. Points that can no longer be located are dropped.
  const ReverseAlignment* road = records_.size() < 2 ? nullptr : alignment();
  if (!road) {
    session_.points.clear();
    return;
  }
  for (ReversePoint& p : session_.points) p.result = road->locate(p.point);
}

void ReverseDialog::onCommand(int id) {
  switch (id) {
    case ID_REVERSE_COMPUTE: return onCompute();
    case ID_REVERSE_IMPORT: return onImport();
    case ID_REVERSE_EXPORT: return onExport();
    case ID_REVERSE_CLEAR: return onClear();
    case ID_REVERSE_CLOSE: return window_->endDialog(ui::IDCANCEL);
    default: return;
  }
}

void ReverseDialog::onCancel() {
  window_->endDialog(ui::IDCANCEL);
}

void ReverseDialog::onClose() {
  window_->endDialog(ui::IDCANCEL);
}

void ReverseDialog::message(const std::string& text) {
  toolkit_.messageBox(text, ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
}

// Built at first use and kept, since construction needs to happen only once for these records. The
// pointer stays owned by the dialog. Null means there is no usable alignment, so callers must test
// it. If rows were skipped, the first of them is named at each call.
const ReverseAlignment* ReverseDialog::alignment() {
  if (records_.size() < 2) {
    message("请检查是否打开控制文件!");
    return nullptr;
  }
  if (!alignment_) alignment_ = std::make_unique<ReverseAlignment>(records_);
  if (!alignment_->skippedRows().empty())
    message(UncomputableElementMessage(alignment_->skippedRows().front()));
  return alignment_->usable() ? alignment_.get() : nullptr;
}

// Keeps list and session in step: row k shows session_.points[k - 1], below the header. The row is
// formatted before the point is moved away.
void ReverseDialog::append(ReversePoint point) {
  window_->insertRow(ID_REVERSE_LIST, -1, row(point));
  session_.points.push_back(std::move(point));
}

void ReverseDialog::onCompute() {
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers, ui::MESSAGE_CAPTION))
    return;
  // Exchange() may accept a number that is not finite, so this is checked here. The cast holds
  // because bindings_ contains only number bindings; a text binding added to it would be misread.
  for (const ui::Binding& b : bindings_) {
    if (std::isfinite(*static_cast<double*>(b.member))) continue;
    message("请输入一个数字。");
    window_->focusAndSelect(b.id);
    return;
  }
  ReversePoint point;
  if (!OptionalNumber(window_->text(ID_REVERSE_H), point.hasHeight, point.height)) {
    message(NOT_A_NUMBER);
    window_->focusAndSelect(ID_REVERSE_H);
    return;
  }
  // Settled before the point is computed, as a new target may redraw the list with other columns,
  // and the new row has to match them.
  if (!readTarget()) return;
  const ReverseAlignment* road = alignment();
  if (!road) return;
  // The row count includes the header, so it is already the next number: 1 with an empty list
  // gives P1, and 4 after three points gives P4.
  point.name = "P" + FormatInt(window_->rowCount(ID_REVERSE_LIST));
  point.point = PlanePoint(pointX, pointY);
  point.result = road->locate(point.point);
  computeDesign(point);
  append(std::move(point));
}

void ReverseDialog::onImport() {
  if (records_.size() < 2) {
    message("请检查是否打开控制文件!");
    return;
  }
  if (!readTarget()) return;
  const std::string formatText = window_->text(ID_REVERSE_FORMAT);
  // Found by text, as the toolkit may order the entries its own way. A text matching none leaves
  // 0, automatic recognition.
  session_.pointsFormat = 0;
  for (int k = 0; k < static_cast<int>(std::size(REVERSE_FORMAT_ENTRIES)); ++k)
    if (formatText == REVERSE_FORMAT_ENTRIES[k]) session_.pointsFormat = k;
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = POINT_FILE_FILTER;
  request.hideReadOnly = true;
  request.overwritePrompt = false;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  MeasuredPoints content;
  const PointFileStatus status =
      ReadMeasuredPoints(choice.path, FORMATS[session_.pointsFormat], content);
  if (status != PointFileStatus::Read) {
    message(PointFileStatusMessage(status));
    return;
  }
  // Unreadable lines are reported but do not stop the import; the points that were read still go
  // in.
  if (!content.badLines.empty()) message(BadPointLinesMessage(content.badLines));
  const ReverseAlignment* road = alignment();
  if (!road) return;
  window_->reserveRows(ID_REVERSE_LIST, content.points.size(),
                       REVERSE_ROW_SIZE + (showsDesign() ? DESIGN_COLUMNS_SIZE : 0));
  session_.points.reserve(session_.points.size() + content.points.size());
  for (MeasuredPoint& m : content.points) {
    ReversePoint p;
    p.name = std::move(m.name);
    p.point = PlanePoint(m.x, m.y);
    p.result = road->locate(p.point);
    p.hasHeight = m.hasHeight;
    p.height = m.height;
    computeDesign(p);
    append(std::move(p));
  }
}

void ReverseDialog::onExport() {
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = REVERSE_FILE_FILTER;
  request.defaultExtension = "txt";
  request.defaultName = REVERSE_FILE_NAME;
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  std::vector<std::string> rows;
  const int count = window_->rowCount(ID_REVERSE_LIST);
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) rows.push_back(window_->rowText(ID_REVERSE_LIST, row));
  // Like the result export, it can be made again at any time and is not synced to the disk.
  FileReplacer file(choice.path, /*syncToDisk=*/false);
  file.write(ReverseExport(rows, choice.name, toolkit_.now()));
  if (!file.commit()) message("文件保存失败!");
}

void ReverseDialog::onClear() {
  session_.points.clear();
  // Keeps row 0, the header, so numbering starts again at P1.
  window_->truncateRows(ID_REVERSE_LIST, 1);
}

}  // namespace kelvane
