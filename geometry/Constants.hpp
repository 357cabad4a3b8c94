#pragma once
// Constants shared by the alignment geometry.

namespace kelvane {

inline constexpr double PI = 3.141592653589793;                ///< the double nearest to pi
inline constexpr double INFINITE_RADIUS = 4294967295.0;         ///< radius of a straight ("∞")
inline constexpr double AZIMUTH_ERROR = 4294967295.0;           ///< azimuth of identical points
inline constexpr double MINUTES_TO_HALF_TURNS = 1.0 / 10800.0;  ///< minutes of arc to units of pi
inline constexpr double DEGREES_TO_HALF_TURNS = 1.0 / 180.0;    ///< degrees to units of pi
inline constexpr double SECONDS_TO_HALF_TURNS = 1.0 / 648000.0; ///< seconds of arc to units of pi

}  // namespace kelvane
