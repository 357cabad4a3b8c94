#pragma once
// The about box (dialog 100): no members, nothing transferred; "确定" and Esc end it.

#include "ui/Toolkit.hpp"

namespace kelvane {

class AboutDialog : public ui::DialogHandler {
 public:
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  ui::Window* window_ = nullptr;
};

}  // namespace kelvane
