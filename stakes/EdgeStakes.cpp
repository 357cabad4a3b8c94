/*
 * Carries the centre line's design elevation out to offset stakes and recognises edge stake rows
 * by their description. The profile is asked first, and the cross-section values are applied only
 * where it has an elevation. Left offsets are negative throughout, so EdgeElevationsAt passes the
 * left width negated.
 */
#include "stakes/EdgeStakes.hpp"

#include "road/CrossSection.hpp"
#include "road/Profile.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/StakeLine.hpp"
#include "text/PadRight.hpp"

namespace kelvane {

const char* const LEFT_EDGE_TEXT = "左边桩";
const char* const RIGHT_EDGE_TEXT = "右边桩";

char* WriteOffsetElevationColumn(char* out, const Profile& profile, const CrossSection& section,
                                 double chainage, double offset, std::size_t* profileHint,
                                 std::size_t* sectionHint) {
  double z = 0;
  const bool known = profile.elevationAt(chainage, z, profileHint);
  // The cross-section is looked up only for a known elevation; otherwise the 0.0 is a filler that
  // is not written.
  return WriteElevationValue(
      out, known, known ? ElevationAtOffset(section.at(chainage, sectionHint), offset, z) : 0.0);
}

EdgeElevations EdgeElevationsAt(const Profile& profile, double chainage,
                                const CrossSectionValues& v, std::size_t* profileHint) {
  EdgeElevations e;
  double z = 0;
  if (!profile.elevationAt(chainage, z, profileHint)) return e;
  e.centre = z;
  // An edge at width 0 is the centre itself, as a stake without an offset.
  e.left = v.leftWidth != 0 ? ElevationAtOffset(v, -v.leftWidth, e.centre) : e.centre;
  e.right = v.rightWidth != 0 ? ElevationAtOffset(v, v.rightWidth, e.centre) : e.centre;
  return e;
}

int EdgeSideOfRow(std::string_view row) {
  constexpr std::size_t at = STAKE_CHAINAGE_WIDTH + STAKE_X_WIDTH + STAKE_Y_WIDTH + AZIMUTH_WIDTH;
  if (row.size() <= at) return 0;
  // The cut at DESCRIPTION_WIDTH keeps later columns, such as an elevation, out of the comparison,
  // and trimming removes the padding.
  const std::string_view description = TrimRight(row.substr(at, DESCRIPTION_WIDTH));
  if (description == LEFT_EDGE_TEXT) return -1;
  if (description == RIGHT_EDGE_TEXT) return +1;
  return 0;
}

}  // namespace kelvane
