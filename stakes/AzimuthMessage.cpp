#include "stakes/AzimuthMessage.hpp"

namespace kelvane {

void AzimuthMessage::identicalPoints() {
  if (shown_) return;
  shown_ = true;
  toolkit_.messageBox("计算方位角时出错!", "温馨提示!", ui::Buttons::Ok, nullptr);
}

}  // namespace kelvane
