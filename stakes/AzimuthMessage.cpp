/*
 * Latches shown_ before opening the modal box, so an alarm raised meanwhile stays silent.
 */
#include "stakes/AzimuthMessage.hpp"

#include "ui/Resources.hpp"

namespace kelvane {

void AzimuthMessage::identicalPoints() {
  if (shown_) return;
  shown_ = true;
  toolkit_.messageBox("计算方位角时出错!", ui::MESSAGE_CAPTION, ui::Buttons::Ok, nullptr);
}

}  // namespace kelvane
