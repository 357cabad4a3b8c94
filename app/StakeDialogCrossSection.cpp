// The cross-section of the main window: NAME.kvc read with NAME.kvd, its status line and
// its dialog.
#include "app/CrossSectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "app/SuperelevationDialog.hpp"
#include "road/Profile.hpp"
#include "stakes/StakeEngine.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

// Keeps the cross-section that belongs to the open control data file and lends it out as a pointer
// that is null unless the last load succeeded. Loading replaces the stored section first, then
// brings the status text and the edge stake menu into line with it. The stake commands take their
// section and edge option from here; the flag they get back is true when an offset is set without
// a section, so the elevation column holds the centre line's value.
bool StakeDialog::useCrossSection(StakeOptions& options, bool offset) const {
  options.crossSection = stakeCrossSection();
  options.edges = options.crossSection && window_->isChecked(ui::MENU_EDGE_STAKES);
  return offset && !options.crossSection;
}

void StakeDialog::onEdgeStakes() {
  const bool on = window_->isChecked(ui::MENU_EDGE_STAKES);
  if (on && !stakeCrossSection()) {
    window_->setChecked(ui::MENU_EDGE_STAKES, false);
    message("没有可用的横断面，请先在 工具 → 横断面 中建立并保存!");
    return;
  }
  // The edges lie at the widths of the cross-section: the offset field applies to no stake.
  window_->setEnabled(ID_OFFSET, !on);
}

void StakeDialog::loadCrossSection() {
  crossSection = controlPath.empty() ? CrossSectionLoad{}
                                     : LoadCrossSectionFile(CrossSectionPathFor(controlPath));
  if (!window_) return;
  window_->setText(ID_CROSS_SECTION_STATUS, CrossSectionStatusText(crossSection));
  // onEdgeStakes disabled the offset field when the item was ticked, so losing the section has to
  // undo both together.
  if (!stakeCrossSection() && window_->isChecked(ui::MENU_EDGE_STAKES)) {
    window_->setChecked(ui::MENU_EDGE_STAKES, false);
    window_->setEnabled(ID_OFFSET, true);
  }
}

const CrossSection* StakeDialog::stakeCrossSection() const {
  // The pointer aims into the member, so a later load changes what a kept pointer shows.
  return crossSection.state == CrossSectionLoad::Loaded ? &crossSection.table : nullptr;
}

void StakeDialog::onCrossSection() {
  // The dialog gets a copy of the table. Its callback ignores the section passed to it and reads
  // the file again, so the member and the status text follow what is on disk.
  CrossSectionDialog dialog(
      toolkit_, stakeCrossSection() ? crossSection.table : CrossSection{},
      controlPath.empty() ? std::filesystem::path() : CrossSectionPathFor(controlPath),
      [this](double chainage, double& elevation) {
        const Profile* p = stakeProfile();
        return p && p->elevationAt(chainage, elevation);
      },
      [this](const CrossSection&) { loadCrossSection(); });
  toolkit_.runModal(ui::CROSS_SECTION_DIALOG, dialog);
}

CrossSection StakeDialog::importedCrossSection(const LandXmlDocument& document,
                                               const LandXmlAlignment& alignment,
                                               const std::vector<std::string>& records) {
  // An empty table, here or on Cancel, makes the import write no cross-section file.
  if (alignment.superelevations.empty()) return {};
  NormalSection normal;
  if (const CrossSection* loaded = stakeCrossSection()) {
    const CrossSectionStation& first = loaded->stations().front();
    // Only a negative left slope serves as the crown: -0.02 is taken over, 0.03 leaves the
    // default. The widths are taken either way.
    normal = {first.leftSlope < 0 ? first.leftSlope : normal.crown, first.leftWidth,
              first.rightWidth};
  }
  SuperelevationDialog ask(toolkit_, normal);
  if (toolkit_.runModal(ui::SUPERELEVATION_DIALOG, ask) != ui::IDOK) return {};
  SuperelevationImport imported =
      ImportLandXmlSuperelevation(document, alignment, records, ask.normal);
  std::string text;
  for (const std::string& w : imported.warnings) text += (text.empty() ? "" : "\n") + w;
  // An error takes the place of the joined warnings, so one message at most appears.
  if (!imported.error.empty()) text = imported.error;
  if (!text.empty()) message(text.c_str());
  return std::move(imported.table);
}

}  // namespace kelvane
