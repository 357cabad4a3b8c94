/*
 * Ends a dialog that returns no data; onInitDialog must run first, because the other handlers use
 * the window it stores.
 */
#include "app/AboutDialog.hpp"

namespace kelvane {

bool AboutDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  return true;
}

void AboutDialog::onCommand(int id) {
  if (id == ui::IDOK || id == ui::IDCANCEL) window_->endDialog(id);
}

void AboutDialog::onCancel() { window_->endDialog(ui::IDCANCEL); }

void AboutDialog::onClose() { window_->endDialog(ui::IDCANCEL); }

}  // namespace kelvane
