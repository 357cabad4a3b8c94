/*
 * Takes the centre-line elevation from the profile first, so a chainage it rejects fails before
 * the cross-section is asked, and offset 0 skips the cross-fall.
 */
#include "road/DesignSurface.hpp"

namespace kelvane {

bool DesignSurface::at(double chainage, double offset, DesignElevation& design) const {
  double centre = 0;
  if (!hasProfile() || !profile_->elevationAt(chainage, centre, &hint_)) return false;
  if (crossSection_ && offset != 0) {
    design.elevation = crossSection_->elevationAt(chainage, offset, centre);
    design.atOffset = true;
  } else {
    design.elevation = centre;
    design.atOffset = crossSection_ != nullptr;
  }
  return true;
}

}  // namespace kelvane
