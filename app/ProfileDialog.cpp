/*
 * Edits the PVIs of a road profile and shows the vertical curve elements computed from them. Typed
 * fields reach the PVI vector through the bindings and a check of each value; every change to the
 * vector then goes through recompute(), which sorts it, assigns it to the profile and refills both
 * lists and the check line. List rows, PVI numbers and vector positions therefore correspond until
 * the next change. A flag records unsaved changes and drives the question asked on closing. The
 * window pointer is set in onInitDialog(), which must run before the other handlers.
 */
#include "app/ProfileDialog.hpp"

#include <algorithm>

#include "control/FileSave.hpp"
#include "road/ProfileFile.hpp"
#include "road/Station.hpp"
#include "road/StationEquations.hpp"
#include "stakes/ResultExport.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr int STATION_DECIMALS = 3;
constexpr int LENGTH_DECIMALS = 3;
constexpr int PERCENT_DECIMALS = 3;
// Grades are held as ratios, so 0.025 shows as 2.500.
constexpr double PERCENT = 100.0;
constexpr const char* TABLE_FILTER = "文本文件 (*.txt)|*.txt||";
constexpr const char* TABLE_FILE_NAME = "竖曲线要素表.txt";
constexpr const char* NAMED_MARK = "←";

// Widths of the list columns, in bytes.
constexpr std::size_t NUMBER_W = 5, STATION_W = 14, ELEVATION_W = 10, RADIUS_W = 11, TYPE_W = 5,
                      LENGTH_W = 9, GRADE_W = 9, SENSE_W = 5;

/// A chainage as the list shows it: through the station equations where there are some.
std::string StationText(double chainage, const StationEquations* equations) {
  return equations && !equations->empty() ? equations->formatStation(chainage, STATION_DECIMALS)
                                          : FormatStation(chainage, STATION_DECIMALS);
}

std::string Cell(std::string_view text, std::size_t width) {
  return PadRight(text, width);
}

std::string Number(double value, int decimals = LENGTH_DECIMALS) {
  return FormatFixed(value, decimals);
}

// Empty for a PVI without a curve, whatever its type says, so a plain grade break shows no curve
// type.
const char* TypeName(const Pvi& p) {
  if (!HasCurve(p)) return "";
  switch (p.type) {
    case CurveType::Parabola: return "抛物线";
    case CurveType::Circle: return "圆曲线";
    case CurveType::Unsymmetric: return "不对称";
  }
  return "";
}

// With emptyIsZero a blank field counts as 0, which is how a PVI without a curve is typed;
// otherwise a blank goes to the parser like other text.
bool ReadNumber(const std::string& text, double& value, bool emptyIsZero) {
  if (emptyIsZero && TrimRight(text).empty()) {
    value = 0;
    return true;
  }
  return ParseFiniteDouble(text, value);
}

}  // namespace

// onSelect() indexes these by position and onAddModify() recognises the chosen one by its first
// letter, so both the order and the letters P, C and U must stay.
const char* const PVI_TYPE_ENTRIES[3] = {"P 抛物线", "C 圆曲线", "U 不对称"};

std::string PviListHeader() {
  // These widths must match PviRow() cell for cell. They count bytes, and a Chinese character
  // takes two in GBK: "不对称" fills 6, so the type column gets TYPE_W + 2 = 7 to keep a blank after
  // it.
  return Cell("序号", NUMBER_W) + Cell("变坡点桩号", STATION_W) + Cell("高程", ELEVATION_W) +
         Cell("竖曲线半径", RADIUS_W) + Cell("类型", TYPE_W + 2) + Cell("前长", LENGTH_W) +
         Cell("后长", LENGTH_W);
}

std::string PviRow(int number, const Pvi& p, bool named, const StationEquations* equations) {
  const bool u = p.type == CurveType::Unsymmetric;
  // Radius and lengths exclude each other: an unsymmetric curve shows its two lengths and a blank
  // radius, the other types the reverse. A radius of 0 is left blank too, as it means no curve.
  std::string row = Cell(FormatInt(number), NUMBER_W) +
                    Cell(StationText(p.chainage, equations), STATION_W) +
                    Cell(Number(p.elevation), ELEVATION_W) +
                    Cell(!u && p.radius != 0 ? Number(p.radius) : "", RADIUS_W) +
                    Cell(TypeName(p), TYPE_W + 2) + Cell(u ? Number(p.lengthIn) : "", LENGTH_W) +
                    Cell(u ? Number(p.lengthOut) : "", LENGTH_W);
  // Appended after the last fixed column, so marking a row shifts nothing in it.
  if (named) row += NAMED_MARK;
  return row;
}

std::string ProfileElementHeader() {
  return Cell("序号", NUMBER_W) + Cell("变坡点桩号", STATION_W) + Cell("高程", ELEVATION_W) +
         Cell("R", RADIUS_W) + Cell("i1(%)", GRADE_W) + Cell("i2(%)", GRADE_W) +
         Cell("ω(%)", GRADE_W) + Cell("凸凹", SENSE_W) + Cell("L", LENGTH_W) +
         Cell("T", LENGTH_W + LENGTH_W) + Cell("E", LENGTH_W - 2) + Cell("起点桩号", STATION_W) +
         Cell("终点桩号", STATION_W);
}

std::string ProfileElementRow(const ProfileElement& e, const StationEquations* equations) {
  const Pvi& p = e.pvi;
  const bool u = p.type == CurveType::Unsymmetric;
  // The first and last PVI may lack a grade on one side. Each missing grade leaves its cell blank,
  // and the grade difference needs both, so the columns after it stay in place.
  std::string row =
      Cell(FormatInt(e.number), NUMBER_W) +
      Cell(StationText(p.chainage, equations), STATION_W) +
      Cell(Number(p.elevation), ELEVATION_W) +
      Cell(!u && p.radius != 0 ? Number(p.radius) : "", RADIUS_W) +
      Cell(e.hasGradeIn ? Number(e.gradeIn * PERCENT, PERCENT_DECIMALS) : "", GRADE_W) +
      Cell(e.hasGradeOut ? Number(e.gradeOut * PERCENT, PERCENT_DECIMALS) : "", GRADE_W) +
      Cell(e.hasGradeIn && e.hasGradeOut ? Number(e.omega * PERCENT, PERCENT_DECIMALS) : "",
           GRADE_W) +
      Cell(ConvexityText(e), SENSE_W);
  // Without a curve the row ends at the sense column, since the curve's length, tangents and end
  // stations have no meaning there.
  if (e.curved) {
    row += Cell(Number(e.length), LENGTH_W);
    // An unsymmetric curve has two different tangents, written as "20.000/30.000"; the column is
    // twice as wide to hold the pair.
    row += Cell(u ? Number(e.tangent) + "/" + Number(e.tangentOut) : Number(e.tangent),
                LENGTH_W + LENGTH_W);
    row += Cell(Number(e.external), LENGTH_W - 2);
    row += Cell(StationText(e.start, equations), STATION_W);
    row += StationText(e.end, equations);
  }
  // Blank cells at the end of a row are cut, which also keeps trailing blanks out of the exported
  // text.
  return std::string(TrimRight(row));
}

ProfileDialog::ProfileDialog(ui::Toolkit& toolkit, std::vector<Pvi> pvis,
                             std::filesystem::path path)
    : toolkit_(toolkit), pvis_(std::move(pvis)), path_(std::move(path)) {
  // The bindings tie each control to a member string, so one Exchange() call moves all six fields
  // in either direction.
  bindings_ = {
      ui::BindText(ID_PVI_CHAINAGE, chainageText),  ui::BindText(ID_PVI_ELEVATION, elevationText),
      ui::BindText(ID_PVI_RADIUS, radiusText),      ui::BindText(ID_PVI_TYPE, typeText),
      ui::BindText(ID_PVI_LENGTH_IN, lengthInText), ui::BindText(ID_PVI_LENGTH_OUT, lengthOutText)};
}

int ProfileDialog::message(const char* text, ui::Buttons buttons) {
  return toolkit_.messageBox(text, ui::MESSAGE_CAPTION, buttons, window_);
}

bool ProfileDialog::onInitDialog(ui::Window& window) {
  // Must come before recompute(), which fills the lists through this pointer.
  window_ = &window;
  for (const char* entry : PVI_TYPE_ENTRIES) window.addComboEntry(ID_PVI_TYPE, entry);
  // The list may be sorted: the parabola, the default, is found by its letter.
  window.selectComboEntry(ID_PVI_TYPE, window.findPrefix(ID_PVI_TYPE, "P"));
  window.setEnabled(ID_PVI_DELETE, false);
  recompute();
  return true;
}

// To be called after each change of pvis_, as nothing else refreshes the lists, the profile or the
// refusal.
void ProfileDialog::recompute() {
  // Sorting comes before the check so that the numbers in a refusal agree with the rows shown. A
  // PVI at 150 added behind 100 and 200 becomes number 2. Being stable, the sort keeps PVIs of
  // equal chainage, which a file may hold, in their given order.
  std::stable_sort(pvis_.begin(), pvis_.end(),
                   [](const Pvi& a, const Pvi& b) { return a.chainage < b.chainage; });
  refusal_ = profile_.assign(pvis_);
  window_->truncateRows(ID_PVI_LIST, 0);
  window_->insertRow(ID_PVI_LIST, -1, PviListHeader());
  for (std::size_t k = 0; k < pvis_.size(); ++k) {
    const int number = static_cast<int>(k + 1);
    // A refusal names up to two PVIs by their 1-based number. The numbers are looked at only when
    // there is a message, so values left in an accepted result mark nothing.
    const bool named =
        !refusal_.message.empty() && (refusal_.first == number || refusal_.second == number);
    window_->insertRow(ID_PVI_LIST, -1, PviRow(number, pvis_[k], named, equations_));
  }
  window_->truncateRows(ID_PROFILE_TABLE, 0);
  window_->insertRow(ID_PROFILE_TABLE, -1, ProfileElementHeader());
  for (const ProfileElement& e : profile_.elements())
    window_->insertRow(ID_PROFILE_TABLE, -1, ProfileElementRow(e, equations_));
  std::string check;
  if (pvis_.empty())
    check = "纵断面: 无";
  else if (refusal_.message.empty())
    check = "纵断面: " + FormatInt(static_cast<long long>(pvis_.size())) + "个变坡点";
  else
    check = "纵断面: " + refusal_.message;
  window_->setText(ID_PROFILE_CHECK, check);
  // The rows have just been rebuilt and the earlier selection no longer stands for a PVI, so
  // deleting waits for a new one.
  window_->setEnabled(ID_PVI_DELETE, false);
}

void ProfileDialog::onCommand(int id) {
  switch (id) {
    case ID_PVI_ADD_MODIFY: return onAddModify();
    case ID_PVI_LIST: return onSelect();
    case ID_PVI_DELETE: return onDelete();
    case ID_PROFILE_SAVE: onSave(); return;
    case ID_PROFILE_EXPORT: return onExport();
    case ID_PROFILE_CLOSE: return closeSequence();
    default: return;
  }
}

void ProfileDialog::onCancel() {
  closeSequence();
}
void ProfileDialog::onClose() {
  closeSequence();
}

// Shared by the close button, Esc and the close box. Answering yes ends the dialog only if the
// save succeeds, so a failed write does not lose the edits; answering no ends it without writing.
// The end value is the same either way, and savedOnce() tells the caller whether a file was
// written.
void ProfileDialog::closeSequence() {
  if (!saved_) {
    const int answer = message("纵断面数据已经改变，需要保存吗?", ui::Buttons::YesNo);
    if (answer == ui::IDYES && !onSave()) return;
  }
  window_->endDialog(ui::IDCANCEL);
}

// Reads the fields into a local PVI and touches pvis_ only once all of them are accepted. Each
// refusal puts the focus on the field at fault and leaves the list unchanged.
void ProfileDialog::onAddModify() {
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers)) return;
  Pvi p;
  std::string why;
  // With station equations the typed station is converted to a length along the road, the form in
  // which pvis_ is sorted and compared. Without them the station's metres are that length already.
  if (equations_ && !equations_->empty()) {
    if (!equations_->parseLength(chainageText, p.chainage, why)) {
      message(why.c_str());
      window_->focusAndSelect(ID_PVI_CHAINAGE);
      return;
    }
  } else if (!ParseStationMetres(chainageText, p.chainage)) {
    message("请输入正确的桩号（如 K5+030.250 或 5030.25）!");
    window_->focusAndSelect(ID_PVI_CHAINAGE);
    return;
  }
  if (!ReadNumber(elevationText, p.elevation, false)) {
    message("高程必须是数字!");
    window_->focusAndSelect(ID_PVI_ELEVATION);
    return;
  }
  // Decided by the first letter alone; an empty or different text counts as a parabola.
  p.type = !typeText.empty() && typeText[0] == 'C'   ? CurveType::Circle
           : !typeText.empty() && typeText[0] == 'U' ? CurveType::Unsymmetric
                                                     : CurveType::Parabola;
  // Only the fields that belong to the type are read. A radius still standing in its field is
  // ignored for an unsymmetric curve, and bad text there does not block the entry.
  if (p.type == CurveType::Unsymmetric) {
    if (!ReadNumber(lengthInText, p.lengthIn, false) ||
        !ReadNumber(lengthOutText, p.lengthOut, false)) {
      message("不对称竖曲线的前长、后长必须是数字!");
      window_->focusAndSelect(ID_PVI_LENGTH_IN);
      return;
    }
  } else if (!ReadNumber(radiusText, p.radius, true)) {
    message("竖曲线半径必须是数字（无竖曲线时为空或0）!");
    window_->focusAndSelect(ID_PVI_RADIUS);
    return;
  }
  // The chainage, not the selected row, decides between adding and replacing. Selecting a PVI at
  // 100 and typing 120 adds a second one and leaves the first in place.
  const auto same = std::find_if(pvis_.begin(), pvis_.end(),
                                 [&](const Pvi& q) { return q.chainage == p.chainage; });
  if (same != pvis_.end()) {
    if (message("该桩号的变坡点已存在，是否覆盖?", ui::Buttons::YesNo) != ui::IDYES) return;
    *same = p;
  } else {
    pvis_.push_back(p);
  }
  saved_ = false;
  recompute();
}

void ProfileDialog::onSelect() {
  const int row = window_->selectedRow(ID_PVI_LIST);
  // Row 0 is the header, so row 3 stands for pvis_[2]. No selection or the header itself disables
  // deleting.
  if (row < 1 || static_cast<std::size_t>(row) > pvis_.size()) {
    window_->setEnabled(ID_PVI_DELETE, false);
    return;
  }
  const Pvi& p = pvis_[static_cast<std::size_t>(row - 1)];
  const bool u = p.type == CurveType::Unsymmetric;
  chainageText = StationText(p.chainage, equations_);
  elevationText = FormatGeneral(p.elevation);
  radiusText = !u && p.radius != 0 ? FormatGeneral(p.radius) : std::string();
  typeText = PVI_TYPE_ENTRIES[u ? 2 : p.type == CurveType::Circle ? 1 : 0];
  lengthInText = u ? FormatGeneral(p.lengthIn) : std::string();
  lengthOutText = u ? FormatGeneral(p.lengthOut) : std::string();
  ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToWindow);
  window_->setEnabled(ID_PVI_DELETE, true);
}

void ProfileDialog::onDelete() {
  const int row = window_->selectedRow(ID_PVI_LIST);
  if (row < 1 || static_cast<std::size_t>(row) > pvis_.size()) {
    window_->setEnabled(ID_PVI_DELETE, false);
    return;
  }
  if (message("确实要删除该变坡点吗?", ui::Buttons::YesNo) != ui::IDYES) return;
  pvis_.erase(pvis_.begin() + (row - 1));
  saved_ = false;
  recompute();
}

// The refusal is not consulted here, so a profile that does not yet compute can still be handed to
// the file writer. The changed state is cleared only after a successful write; closeSequence()
// relies on the returned value.
bool ProfileDialog::onSave() {
  if (path_.empty()) {
    message("请先打开控制文件!");
    return false;
  }
  if (!SaveProfileFile(path_, pvis_)) {
    message("文件保存失败!");
    return false;
  }
  saved_ = true;
  savedOnce_ = true;
  return true;
}

void ProfileDialog::onExport() {
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = TABLE_FILTER;
  request.defaultExtension = "txt";
  request.defaultName = TABLE_FILE_NAME;
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  std::string text = ResultExportTitleLines(choice.name, toolkit_.now());
  // The rows are copied from the window, header included, so the file shows the same stations and
  // decimals as the screen.
  const int rows = window_->rowCount(ID_PROFILE_TABLE);
  for (int row = 0; row < rows; ++row) text += window_->rowText(ID_PROFILE_TABLE, row) + "\r\n";
  if (!refusal_.message.empty()) text += refusal_.message + "\r\n";
  // The table can be exported again from the PVIs, so the write does not wait for the disk.
  // Failure is judged by commit() alone.
  FileReplacer file(choice.path, /*syncToDisk=*/false);
  file.write(text);
  if (!file.commit()) message("文件保存失败!");
}

}  // namespace kelvane
