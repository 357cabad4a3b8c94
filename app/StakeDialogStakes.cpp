// Commands of the results group: range run, added stake, export.
#include "app/StakeDialog.hpp"

namespace kelvane {

void StakeDialog::onCompute() {}
void StakeDialog::onAddStake() {}
void StakeDialog::onSaveResults() {}

}  // namespace kelvane
