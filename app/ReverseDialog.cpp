#include "app/ReverseDialog.hpp"

#include <cmath>

#include "control/FileSave.hpp"
#include "exchange/PointFile.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* POINT_FILE_FILTER = "点文件 (*.txt *.csv)|*.txt;*.csv|所有文件 (*)|*||";

}  // namespace

ReverseDialog::ReverseDialog(ui::Toolkit& toolkit, std::vector<std::string> records,
                             ReverseSession& session)
    : toolkit_(toolkit), records_(std::move(records)), session_(session) {
  bindings_ = {ui::BindNumber(ID_REVERSE_X, pointX), ui::BindNumber(ID_REVERSE_Y, pointY)};
}

bool ReverseDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  refresh();
  window.insertRow(ID_REVERSE_LIST, -1, ReverseHeader());
  for (const ReversePoint& p : session_.points)
    window.insertRow(ID_REVERSE_LIST, -1, ReverseRow(p, stations_));
  return true;
}

void ReverseDialog::refresh() {
  const bool changed = session_.records != records_;
  session_.records = records_;
  if (!changed || session_.points.empty()) return;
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

void ReverseDialog::append(ReversePoint point) {
  window_->insertRow(ID_REVERSE_LIST, -1, ReverseRow(point, stations_));
  session_.points.push_back(std::move(point));
}

void ReverseDialog::onCompute() {
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers)) return;
  for (const ui::Binding& b : bindings_) {
    if (std::isfinite(*static_cast<double*>(b.member))) continue;
    toolkit_.messageBox("请输入一个数字。", toolkit_.appTitle(), ui::Buttons::Ok, window_);
    window_->focusAndSelect(b.id);
    return;
  }
  const ReverseAlignment* road = alignment();
  if (!road) return;
  const PlanePoint p(pointX, pointY);
  append({"P" + FormatInt(window_->rowCount(ID_REVERSE_LIST)), p, road->locate(p)});
}

void ReverseDialog::onImport() {
  if (records_.size() < 2) {
    message("请检查是否打开控制文件!");
    return;
  }
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = POINT_FILE_FILTER;
  request.hideReadOnly = true;
  request.overwritePrompt = false;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  PointFileContent content;
  const PointFileStatus status = ReadPointFile(choice.path, content);
  if (status != PointFileStatus::Read) {
    message(PointFileStatusMessage(status));
    return;
  }
  if (!content.badLines.empty()) message(BadPointLinesMessage(content.badLines));
  const ReverseAlignment* road = alignment();
  if (!road) return;
  window_->reserveRows(ID_REVERSE_LIST, content.points.size(), REVERSE_ROW_SIZE);
  session_.points.reserve(session_.points.size() + content.points.size());
  for (NamedPoint& p : content.points) {
    const ReverseResult r = road->locate(p.point);
    append({std::move(p.name), p.point, r});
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
  window_->truncateRows(ID_REVERSE_LIST, 1);
}

}  // namespace kelvane
