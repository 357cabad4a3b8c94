#pragma once
// The road's design surface: the profile's centre-line elevation, carried to a lateral
// offset by the cross-fall of that side where a cross-section table is known.

#include <cstddef>

#include "road/CrossSection.hpp"
#include "road/Profile.hpp"

namespace kelvane {

struct DesignElevation {
  double elevation = 0;     ///< metres
  bool atOffset = false;    ///< carried to the offset by the cross-fall; else the centre's
};

class DesignSurface {
 public:
  /// Either may be null: without a profile there is no elevation anywhere.
  DesignSurface(const Profile* profile, const CrossSection* crossSection)
      : profile_(profile), crossSection_(crossSection && !crossSection->empty() ? crossSection : nullptr) {}

  bool hasProfile() const { return profile_ && !profile_->empty(); }
  bool hasCrossSection() const { return crossSection_ != nullptr; }

  /// The design elevation at `chainage` and lateral `offset` (negative left): the centre's
  /// elevation plus |offset| × that side's cross-fall / 100 with a cross-section, the centre's
  /// alone without one (atOffset false). False outside the profile and without one.
  bool at(double chainage, double offset, DesignElevation& design) const;

 private:
  const Profile* profile_;
  const CrossSection* crossSection_;
  mutable std::size_t hint_ = 0;  ///< the profile's last grade line, for rising chainages
};

}  // namespace kelvane
