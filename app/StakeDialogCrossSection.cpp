// The cross-section of the main window: NAME.kvc read with NAME.kvd, its status line and
// its dialog.
#include "app/CrossSectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

void StakeDialog::loadCrossSection() {
  crossSection =
      controlPath.empty() ? CrossSectionLoad{} : LoadCrossSectionFile(CrossSectionPathFor(controlPath));
  if (window_) window_->setText(ID_CROSS_SECTION_STATUS, CrossSectionStatusText(crossSection));
}

const CrossSection* StakeDialog::stakeCrossSection() const {
  return crossSection.state == CrossSectionLoad::Loaded ? &crossSection.table : nullptr;
}

void StakeDialog::onCrossSection() {
  CrossSectionDialog dialog(
      toolkit_, stakeCrossSection() ? crossSection.table : CrossSection{},
      controlPath.empty() ? std::filesystem::path() : CrossSectionPathFor(controlPath),
      CrossSectionDialog::CentreElevation{}, [this](const CrossSection&) { loadCrossSection(); });
  toolkit_.runModal(ui::CROSS_SECTION_DIALOG, dialog);
}

}  // namespace kelvane
