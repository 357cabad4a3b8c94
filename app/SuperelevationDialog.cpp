/*
 * Fills three fields from the normal section and, on OK, parses them into a local copy that
 * replaces it only when all are valid. A refused field gets a message and the focus, and the
 * dialog stays open; the other ways out leave the section untouched.
 */
#include "app/SuperelevationDialog.hpp"

#include <cmath>

#include "road/CrossSection.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

bool SuperelevationDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  window.setText(ID_SE_CROWN, FormatGeneral(normal.crown));
  window.setText(ID_SE_LEFT_WIDTH, FormatGeneral(normal.leftWidth));
  window.setText(ID_SE_RIGHT_WIDTH, FormatGeneral(normal.rightWidth));
  return true;
}

void SuperelevationDialog::onCommand(int id) {
  if (id == ID_SE_CANCEL) return window_->endDialog(ui::IDCANCEL);
  if (id != ID_SE_OK) return;
  // Checked apart from the member, so a bad width after a good crown changes nothing.
  NormalSection read;
  const auto refuse = [this](int field, const char* text) {
    toolkit_.messageBox(text, ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
    window_->focusAndSelect(field);
  };
  // The limits themselves pass; the negated comparison would also refuse a NaN.
  if (!ParseFiniteDouble(window_->text(ID_SE_CROWN), read.crown) ||
      !(std::fabs(read.crown) <= MAX_CROSS_FALL))
    return refuse(ID_SE_CROWN, "横坡必须是-20%到+20%之间的数字!");
  for (const auto& [field, value] : {std::pair{ID_SE_LEFT_WIDTH, &read.leftWidth},
                                     std::pair{ID_SE_RIGHT_WIDTH, &read.rightWidth}})
    if (!ParseFiniteDouble(window_->text(field), *value) || *value < 0)
      return refuse(field, "幅宽必须是不小于0的数字!");
  normal = read;
  window_->endDialog(ui::IDOK);
}

void SuperelevationDialog::onCancel() {
  window_->endDialog(ui::IDCANCEL);
}
void SuperelevationDialog::onClose() {
  window_->endDialog(ui::IDCANCEL);
}

}  // namespace kelvane
