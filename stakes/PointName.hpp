#pragma once
// The names of the station and orientation points of the setting-out lines.

namespace kelvane {

/// Longest point name in GBK bytes (five Chinese characters).
inline constexpr int POINT_NAME_MAX_BYTES = 10;

}  // namespace kelvane
