// The profile of the main window: NAME.kvz read with NAME.kvd, its status line, and the
// header rows of results with a design elevation.
#include "app/ProfileDialog.hpp"
#include "app/StakeDialog.hpp"
#include "road/Station.hpp"
#include "ui/Resources.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

// Loads the profile that belongs to the open control data file, shows its status and supplies the
// profile view with points, chainages and cross-section. Users of the design elevation get a
// pointer that is null unless loading succeeded, so a refused profile counts as none. The view's
// data is built afresh from the lists at each call.
void StakeDialog::loadProfile() {
  profile = controlPath.empty() ? ProfileLoad{} : LoadProfileFile(ProfilePathFor(controlPath));
  showProfileStatus();
}

void StakeDialog::showProfileStatus() {
  if (window_) window_->setText(ID_PROFILE_STATUS, ProfileStatusText(profile));
}

const Profile* StakeDialog::stakeProfile() const {
  return profile.state == ProfileLoad::Loaded ? &profile.profile : nullptr;
}

void StakeDialog::onProfile() {
  ProfileDialog dialog(toolkit_, profile.pvis,
                       controlPath.empty() ? std::filesystem::path() : ProfilePathFor(controlPath));
  dialog.setEquations(&equations);
  toolkit_.runModal(ui::PROFILE_DIALOG, dialog);
  // The file is read again however the dialog was closed. Without a control path loadProfile would
  // only reset the member to an empty load.
  if (!controlPath.empty()) loadProfile();
}

void StakeDialog::onProfileView() { toolkit_.showProfileView(profileViewData()); }

ProfileViewData StakeDialog::profileViewData() const {
  ProfileViewData data;
  data.fileName = fileName;
  if (profile.state == ProfileLoad::Loaded) data.pvis = profile.profile.pvis();
  data.status = ProfileStatusText(profile);
  if (const CrossSection* section = stakeCrossSection()) data.crossSection = *section;
  // With no window, or just the header row, the chainage list stays empty.
  const int rows = window_ ? window_->rowCount(ID_RESULT_LIST) : 0;
  data.stakeChainages.reserve(static_cast<std::size_t>(rows > 1 ? rows - 1 : 0));
  std::string why;
  for (int row = 1; row < rows; ++row) {
    const std::string_view line = window_->rowView(ID_RESULT_LIST, row);
    double chainage = 0;
    // A row labelled with its station gives the stake's length through the equations.
    const bool read = LooksLikeStation(line)
                          ? equations.parseLength(line.substr(0, line.find(' ')), chainage, why)
                          : ScanLeadingDouble(line, chainage);
    // Unreadable rows are left out, so an index in this list need not match a row number.
    if (read) data.stakeChainages.push_back(chainage);
  }
  if (!equations.empty()) data.equations = equations;
  return data;
}

void StakeDialog::refreshProfileView() {
  // A hidden view costs no pass over the rows; onProfileView collects them when it opens.
  if (toolkit_.profileViewShown()) toolkit_.updateProfileView(profileViewData());
}

}  // namespace kelvane
