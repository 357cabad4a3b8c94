// Commands of the control data group: open/create, save, add/modify, selection, delete.
#include "app/StakeDialog.hpp"

namespace kelvane {

void StakeDialog::onOpenCreate() {}
void StakeDialog::onSaveControl() {}
void StakeDialog::onAddModify() {}
void StakeDialog::onControlSelChange() {}
void StakeDialog::onDeleteRecord() {}

}  // namespace kelvane
