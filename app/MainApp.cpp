#include "app/MainApp.hpp"

#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

int MainApp::run(ui::Toolkit& toolkit) {
  StakeDialog dialog(toolkit);
  toolkit.runModal(ui::MAIN_DIALOG, dialog);  // the value it ends with is not examined
  return 0;
}

}  // namespace kelvane
