#pragma once
// The design elevation column of the result lines: with a profile, 10 more bytes after the
// last column of a coordinate or setting-out line ("%.3lf", empty outside the profile), and
// its title after the header row. Without a profile nothing changes.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

class Profile;

inline constexpr std::size_t ELEVATION_WIDTH = 10;  ///< bytes of the column
/// Title of the column (GBK), 10 bytes with its padding.
extern const char* const ELEVATION_TITLE;         ///< "设计高程": centre-line stakes
extern const char* const CENTRE_ELEVATION_TITLE;  ///< "中桩高程": stakes with an offset

/// `header` with the column's title after it: 中桩高程 when the stakes have an offset (the
/// column then holds the centre line's elevation), 设计高程 otherwise.
std::string HeaderWithElevation(std::string_view header, bool offset);

/// True when `row` (a header row) ends in one of the column's titles.
bool HasElevationTitle(std::string_view header);

/// The column's title at the end of `header` (10 bytes), or empty when it has none.
std::string_view ElevationTitleOf(std::string_view header);

/// Writes `metres` as "%.3lf" writes it (room for FIXED_TEXT_MAX bytes); returns the end.
/// Faster than WriteFixed for the elevations of a road.
char* WriteMillimetres(char* out, double metres);

/// Writes the column at `out` (room for FIXED_TEXT_MAX bytes): the design elevation at
/// `chainage` with "%.3lf" padded to 10 bytes, or 10 spaces outside the profile. `hint` is
/// Profile::at's. Returns the end.
char* WriteElevationColumn(char* out, const Profile& profile, double chainage, std::size_t* hint);

/// The elevation column of a known elevation: `known` false writes 10 spaces.
char* WriteElevationValue(char* out, bool known, double elevation);

/// The elevation of a coordinate result row: the last field of the row when it begins at or
/// after the row's regular width and is a "%.3lf" text. False when the row has none.
bool ReadRowElevation(std::string_view row, double& elevation);

}  // namespace kelvane
