// Commands of the control data group: open/create, save, add/modify, selection, delete.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "control/ControlFileReader.hpp"
#include "control/ControlRecord.hpp"
#include "control/FileSave.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

/// File dialog filter of control data files.
constexpr const char* CONTROL_FILE_FILTER = "Data Files (*.kvd)|*.kvd||";

/// Creates `path` with `bytes` as its content. Never opens a file that already exists (it
/// may be one that could not be read); a half-written new file is removed again.
bool CreateNewFile(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

/// The records of the control list, rows 1 to n.
std::vector<std::string> ControlRows(ui::Window& window) {
  const int rows = window.rowCount(ID_CONTROL_LIST);
  std::vector<std::string> records;
  records.reserve(static_cast<std::size_t>(rows > 1 ? rows - 1 : 0));
  for (int row = 1; row < rows; ++row) records.push_back(window.rowText(ID_CONTROL_LIST, row));
  return records;
}

bool IsInfiniteRadiusText(const std::string& text) {
  return text == "∞" || text == "-∞";
}

bool IsFiniteNumberText(const std::string& text) {
  double ignored = 0.0;
  return ParseFiniteDouble(text, ignored);
}

}  // namespace

void StakeDialog::onOpenCreate() {
  if (!transfer(ui::Direction::ToMembers)) return;
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = CONTROL_FILE_FILTER;
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) {
    transfer(ui::Direction::ToWindow);
    return;
  }
  openChosen(choice);
}

void StakeDialog::openChosen(const ui::FileChoice& choice) {
  // Loading replaces the list, so unsaved edits go to the file they came from first.
  if (!offerToSaveEdits()) return;

  std::filesystem::path path = choice.path;
  std::string name = choice.name;
  ControlFileReading reading = ReadControlFile(path);
  if (reading.status == ControlReadStatus::Missing) {
    // A new file always gets the extension; an existing file of that name is loaded instead
    // of being replaced by an empty one.
    path += CONTROL_FILE_EXTENSION;
    name += CONTROL_FILE_EXTENSION;
    reading = ReadControlFile(path);
    if (reading.status == ControlReadStatus::Missing) {
      if (toolkit_.messageBox("该文件不存在，是否创建？", toolkit_.appTitle(),
                              ui::Buttons::OkCancel, window_) != ui::IDOK)
        return;
      if (!CreateNewFile(path, ControlFileHeader(toolkit_.now(), ControlHeads::Creation))) {
        message("无法创建文件!");
        return;
      }
      reading = ControlFileReading{};
    }
  }
  if (reading.status != ControlReadStatus::Ok) {
    message(ControlReadMessage(reading).c_str());
    return;
  }

  // Only now that the file is read is the old table dropped.
  showControlFile(reading.records, std::move(path), std::move(name));
  if (reading.lenient) message(LenientReadNotice(reading.records.size()).c_str());
}

void StakeDialog::showControlFile(const std::vector<std::string>& records,
                                  std::filesystem::path path, std::string name) {
  window_->truncateRows(ID_CONTROL_LIST, 1);
  window_->reserveRows(ID_CONTROL_LIST, records.size(), CONTROL_RECORD_SIZE);
  for (const std::string& record : records) window_->insertRow(ID_CONTROL_LIST, -1, record);
  controlPath = std::move(path);
  fileName = std::move(name);
  segmentCount = static_cast<int>(records.size());
  if (segmentCount > 0) window_->setEnabled(ID_SAVE_CONTROL, true);
  loadRoadFiles();
  transfer(ui::Direction::ToWindow);
  roadChanged();
}

bool StakeDialog::offerToSaveEdits() {
  if (controlSaved != 0 ||
      message("控制数据已经改变，需要保存吗?", ui::Buttons::YesNo) != ui::IDYES)
    return true;
  // When the save fails the list stays, so the edits are not lost behind the failure message.
  onSaveControl();
  return controlSaved != 0;
}

void StakeDialog::loadRoadFiles() {
  loadEquations(controlPath);
  loadProfile();
  loadCrossSection();
}

void StakeDialog::onSaveControl() {
  if (!transfer(ui::Direction::ToMembers)) return;
  const std::vector<std::string> records = ControlRows(*window_);

  // The flag is set only once the new file stands complete, so the close question still
  // comes after a failure.
  if (!controlPath.empty() &&
      SaveFileReplacing(controlPath, ComposeControlFile(toolkit_.now(), records)))
    controlSaved = 1;
  else
    message("文件保存失败!");
}

void StakeDialog::onSaveControlAs() {
  if (!transfer(ui::Direction::ToMembers)) return;
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = CONTROL_SAVE_FILTER;
  request.defaultExtension = "kvd";
  request.defaultName = fileName;
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;

  const std::vector<std::string> records = ControlRows(*window_);
  // The file open so far stays as it is, and stays the open one when the write fails.
  if (!SaveFileReplacing(choice.path, ComposeControlFile(toolkit_.now(), records))) {
    message("文件保存失败!");
    return;
  }
  controlPath = choice.path;
  fileName = choice.name;
  controlSaved = 1;
  if (!records.empty()) window_->setEnabled(ID_SAVE_CONTROL, true);
  // The profile, cross-section and station equations are those beside the file now open, as
  // opening it would read them.
  loadRoadFiles();
  showRoadLength();
  transfer(ui::Direction::ToWindow);
}

void StakeDialog::onAddModify() {
  if (!transfer(ui::Direction::ToMembers)) return;
  struct Entry {
    const std::string& text;
    std::size_t width;
  };
  const Entry entries[] = {{chainageText, CHAINAGE_WIDTH},
                           {lineTypeText, LINE_TYPE_WIDTH},
                           {radiusText, RADIUS_WIDTH},
                           {xText, X_WIDTH},
                           {yText, Y_WIDTH}};
  for (const Entry& e : entries)
    if (e.text.empty()) {
      message("所有各项必须填写!");
      return;
    }
  // Texts are stored as typed, so a stray letter would be read later as another number.
  const struct {
    const std::string& text;
    int id;
    bool infinityAllowed;
  } numbers[] = {{chainageText, ID_CHAINAGE, false},
                 {radiusText, ID_RADIUS, true},
                 {xText, ID_X, false},
                 {yText, ID_Y, false}};
  for (const auto& n : numbers)
    if (!(n.infinityAllowed && IsInfiniteRadiusText(n.text)) && !IsFiniteNumberText(n.text)) {
      message("里程、半径、X、Y必须是数字!");
      window_->focusAndSelect(n.id);
      return;
    }
  // A wider text would make the record longer than 58 bytes and shift every later record of
  // the file.
  for (const Entry& e : entries)
    if (e.text.size() > e.width) {
      message("输入内容过长!");
      return;
    }

  if (fileName.empty()) {
    message("文件没有打开!");
  } else {
    const std::string record =
        ControlRecord::compose(chainageText, lineTypeText, radiusText, xText, yText);
    const std::string_view key = ControlRecord::chainageKey(record);
    const int rows = window_->rowCount(ID_CONTROL_LIST);
    int match = -1;
    for (int row = 1; row < rows && match < 0; ++row)
      if (ControlRecord::chainageKey(window_->rowText(ID_CONTROL_LIST, row)) == key) match = row;
    if (match > 0) {
      if (message("该桩号已存在，是否覆盖?", ui::Buttons::YesNo) != ui::IDYES) return;
      window_->deleteRow(ID_CONTROL_LIST, match);
      window_->insertRow(ID_CONTROL_LIST, match, record);
    } else {
      window_->insertRow(ID_CONTROL_LIST, -1, record);
    }
    controlSaved = 0;
    roadChanged();
  }

  chainageText.clear();
  lineTypeText.clear();
  radiusText.clear();
  xText.clear();
  yText.clear();
  segmentCount = window_->rowCount(ID_CONTROL_LIST) - 1;
  if (segmentCount > 0) window_->setEnabled(ID_SAVE_CONTROL, true);
  transfer(ui::Direction::ToWindow);
}

void StakeDialog::onControlSelChange() {
  if (!transfer(ui::Direction::ToMembers)) return;
  const int row = window_->selectedRow(ID_CONTROL_LIST);
  if (row <= 0) {
    chainageText.clear();
    lineTypeText.clear();
    radiusText.clear();
    xText.clear();
    yText.clear();
  } else {
    ControlRecord::Fields fields = ControlRecord::split(window_->rowText(ID_CONTROL_LIST, row));
    chainageText = std::move(fields.chainage);
    lineTypeText = std::move(fields.lineType);
    radiusText = std::move(fields.radius);
    xText = std::move(fields.x);
    yText = std::move(fields.y);
  }
  window_->setEnabled(ID_DELETE, row >= 1);
  transfer(ui::Direction::ToWindow);
}

void StakeDialog::onDeleteRecord() {
  // A transfer to the window may have selected the header row without telling, and a view may
  // select a neighbour after a deletion: only a record row the user selected is deleted.
  const int row = window_->selectedRow(ID_CONTROL_LIST);
  if (row < 1) {
    window_->setEnabled(ID_DELETE, false);
    return;
  }
  if (message("确实要删除该条记录吗?", ui::Buttons::YesNo) != ui::IDYES) return;
  controlSaved = 0;
  window_->deleteRow(ID_CONTROL_LIST, row);
  roadChanged();
  window_->selectRow(ID_CONTROL_LIST, -1);
  window_->setEnabled(ID_DELETE, false);
  // Only the count field follows the list; the entries keep the deleted record's texts.
  segmentCount = window_->rowCount(ID_CONTROL_LIST) - 1;
  window_->setText(ID_SEGMENT_COUNT, FormatInt(segmentCount));
}

}  // namespace kelvane
