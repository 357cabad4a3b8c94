#include "app/MainApp.hpp"

#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

int MainApp::run(ui::Toolkit& toolkit, const ui::FileChoice& start) {
  StakeDialog dialog(toolkit);
  if (!start.path.empty()) dialog.openAtStart(start);
  toolkit.runModal(ui::MAIN_DIALOG, dialog);  // the value it ends with is not examined
  return 0;
}

}  // namespace kelvane
