/*
 * Fills a list from the names and returns the confirmed row in `chosen`; rows keep the order of
 * names_, so a row number is also the index.
 */
#include "app/AlignmentDialog.hpp"

namespace kelvane {

bool AlignmentDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  for (const std::string& name : names_) window.insertRow(ID_ALIGNMENT_LIST, -1, name);
  if (!names_.empty()) window.selectRow(ID_ALIGNMENT_LIST, 0);
  return true;
}

void AlignmentDialog::onCommand(int id) {
  if (id == ID_ALIGNMENT_OK) {
    const int row = window_->selectedRow(ID_ALIGNMENT_LIST);
    // With no names every row is out of range, so the dialog stays open.
    if (row < 0 || row >= static_cast<int>(names_.size())) return;
    chosen = row;
    window_->endDialog(ui::IDOK);
  } else if (id == ID_ALIGNMENT_CANCEL) {
    window_->endDialog(ui::IDCANCEL);
  }
}

void AlignmentDialog::onCancel() {
  window_->endDialog(ui::IDCANCEL);
}

void AlignmentDialog::onClose() {
  window_->endDialog(ui::IDCANCEL);
}

}  // namespace kelvane
