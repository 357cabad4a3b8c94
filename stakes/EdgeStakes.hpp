#pragma once
// The edge stakes (边桩) and the design elevation of a stake with an offset: with a profile and
// a cross-section the centre line's elevation is carried to the stake by the cross-fall of its
// side, and a command may give the left edge, the centre and the right edge at each chainage.

#include <cmath>
#include <cstddef>
#include <string_view>

namespace kelvane {

class CrossSection;
class Profile;

/// Lines of one chainage with the edge stakes: left edge, centre, right edge.
inline constexpr int EDGE_STAKE_LINES = 3;

/// 说明 of the edge stakes' coordinate lines (GBK).
extern const char* const LEFT_EDGE_TEXT;   ///< "左边桩"
extern const char* const RIGHT_EDGE_TEXT;  ///< "右边桩"

/// Writes the design elevation column of a stake at `offset` (negative left) as
/// WriteElevationColumn does, the centre's elevation carried by the cross-fall of that side:
/// H = H_centre + |offset| × slope / 100. Outside the profile 10 spaces. Returns the end.
char* WriteOffsetElevationColumn(char* out, const Profile& profile, const CrossSection& section,
                                 double chainage, double offset, std::size_t* profileHint,
                                 std::size_t* sectionHint);

/// The design elevations of the three stakes of one chainage, computed once for them; NaN
/// outside the profile.
struct EdgeElevations {
  double left = NAN, centre = NAN, right = NAN;
};

/// The elevations at the edges `leftWidth` and `rightWidth` from the centre with the
/// cross-falls `v`, as WriteOffsetElevationColumn computes each of them.
EdgeElevations EdgeElevationsAt(const Profile& profile, double chainage,
                                const struct CrossSectionValues& v, std::size_t* profileHint);

/// The side of a coordinate result row by its 说明: -1 for 左边桩, +1 for 右边桩, 0 otherwise.
int EdgeSideOfRow(std::string_view row);

}  // namespace kelvane
