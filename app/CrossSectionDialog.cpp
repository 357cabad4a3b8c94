/*
 * Edits a table of cross-section stations and draws the section at a given chainage. Each change
 * replaces the table as a whole: onAddModify and onDelete copy the stations, alter the copy, build
 * a new table from it, set modified_ and refill the list. List row i shows station i, so a row
 * number indexes the stations directly. Selecting a row fills the fields and draws that station,
 * while onShow draws a typed chainage. Only onSave writes the file and clears modified_, which
 * close checks before it ends the dialog.
 */
#include "app/CrossSectionDialog.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "road/CrossSectionFile.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr int CHAINAGE_COLUMN = 14;  ///< bytes of the chainage column of a row
constexpr int NUMBER_COLUMN = 9;     ///< bytes of each number column
constexpr int WIDTH_DECIMALS = 3;
constexpr int SLOPE_DECIMALS = 3;
constexpr int ELEVATION_DECIMALS = 3;
constexpr int CHAINAGE_DECIMALS = 3;
constexpr const char* LINEAR_TEXT = "线性";
constexpr const char* CUBIC_TEXT = "三次";

// Text longer than the width is kept whole, so it pushes the later columns right instead of losing
// characters.
std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Prefers the chainage as the user wrote it; a station without such text shows its metres with
// three decimals.
std::string ChainageText(const CrossSectionStation& s) {
  return s.chainageText.empty() ? FormatFixed(s.chainage, CHAINAGE_DECIMALS) : s.chainageText;
}

// Adds only the plus sign: a negative number brings its own, and zero stays bare.
std::string Signed(double v, int decimals) {
  const std::string text = FormatFixed(v, decimals);
  return v > 0 ? "+" + text : text;
}

}  // namespace

std::string CrossSectionRowText(const CrossSectionStation& s) {
  std::string row = PadRight(ChainageText(s), CHAINAGE_COLUMN);
  row += PadLeft(FormatFixed(s.leftWidth, WIDTH_DECIMALS), NUMBER_COLUMN);
  row += PadLeft(FormatFixed(s.rightWidth, WIDTH_DECIMALS), NUMBER_COLUMN);
  row += PadLeft(FormatFixed(s.leftSlope, SLOPE_DECIMALS), NUMBER_COLUMN);
  row += PadLeft(FormatFixed(s.rightSlope, SLOPE_DECIMALS), NUMBER_COLUMN);
  row += "  ";
  row += s.transition == CrossFallTransition::Cubic ? CUBIC_TEXT : LINEAR_TEXT;
  return row;
}

ui::Picture CrossSectionPicture(double chainage, const CrossSectionValues& v,
                                std::optional<double> centreElevation) {
  const double k = CROSS_SECTION_PICTURE_EXAGGERATION;
  // Slopes are percentages and rise outwards from the centre on both sides, so a negative one
  // falls towards the edge. A width of 7.5 at -2 gives a rise of -0.15, drawn at -1.5 after the
  // exaggeration.
  const double leftRise = v.leftWidth * v.leftSlope / 100;
  const double rightRise = v.rightWidth * v.rightSlope / 100;
  const ui::PicturePoint left{-v.leftWidth, leftRise * k};
  const ui::PicturePoint centre{0, 0};
  const ui::PicturePoint right{v.rightWidth, rightRise * k};
  // Half the length of the centre line, 8% of the wider side: 0.6 for a width of 7.5. The floor of
  // 1.0 keeps the line from shrinking to a point when both widths are 0.
  const double reach = std::max({v.leftWidth, v.rightWidth, 1.0}) * 0.08;

  ui::Picture p;
  p.lines.push_back({{left, centre, right}, false, true});
  p.lines.push_back({{{0, -reach}, {0, reach}}, true, false});  // the centre line

  // Takes the true rise, not the exaggerated one: -0.15 under a centre at 100 reads 99.850, and
  // without a centre elevation it reads as a difference of -0.150.
  const auto height = [&](double rise) {
    return centreElevation ? FormatFixed(*centreElevation + rise, ELEVATION_DECIMALS)
                           : "Δh " + Signed(rise, ELEVATION_DECIMALS);
  };
  (void)chainage;  // the dialog's status line names it
  p.texts.push_back({{0, reach}, "中桩", 0, 2});
  if (centreElevation)
    p.texts.push_back({{0, reach}, FormatFixed(*centreElevation, ELEVATION_DECIMALS), 0, 1});
  p.texts.push_back({left, "左边桩", 0, 2});
  p.texts.push_back({left, Signed(v.leftSlope, 2) + "%", 0, 1});
  p.texts.push_back({left, height(leftRise), 0, -1});
  p.texts.push_back({right, "右边桩", 0, 2});
  p.texts.push_back({right, Signed(v.rightSlope, 2) + "%", 0, 1});
  p.texts.push_back({right, height(rightRise), 0, -1});
  // Half the width and half the drawn rise place the width text at the middle of the sloping line.
  p.texts.push_back(
      {{-v.leftWidth / 2, leftRise * k / 2}, FormatFixed(v.leftWidth, WIDTH_DECIMALS), 0, -1});
  p.texts.push_back(
      {{v.rightWidth / 2, rightRise * k / 2}, FormatFixed(v.rightWidth, WIDTH_DECIMALS), 0, -1});
  return p;
}

CrossSectionDialog::CrossSectionDialog(ui::Toolkit& toolkit, CrossSection table,
                                       std::filesystem::path file, CentreElevation centreElevation,
                                       std::function<void(const CrossSection&)> saved)
    : toolkit_(toolkit),
      table_(std::move(table)),
      file_(std::move(file)),
      centreElevation_(std::move(centreElevation)),
      saved_(std::move(saved)) {}

bool CrossSectionDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  // The order matters: onSelect picks entry 0 for linear and 1 for cubic, and readFields compares
  // the entry's text with CUBIC_TEXT.
  window.addComboEntry(ID_CS_TRANSITION, LINEAR_TEXT);
  window.addComboEntry(ID_CS_TRANSITION, CUBIC_TEXT);
  window.selectComboEntry(ID_CS_TRANSITION, 0);
  fillList();
  if (!table_.empty()) {
    // onSelect is called directly after selecting the row, so the fields and the drawing are
    // filled from the first station at once.
    window.selectRow(ID_CS_LIST, 0);
    onSelect();
  } else {
    window.setText(ID_CS_STATUS, file_.empty() ? "未打开控制文件: 横断面无法保存。" : "横断面: 无");
  }
  return true;
}

void CrossSectionDialog::onCommand(int id) {
  switch (id) {
    case ID_CS_LIST: return onSelect();
    case ID_CS_ADD_MODIFY: return onAddModify();
    case ID_CS_DELETE: return onDelete();
    case ID_CS_SAVE: onSave(); return;
    case ID_CS_SHOW: return onShow();
    case ID_CS_CLOSE: return close();
    default: return;
  }
}

void CrossSectionDialog::onCancel() {
  close();
}
void CrossSectionDialog::onClose() {
  close();
}

void CrossSectionDialog::close() {
  if (modified_) {
    const int answer = toolkit_.messageBox("横断面已修改，是否保存?", ui::MESSAGE_CAPTION,
                                           ui::Buttons::YesNo, window_);
    // "No" drops the changes and closes. "Yes" closes only after a successful save, so a refused
    // or failed one keeps the dialog open with the table intact.
    if (answer == ui::IDYES && !onSave()) return;
  }
  window_->endDialog(ui::IDCANCEL);
}

void CrossSectionDialog::fillList() {
  window_->truncateRows(ID_CS_LIST, 0);
  for (const CrossSectionStation& s : table_.stations())
    window_->insertRow(ID_CS_LIST, -1, CrossSectionRowText(s));
}

void CrossSectionDialog::onSelect() {
  const int row = window_->selectedRow(ID_CS_LIST);
  if (row < 0 || row >= static_cast<int>(table_.stations().size())) return;
  const CrossSectionStation& s = table_.stations()[static_cast<std::size_t>(row)];
  window_->setText(ID_CS_CHAINAGE, ChainageText(s));
  window_->setText(ID_CS_LEFT_WIDTH, FormatFixed(s.leftWidth, WIDTH_DECIMALS));
  window_->setText(ID_CS_RIGHT_WIDTH, FormatFixed(s.rightWidth, WIDTH_DECIMALS));
  window_->setText(ID_CS_LEFT_SLOPE, FormatFixed(s.leftSlope, SLOPE_DECIMALS));
  window_->setText(ID_CS_RIGHT_SLOPE, FormatFixed(s.rightSlope, SLOPE_DECIMALS));
  window_->selectComboEntry(ID_CS_TRANSITION, s.transition == CrossFallTransition::Cubic ? 1 : 0);
  // The chainage for onShow follows the selection, so it matches the drawing made here.
  window_->setText(ID_CS_AT, ChainageText(s));
  draw(s.chainage);
}

void CrossSectionDialog::refuse(int id, const char* text) {
  toolkit_.messageBox(text, ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
  window_->focusAndSelect(id);
}

// Fills the station field by field and stops at the first bad entry, so after false it may be half
// filled and must not be used.
bool CrossSectionDialog::readFields(CrossSectionStation& s) {
  StationValue chainage;
  const std::string chainageText = window_->text(ID_CS_CHAINAGE);
  if (!ParseStation(chainageText, chainage)) {
    refuse(ID_CS_CHAINAGE, "桩号无法识别，请输入米数或K12+345.678!");
    return false;
  }
  s.chainage = chainage.metres;
  // The typed form is kept without its outer spaces. This must come after the successful parse,
  // since substr would throw on a text of spaces alone.
  const std::size_t first = chainageText.find_first_not_of(' ');
  const std::size_t last = chainageText.find_last_not_of(' ');
  s.chainageText = chainageText.substr(first, last - first + 1);
  // The pointers let one loop parse straight into the station's members; a width of 0 is accepted.
  for (const auto& [id, value] :
       {std::pair{ID_CS_LEFT_WIDTH, &s.leftWidth}, std::pair{ID_CS_RIGHT_WIDTH, &s.rightWidth}})
    if (!ParseFiniteDouble(window_->text(id), *value) || *value < 0) {
      refuse(id, "幅宽必须是不小于0的数字!");
      return false;
    }
  // The limit applies in both directions, and the negated comparison would also refuse a NaN, for
  // which every ordinary comparison is false.
  for (const auto& [id, value] :
       {std::pair{ID_CS_LEFT_SLOPE, &s.leftSlope}, std::pair{ID_CS_RIGHT_SLOPE, &s.rightSlope}})
    if (!ParseFiniteDouble(window_->text(id), *value) || !(std::fabs(*value) <= MAX_CROSS_FALL)) {
      refuse(id, "横坡必须是-20%到+20%之间的数字!");
      return false;
    }
  s.transition = window_->text(ID_CS_TRANSITION) == CUBIC_TEXT ? CrossFallTransition::Cubic
                                                               : CrossFallTransition::Linear;
  return true;
}

// One button adds and modifies, with the chainage as the key: the selected row plays no part.
// Changing the chainage of a selected station therefore adds a second one and leaves the first.
void CrossSectionDialog::onAddModify() {
  CrossSectionStation s;
  if (!readFields(s)) return;
  std::vector<CrossSectionStation> stations = table_.stations();
  // The search needs the stations in ascending chainage. With 0, 100 and 200 present, 150 lands at
  // row 2 and is inserted there, while 100 finds row 1 and replaces it.
  const auto at =
      std::lower_bound(stations.begin(), stations.end(), s.chainage,
                       [](const CrossSectionStation& a, double c) { return a.chainage < c; });
  // Taken before the insertion, which invalidates the iterator; the index is right for both
  // branches.
  std::size_t row = static_cast<std::size_t>(at - stations.begin());
  if (at != stations.end() && at->chainage == s.chainage)
    *at = s;  // the station of that chainage changes
  else
    stations.insert(at, s);
  table_ = CrossSection(std::move(stations));
  modified_ = true;
  fillList();
  window_->selectRow(ID_CS_LIST, static_cast<int>(row));
  // Reloads the fields from the stored station, so they show the values as formatted.
  onSelect();
}

void CrossSectionDialog::onDelete() {
  const int row = window_->selectedRow(ID_CS_LIST);
  if (row < 0 || row >= static_cast<int>(table_.stations().size())) {
    toolkit_.messageBox("请先在列表中选择一个断面!", ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
    return;
  }
  std::vector<CrossSectionStation> stations = table_.stations();
  stations.erase(stations.begin() + row);
  table_ = CrossSection(std::move(stations));
  modified_ = true;
  fillList();
  if (!table_.empty()) {
    // The selection stays at the same position, or moves to the new last row: deleting row 2 of
    // three stations selects row 1.
    window_->selectRow(ID_CS_LIST, std::min(row, static_cast<int>(table_.stations().size()) - 1));
    onSelect();
  } else {
    // The entry fields keep their texts, so the station just deleted can be added again.
    window_->setPicture(ID_CS_PICTURE, ui::Picture{});
    window_->setText(ID_CS_STATUS, "横断面: 无");
  }
}

// Returns true only once the file is written, which close relies on. An empty table is refused, so
// the file on disk cannot be emptied from here.
bool CrossSectionDialog::onSave() {
  const auto say = [this](const char* text) {
    toolkit_.messageBox(text, ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
    return false;
  };
  if (file_.empty()) return say("请检查是否打开控制文件!");
  if (table_.empty()) return say("横断面中没有断面，无法保存!");
  if (!SaveCrossSectionFile(file_, table_)) return say("横断面文件保存失败!");
  // Cleared only after the write has succeeded, so a failed save still brings up the question on
  // closing.
  modified_ = false;
  window_->setText(ID_CS_STATUS, "已保存: " + Utf8ToGbk(file_.filename().string()));
  if (saved_) saved_(table_);
  return true;
}

void CrossSectionDialog::onShow() {
  // Checked first because draw evaluates the table, which here has no station to take values from.
  if (table_.empty()) {
    toolkit_.messageBox("横断面中没有断面!", ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
    return;
  }
  double chainage = 0;
  if (!ParseStationMetres(window_->text(ID_CS_AT), chainage)) {
    refuse(ID_CS_AT, "桩号无法识别，请输入米数或K12+345.678!");
    return;
  }
  draw(chainage);
}

void CrossSectionDialog::draw(double chainage) {
  const CrossSectionValues v = table_.at(chainage);
  std::optional<double> centre;
  // The centre stays unset when there is no callback or when it reports no elevation at this
  // chainage; the picture then shows height differences.
  if (double h = 0; centreElevation_ && centreElevation_(chainage, h)) centre = h;
  window_->setPicture(ID_CS_PICTURE, CrossSectionPicture(chainage, v, centre));
  window_->setText(ID_CS_STATUS, FormatStation(chainage, CHAINAGE_DECIMALS) + ": 左幅宽 " +
                                     FormatFixed(v.leftWidth, WIDTH_DECIMALS) + " 右幅宽 " +
                                     FormatFixed(v.rightWidth, WIDTH_DECIMALS) + " 左横坡 " +
                                     FormatFixed(v.leftSlope, SLOPE_DECIMALS) + "% 右横坡 " +
                                     FormatFixed(v.rightSlope, SLOPE_DECIMALS) + "%");
}

}  // namespace kelvane
