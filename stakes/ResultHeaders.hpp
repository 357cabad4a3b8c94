#pragma once
// Header rows of the result list; their columns are those of the result lines.

namespace kelvane {

/// Coordinate mode: chainage 12, X 14, Y 12, azimuth 10, description 10 (58 bytes).
extern const char* const COORDINATE_HEADER;
/// Setting-out mode: chainage 12, angle 12, distance 10, station 10, orientation 10 (54 bytes).
extern const char* const SETTING_OUT_HEADER;

/// The result kind chosen by the radio buttons.
enum ResultMode : int { Coordinates = 0, SettingOut = 1 };

}  // namespace kelvane
