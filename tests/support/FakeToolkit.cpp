/*
 * Backs the toolkit interfaces with plain containers, so dialog logic runs without a screen. A
 * window builds its control table from a dialog resource, and its methods look controls up by ID
 * and keep text, rows and selection in step. For a modal run the toolkit creates a window, lets
 * the handler initialise it, then hands both to the next queued script. Message boxes and file
 * dialogs are recorded first, then answered from their queues, with a fixed reply once a queue is
 * empty.
 */
#include "tests/support/FakeToolkit.hpp"

#include <algorithm>
#include <new>
#include <utility>
#include <stdexcept>

namespace kelvane::testing {

using ui::ControlKind;

FakeWindow::FakeWindow(const ui::DialogResource& resource) {
  for (const ui::ControlResource& c : resource.controls) {
    // Controls with STATIC_ID get no entry, so looking that ID up later throws.
    if (c.id == ui::STATIC_ID) continue;
    Control control;
    control.kind = c.kind;
    control.style = c.style;
    control.maxBytes = c.maxBytes;
    if (c.kind == ControlKind::PushButton || c.kind == ControlKind::DefaultPushButton ||
        c.kind == ControlKind::RadioButton)
      control.text = c.caption;
    // emplace leaves an existing entry alone, so the first control with a given ID wins.
    controls_.emplace(c.id, std::move(control));
  }
  for (const ui::MenuResource& menu : ui::FindMenuBar(resource.id))
    for (const ui::MenuItemResource& item : menu.items)
      if (item.checkable) menuChecks_.emplace(item.command, false);
}

void FakeWindow::clickMenuItem(int command, ui::DialogHandler& handler) {
  // The mark flips before the handler runs, so isChecked inside onCommand already gives the new
  // state.
  if (auto it = menuChecks_.find(command); it != menuChecks_.end()) it->second = !it->second;
  handler.onCommand(command);
}

FakeWindow::Control& FakeWindow::control(int id) {
  auto it = controls_.find(id);
  // Throwing makes a wrong ID fail the test at once, where operator[] would quietly create a
  // control.
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

const FakeWindow::Control& FakeWindow::control(int id) const {
  return const_cast<FakeWindow*>(this)->control(id);
}

void FakeWindow::type(int id, const std::string& text) {
  Control& c = control(id);
  std::string t = text;
  // The limit counts bytes, and zero means none: with maxBytes 5, "1234567" is kept as "12345".
  // setText does not apply it.
  if (c.maxBytes > 0 && t.size() > static_cast<std::size_t>(c.maxBytes)) t.resize(c.maxBytes);
  c.text = t;
  // Typed text no longer stands for a list entry, even if it equals one.
  if (c.kind == ControlKind::DropDown) c.comboSelection = -1;
}

std::vector<std::string> FakeWindow::rows(int id) const {
  const Control& c = control(id);
  std::vector<std::string> out;
  for (int i = 0; i < c.rows.size(); ++i) out.emplace_back(c.rows.row(i));
  return out;
}

std::string FakeWindow::text(int id) const {
  const Control& c = control(id);
  // A DropList has no text of its own; it shows the selected entry, which is why setText ignores
  // this kind.
  if (c.kind == ControlKind::DropList)
    return c.comboSelection < 0 ? std::string() : c.entries[c.comboSelection];
  return c.text;
}

void FakeWindow::setText(int id, std::string_view text) {
  Control& c = control(id);
  if (c.kind == ControlKind::DropList) return;
  c.text = text;
  if (c.kind == ControlKind::DropDown) c.comboSelection = -1;
}

void FakeWindow::focusAndSelect(int id) {
  focus = id;
  ++control(id).selectCount;
}

void FakeWindow::setEnabled(int id, bool enabled) { control(id).enabled = enabled; }
bool FakeWindow::isEnabled(int id) const { return control(id).enabled; }
int FakeWindow::rowCount(int id) const { return control(id).rows.size(); }

std::string FakeWindow::rowText(int id, int row) const { return std::string(rowView(id, row)); }

std::string_view FakeWindow::rowView(int id, int row) const {
  const Control& c = control(id);
  if (row < 0 || row >= c.rows.size()) return {};
  return c.rows.row(row);
}

int FakeWindow::insertRow(int id, int row, std::string_view text) {
  Control& c = control(id);
  // Checked before the rows are touched, so a failed insert changes nothing. Starting from 2, two
  // inserts succeed and count down to 0, then each further one throws; -1 passes both tests
  // untouched.
  if (insertsBeforeFailure == 0) throw std::bad_alloc();
  if (insertsBeforeFailure > 0) --insertsBeforeFailure;
  // A negative or too large row appends: with 3 rows, -1 and 7 both give 3. The caller gets the
  // index really used.
  const int at = row < 0 || row > c.rows.size() ? c.rows.size() : row;
  c.rows.insert(at, text);
  // Keeps the same row selected: with row 2 selected, an insert at 1 moves the selection to 3.
  if (c.rowSelection >= at) ++c.rowSelection;
  return at;
}

void FakeWindow::deleteRow(int id, int row) {
  Control& c = control(id);
  if (row < 0 || row >= c.rows.size()) return;
  c.rows.erase(row);
  if (c.rowSelection == row)
    c.rowSelection = -1;
  else if (c.rowSelection > row)
    --c.rowSelection;
}

void FakeWindow::truncateRows(int id, int keep) {
  Control& c = control(id);
  c.rows.truncate(keep);
  if (c.rowSelection >= keep) c.rowSelection = -1;
}

void FakeWindow::reserveRows(int id, std::size_t rows, std::size_t bytesPerRow) {
  control(id).rows.reserve(rows, bytesPerRow);
}

void FakeWindow::swapRows(int id, ui::RowStore& rows) {
  Control& c = control(id);
  std::swap(c.rows, rows);
  // The old index would point into a different set of rows; the caller now holds the previous
  // ones.
  c.rowSelection = -1;
}

int FakeWindow::selectedRow(int id) const { return control(id).rowSelection; }

void FakeWindow::selectRow(int id, int row) {
  Control& c = control(id);
  c.rowSelection = row >= 0 && row < c.rows.size() ? row : -1;
}

void FakeWindow::addComboEntry(int id, std::string_view text) {
  Control& c = control(id);
  auto at = c.entries.end();
  if (c.style & ui::Sorted)
    at = std::upper_bound(c.entries.begin(), c.entries.end(), std::string(text));
  c.entries.insert(at, std::string(text));
}

int FakeWindow::comboCount(int id) const {
  const Control& c = control(id);
  // -1 tells a control that is no combo from an empty combo, which gives 0.
  if (c.kind != ControlKind::DropList && c.kind != ControlKind::DropDown) return -1;
  return static_cast<int>(c.entries.size());
}

std::string FakeWindow::comboEntry(int id, int index) const {
  // A negative index turns into a huge unsigned one, so at() throws for it as well.
  return control(id).entries.at(static_cast<std::size_t>(index));
}

void FakeWindow::selectComboEntry(int id, int index) {
  Control& c = control(id);
  c.comboSelection = index >= 0 && index < static_cast<int>(c.entries.size()) ? index : -1;
  if (c.kind == ControlKind::DropDown) c.text = c.comboSelection < 0 ? "" : c.entries[index];
}

int FakeWindow::findPrefix(int id, std::string_view prefix) const {
  const Control& c = control(id);
  if (c.kind == ControlKind::ListBox) return c.rows.findPrefix(prefix);
  // The first match wins. An entry shorter than the prefix cannot match, while an empty prefix
  // matches entry 0.
  for (std::size_t i = 0; i < c.entries.size(); ++i)
    if (std::string_view(c.entries[i]).substr(0, prefix.size()) == prefix)
      return static_cast<int>(i);
  return -1;
}

bool FakeWindow::isChecked(int id) const {
  // Menu commands are looked up before controls, so a checkable command hides a control with the
  // same number.
  if (auto it = menuChecks_.find(id); it != menuChecks_.end()) return it->second;
  return control(id).checked;
}
void FakeWindow::setChecked(int id, bool checked) {
  if (auto it = menuChecks_.find(id); it != menuChecks_.end()) {
    it->second = checked;
    return;
  }
  control(id).checked = checked;
}

void FakeWindow::setProgress(int id, int position) {
  control(id).position = std::clamp(position, 0, 100);  // the bar's range, as the real one
  // The trail keeps the raw value: 150 is stored here as 150, while progress() returns 100.
  progressTrail.push_back(position);
}

int FakeWindow::progress(int id) const { return control(id).position; }

void FakeWindow::appendSystemMenuItem(int command, std::string_view text) {
  systemMenu.emplace_back(command, std::string(text));
}

void FakeWindow::setIcon(int iconId) { icon = iconId; }

void FakeWindow::endDialog(int r) {
  // Only notes the outcome; the handler and script run on, and a later call replaces the result.
  ended = true;
  result = r;
}

int FakeToolkit::runModal(int resourceId, ui::DialogHandler& handler) {
  modalRuns.push_back(resourceId);
  FakeWindow window(*ui::FindDialog(resourceId));
  handler.onInitDialog(window);
  if (modalScripts.empty()) return ui::IDCANCEL;
  // Taken off the queue before it runs, so a modal dialog opened from within it gets the next
  // script, not this one again.
  Script script = std::move(modalScripts.front());
  modalScripts.pop_front();
  script(window, handler);
  // A script that returns without ending the dialog counts as a cancel.
  return window.ended ? window.result : ui::IDCANCEL;
}

int FakeToolkit::messageBox(std::string_view text, std::string_view caption, ui::Buttons buttons,
                            ui::Window* owner) {
  shown.push_back({std::string(text), std::string(caption), buttons, owner != nullptr});
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons == ui::Buttons::YesNo ? ui::IDYES : ui::IDOK;
}

ui::FileChoice FakeToolkit::fileDialog(const ui::FileDialogRequest& request) {
  fileRequests.push_back(request);
  if (fileChoices.empty()) return {};
  ui::FileChoice choice = std::move(fileChoices.front());
  fileChoices.pop_front();
  return choice;
}

std::vector<std::string> FakeToolkit::messages() const {
  std::vector<std::string> out;
  for (const ShownMessage& m : shown) out.push_back(m.text);
  return out;
}

}  // namespace kelvane::testing
