#include "app/StationDialog.hpp"

#include "ui/Resources.hpp"

namespace kelvane {

StationDialog::StationDialog(ui::Toolkit& toolkit) : toolkit_(toolkit) {
  using namespace ui;
  // The orientation point comes first: a bad number there stops before the station is read.
  bindings_ = {
      BindText(ID_ORIENTATION_NAME, orientationName, POINT_NAME_MAX_BYTES),
      BindNumber(ID_ORIENTATION_X, orientationX),
      BindNumber(ID_ORIENTATION_Y, orientationY),
      BindText(ID_STATION_NAME, stationName, POINT_NAME_MAX_BYTES),
      BindNumber(ID_STATION_X, stationX),
      BindNumber(ID_STATION_Y, stationY),
  };
}

bool StationDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  ui::Exchange(toolkit_, window, bindings_, ui::Direction::ToWindow);
  return true;
}

void StationDialog::onCommand(int id) {
  if (id == ID_STATION_OK)
    onConfirm();
  else if (id == ID_STATION_QUIT)
    window_->endDialog(ui::IDCANCEL);
}

void StationDialog::onCancel() {
  window_->endDialog(ui::IDCANCEL);
}

void StationDialog::onClose() {
  window_->endDialog(ui::IDCANCEL);
}

void StationDialog::onConfirm() {
  // The toolkit has reported a field without a number; the dialog stays for correction.
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers)) return;
  const bool distinct =
      stationName != orientationName && (stationX != orientationX || stationY != orientationY);
  if (distinct) {
    window_->endDialog(ui::IDOK);
    return;
  }
  toolkit_.messageBox("设站点与定向点不可相同!", ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
}

}  // namespace kelvane
