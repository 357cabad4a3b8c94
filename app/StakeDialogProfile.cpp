// The profile of the main window: NAME.kvz read with NAME.kvd, its status line, and the
// header rows of results with a design elevation.
#include "app/ProfileDialog.hpp"
#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultHeaders.hpp"

namespace kelvane {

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
  toolkit_.runModal(ui::PROFILE_DIALOG, dialog);
  if (!controlPath.empty()) loadProfile();
}

void StakeDialog::onProfileView() {}

}  // namespace kelvane
