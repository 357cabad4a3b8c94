/*
 * Edits a table of intersection points held in a JdSession and shows the curve table computed from
 * it. The session is held by reference, so its points, path and modified flag outlive the dialog.
 * Adding and changing a point read the fields through typedPoint; these and deletion then set the
 * flag and call showTable, which rebuilds both lists. Row 0 of the point list is the header, so
 * point i stands in row i + 1. Export and generation pass through computed first, which takes in
 * the start chainage and refuses a table with an error.
 */
#include "app/IntersectionDialog.hpp"

#include <cmath>
#include <utility>

#include "app/FileStem.hpp"
#include "control/FileSave.hpp"
#include "road/JdFile.hpp"
#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"
#include "text/TextLines.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* JD_FILTER = "交点文件 (*.kvj)|*.kvj|所有文件 (*)|*||";
constexpr const char* TABLE_FILTER = "Text Files (*.txt)|*.txt||";
// JdListHeader and JdListRow share these widths, which keeps the headings above their columns.
constexpr std::size_t NAME_W = 10, COORDINATE_W = 14, RADIUS_W = 10, LS_W = 9;

// Zero stands for a value not given and is shown as blank.
std::string Optional(double value) { return value == 0 ? std::string() : JdNumberText(value); }

}  // namespace

std::string JdListHeader() {
  return PadRight("交点", NAME_W) + PadRight("X", COORDINATE_W) + PadRight("Y", COORDINATE_W) +
         PadRight("半径", RADIUS_W) + PadRight("Ls1", LS_W) + "Ls2";
}

// The first and last points show their role in place of radius and spiral lengths, even if such
// values are stored for them.
std::string JdListRow(const IntersectionPoint& p, bool start, bool end) {
  std::string row = PadRight(p.name, NAME_W) + PadRight(JdNumberText(p.x), COORDINATE_W) +
                    PadRight(JdNumberText(p.y), COORDINATE_W);
  if (start)
    row += "起点";
  else if (end)
    row += "终点";
  else
    row += PadRight(Optional(p.radius), RADIUS_W) + PadRight(Optional(p.ls1), LS_W) +
           Optional(p.ls2);
  return std::string(TrimRight(row));
}

IntersectionDialog::IntersectionDialog(ui::Toolkit& toolkit, JdSession& session, Generate generate)
    : toolkit_(toolkit), session_(session), generate_(std::move(generate)) {
  bindings_ = {ui::BindText(ID_JD_NAME, nameText),     ui::BindText(ID_JD_X, xText),
               ui::BindText(ID_JD_Y, yText),           ui::BindText(ID_JD_RADIUS, radiusText),
               ui::BindText(ID_JD_LS1, ls1Text),       ui::BindText(ID_JD_LS2, ls2Text),
               ui::BindText(ID_JD_START, startText)};
}

bool IntersectionDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  // Must precede the exchange, which copies startText and the other bound members into the fields.
  startText = FormatStation(session_.table.startChainage, 3, session_.table.stationPrefix);
  ui::Exchange(toolkit_, window, bindings_, ui::Direction::ToWindow);
  showTable();
  return true;
}

void IntersectionDialog::onCommand(int id) {
  switch (id) {
    case ID_JD_LIST: return onSelect();
    case ID_JD_ADD: return onAdd();
    case ID_JD_MODIFY: return onModify();
    case ID_JD_DELETE: return onDelete();
    case ID_JD_OPEN: return onOpen();
    case ID_JD_SAVE: onSave(); return;
    case ID_JD_EXPORT: return onExport();
    case ID_JD_GENERATE: return onGenerate();
    case ID_JD_CLOSE: return end();
    default: return;
  }
}

void IntersectionDialog::onCancel() { end(); }

void IntersectionDialog::onClose() { end(); }

int IntersectionDialog::message(const std::string& text, ui::Buttons buttons) {
  return toolkit_.messageBox(text, ui::MESSAGE_CAPTION, buttons, window_);
}

void IntersectionDialog::end() {
  // Answering "Yes" to a save that fails or is cancelled keeps the dialog open. "No" closes it,
  // but the edits and the modified flag remain in the session.
  if (session_.modified &&
      message("交点数据已经改变，需要保存吗?", ui::Buttons::YesNo) == ui::IDYES && !onSave())
    return;
  window_->endDialog(ui::IDCANCEL);
}

void IntersectionDialog::showTable() {
  const std::vector<IntersectionPoint>& pts = session_.table.points;
  window_->truncateRows(ID_JD_LIST, 0);
  window_->insertRow(ID_JD_LIST, -1, JdListHeader());
  // The test i > 0 makes a single point the start and not also the end; a point's role follows
  // from its position alone.
  for (std::size_t i = 0; i < pts.size(); ++i)
    window_->insertRow(ID_JD_LIST, -1, JdListRow(pts[i], i == 0, i > 0 && i + 1 == pts.size()));
  showCurves();
}

void IntersectionDialog::showCurves() {
  window_->truncateRows(ID_JD_TABLE, 0);
  window_->insertRow(ID_JD_TABLE, -1, CurveTableHeader());
  // A curve table needs at least two points; below that only the header is shown, without an error
  // row.
  if (session_.table.points.size() < 2) return;
  const CurveTable curves = ComputeCurveTable(session_.table);
  // An error takes the place of all curve rows, whereas warnings are added below them.
  if (!curves.error.empty()) {
    window_->insertRow(ID_JD_TABLE, -1, curves.error);
    return;
  }
  for (const std::string& row : CurveTableRows(session_.table, curves, equations_))
    window_->insertRow(ID_JD_TABLE, -1, row);
  for (const std::string& warning : curves.warnings)
    window_->insertRow(ID_JD_TABLE, -1, "注：" + warning);
}

void IntersectionDialog::onSelect() {
  const int row = window_->selectedRow(ID_JD_LIST);
  // Row 0 is the header and the last point stands in row size(), so the valid rows are 1 to
  // size(): with three points, rows 1 to 3.
  if (row < 1 || static_cast<std::size_t>(row) > session_.table.points.size()) return;
  const IntersectionPoint& p = session_.table.points[static_cast<std::size_t>(row - 1)];
  nameText = p.name;
  xText = JdNumberText(p.x);
  yText = JdNumberText(p.y);
  radiusText = Optional(p.radius);
  ls1Text = Optional(p.ls1);
  ls2Text = Optional(p.ls2);
  ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToWindow);
}

// Reads and checks the fields into p, with the message shown and the field focused on a bad entry.
// The start chainage comes last, so a bad point is refused before anything in the session changes.
bool IntersectionDialog::typedPoint(IntersectionPoint& p) {
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers)) return false;
  const auto refuse = [this](int id, const char* text) {
    message(text);
    window_->focusAndSelect(id);
    return false;
  };
  p.name = std::string(TrimBlanks(nameText));
  if (!IsJdName(p.name)) return refuse(ID_JD_NAME, "交点名不能为空，也不能含逗号、空格或以#开头!");
  if (!ParseFiniteDouble(xText, p.x)) return refuse(ID_JD_X, "X必须是数字!");
  if (!ParseFiniteDouble(yText, p.y)) return refuse(ID_JD_Y, "Y必须是数字!");
  // Each entry ties a field's ID to its text and to the member of p it fills, so one loop can
  // check all three.
  const struct {
    int id;
    const std::string& text;
    double& value;
  } optional[] = {{ID_JD_RADIUS, radiusText, p.radius}, {ID_JD_LS1, ls1Text, p.ls1},
                  {ID_JD_LS2, ls2Text, p.ls2}};
  for (const auto& f : optional) {
    // Set first because a blank field skips the parsing and must still leave 0.
    f.value = 0;
    if (!TrimBlanks(f.text).empty() && (!ParseFiniteDouble(f.text, f.value) || f.value < 0))
      return refuse(f.id, "半径和缓和曲线长必须是不小于0的数字(可以不填)!");
  }
  // A blank second length takes over the first, so 60 and a blank give 60 on both sides.
  if (TrimBlanks(ls2Text).empty()) p.ls2 = p.ls1;
  return readStart();
}

bool IntersectionDialog::readStart() {
  const std::string_view text = TrimBlanks(startText);
  StationValue start;
  if (text.empty()) {
    session_.table.startChainage = 0;
    return true;
  }
  if (!ParseStation(text, start)) {
    message("起点桩号必须是米数或K0+000形式的桩号!");
    window_->focusAndSelect(ID_JD_START);
    return false;
  }
  // The comparison needs the old chainage, so it has to come before the assignment. Typing the
  // same value again does not mark the session as modified.
  if (start.metres != session_.table.startChainage) session_.modified = true;
  session_.table.startChainage = start.metres;
  // A start typed as plain metres leaves the table's prefix as it is.
  if (start.notation && !start.prefix.empty()) session_.table.stationPrefix = start.prefix;
  return true;
}

void IntersectionDialog::onAdd() {
  IntersectionPoint p;
  if (!typedPoint(p)) return;
  std::vector<IntersectionPoint>& pts = session_.table.points;
  // The new point goes after the selected one, or to the end if the header or nothing is selected.
  // With row 2 of four points selected, `at` is 2: the new point becomes the third and is then
  // selected in row 3.
  const int selected = window_->selectedRow(ID_JD_LIST);
  const std::size_t at = selected >= 1 && static_cast<std::size_t>(selected) <= pts.size()
                             ? static_cast<std::size_t>(selected)
                             : pts.size();
  pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), std::move(p));
  session_.modified = true;
  showTable();
  window_->selectRow(ID_JD_LIST, static_cast<int>(at) + 1);
}

void IntersectionDialog::onModify() {
  std::vector<IntersectionPoint>& pts = session_.table.points;
  const int selected = window_->selectedRow(ID_JD_LIST);
  // Checked before the fields are read, so without a point to change the start chainage is not
  // taken over either.
  if (selected < 1 || static_cast<std::size_t>(selected) > pts.size()) {
    message("请先在交点表中选择要修改的交点!");
    return;
  }
  IntersectionPoint p;
  if (!typedPoint(p)) return;
  // typedPoint worked on a separate p, so a refused entry has left the stored point untouched.
  pts[static_cast<std::size_t>(selected - 1)] = std::move(p);
  session_.modified = true;
  showTable();
  window_->selectRow(ID_JD_LIST, selected);
}

void IntersectionDialog::onDelete() {
  std::vector<IntersectionPoint>& pts = session_.table.points;
  const int selected = window_->selectedRow(ID_JD_LIST);
  if (selected < 1 || static_cast<std::size_t>(selected) > pts.size()) {
    message("请先在交点表中选择要删除的交点!");
    return;
  }
  // Removing the first or last point makes its neighbour the new start or end when the list is
  // rebuilt.
  pts.erase(pts.begin() + (selected - 1));
  session_.modified = true;
  showTable();
}

void IntersectionDialog::onOpen() {
  // The question comes before the file dialog; if the wanted save does not succeed, nothing is
  // opened and the present table stays.
  if (session_.modified &&
      message("交点数据已经改变，需要保存吗?", ui::Buttons::YesNo) == ui::IDYES && !onSave())
    return;
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = JD_FILTER;
  request.overwritePrompt = false;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  // Read into a local table, so a file that cannot be read leaves the session as it was.
  JdTable table;
  std::string error;
  if (!ReadJdFile(choice.path, table, error)) {
    message(error);
    return;
  }
  session_.table = std::move(table);
  session_.path = choice.path;
  session_.fileName = choice.name;
  session_.modified = false;
  startText = FormatStation(session_.table.startChainage, 3, session_.table.stationPrefix);
  window_->setText(ID_JD_START, startText);
  showTable();
}

bool IntersectionDialog::onSave() {
  // Takes in the start chainage still standing in its field. A point typed but not yet added or
  // applied is not part of the table and is not saved.
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers) || !readStart())
    return false;
  if (session_.path.empty()) {
    ui::FileDialogRequest request;
    request.open = false;
    request.filter = JD_FILTER;
    request.defaultExtension = "kvj";
    request.defaultName = std::string("交点") + JD_FILE_EXTENSION;
    const ui::FileChoice choice = toolkit_.fileDialog(request);
    // Cancelling counts as not saved, which stops end and onOpen from discarding the changes.
    if (choice.path.empty()) return false;
    session_.path = choice.path;
    session_.fileName = choice.name;
  }
  if (!SaveJdFile(session_.path, session_.table)) {
    message("文件保存失败!");
    return false;
  }
  session_.modified = false;
  return true;
}

// The common first step of onExport and onGenerate: it takes in the typed start chainage,
// refreshes the curve list to match and hands the curves to the caller. After false the user has
// been told and `curves` must not be used.
bool IntersectionDialog::computed(CurveTable& curves) {
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers) || !readStart())
    return false;
  showCurves();
  curves = ComputeCurveTable(session_.table);
  if (!curves.error.empty()) {
    message(curves.error);
    return false;
  }
  return true;
}

void IntersectionDialog::onExport() {
  CurveTable curves;
  if (!computed(curves)) return;
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = TABLE_FILTER;
  request.defaultExtension = "txt";
  // A session file a.kvj proposes a转角表.txt; without a file name the stem is 交点.
  request.defaultName =
      (session_.fileName.empty() ? std::string("交点") : FileStem(session_.fileName)) +
      "转角表.txt";
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  // Like the result export, it can be made again at any time and is not synced to the disk.
  FileReplacer file(choice.path, /*syncToDisk=*/false);
  file.write(CurveTableExport(session_.table, curves, session_.fileName, equations_));
  // The result of commit is the only point where a failed export is noticed.
  if (!file.commit()) message("文件保存失败!");
}

void IntersectionDialog::onGenerate() {
  CurveTable curves;
  if (!computed(curves)) return;
  const std::vector<std::string> records = JdControlRecords(session_.table, curves);
  // computed let only a table without an error through, so an error found here was set while the
  // control records were built.
  if (!curves.error.empty()) {
    message(curves.error);
    return;
  }
  // Warnings are joined into one message, a line each, and do not stop the generation.
  if (!curves.warnings.empty()) {
    std::string text;
    for (const std::string& w : curves.warnings) text += (text.empty() ? "" : "\n") + w;
    message(text);
  }
  // Closes only if the callback accepts the records; otherwise the dialog stays open for
  // corrections. This way out skips the question about saving, and unsaved edits stay marked in
  // the session.
  if (generate_ && generate_(records)) window_->endDialog(ui::IDOK);
}

}  // namespace kelvane
