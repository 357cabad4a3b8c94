#pragma once
// One stake as one line of the result list: the two control records that bound its element
// are read, the stake is placed on the element, and the line is laid out in fixed columns.

#include <cstddef>
#include <string>
#include <string_view>

#include "geometry/PlanePoint.hpp"

namespace kelvane {

// Columns of the coordinate line (58 bytes when nothing overflows).
inline constexpr std::size_t STAKE_CHAINAGE_WIDTH = 12;              ///< stake chainage, "%.3lf"
inline constexpr std::size_t STAKE_X_WIDTH = 14;                     ///< X (northing), "%.3lf"
inline constexpr std::size_t STAKE_Y_WIDTH = 12;                     ///< Y (easting), "%.3lf"
inline constexpr std::size_t AZIMUTH_WIDTH = 10;                     ///< azimuth D.MMSS, "%.4lf"
inline constexpr std::size_t DESCRIPTION_WIDTH = 10;                 ///< element description
inline constexpr std::size_t STAKE_X_OFFSET = STAKE_CHAINAGE_WIDTH;  ///< byte 12
inline constexpr std::size_t STAKE_Y_OFFSET = STAKE_X_OFFSET + STAKE_X_WIDTH;  ///< byte 26
inline constexpr std::size_t COORDINATE_LINE_SIZE = 58;  ///< bytes of a coordinate line

// Columns of the setting-out line (54 bytes when nothing overflows).
inline constexpr std::size_t ANGLE_WIDTH = 12;            ///< horizontal angle D.MMSSs
inline constexpr std::size_t DISTANCE_WIDTH = 10;         ///< horizontal distance, "%.3lf"
inline constexpr std::size_t POINT_NAME_WIDTH = 10;       ///< station and orientation names
inline constexpr std::size_t SETTING_OUT_LINE_SIZE = 54;  ///< bytes of a setting-out line

/// True for a whole "%.3lf" text, as the line writes its lengths: an optional minus, digits, a
/// point and three digits.
bool IsLengthText(std::string_view text);

/// What the line type field of a first record means for the computation.
struct LineTypeReading {
  int code;                      ///< LineType; Straight for a text that is none of the three
  std::string_view description;  ///< "直线段", "圆曲段", "缓曲段", or empty
};

/// Reads a trimmed line type field by exact byte comparison. Any other text ("终点", one with
/// a leading space) is computed as a straight along its chord with an empty description.
LineTypeReading ReadLineType(std::string_view lineType);

/// A first record's radius: a magnitude in metres and the direction of turn.
struct RadiusReading {
  double radius;  ///< metres, >= 0; INFINITE_RADIUS for "∞" and "-∞"
  int turnSign;   ///< +1 right, -1 left ("-∞" or a negative number)
};

/// Reads a trimmed radius field of the first record. A text that does not begin with a
/// number reads as 0, turning right.
RadiusReading ReadTurningRadius(std::string_view radius);

/// Reads a trimmed radius field of the second record: its magnitude only, metres.
double ReadRadiusMagnitude(std::string_view radius);

/// True when the fields of a control record are numbers the computation can read: chainage,
/// X and Y each one whole finite number, the radius that or "∞" / "-∞" (the alignment check's
/// number rule). A stake on an element with another record is not computed.
bool RecordNumbersReadable(std::string_view chainage, std::string_view radius,
                           std::string_view x, std::string_view y);

/// The azimuth column's text for an azimuth in radians: "%lf", then angle text, reduced once
/// by 360 degrees when its magnitude is 360 or more, then "%.4lf"; where that rounding shows 60
/// seconds the minute is carried (CarrySixtySeconds). Not padded.
std::string AzimuthColumnText(double azimuth);

/// The result line for the stake at `chainage` (metres) on the element that begins at
/// `firstRecord` and ends at `secondRecord` (control record texts), offset by `offset` metres
/// (negative to the left) in the direction of the forward azimuth plus `deflection` radians.
/// With `mode` SettingOut the line is the setting-out line seen from `station` oriented on
/// `orientation`, with the two names; with any other mode it is the coordinate line and the
/// station inputs are not read. No line end. `alarm` hears of azimuths between identical
/// points; the line is still built from the error value.
std::string ComputeStakeLine(double chainage, std::string_view firstRecord,
                             std::string_view secondRecord, double offset, double deflection,
                             int mode, PlanePoint station, PlanePoint orientation,
                             std::string_view stationName, std::string_view orientationName,
                             AzimuthAlarm* alarm = nullptr);

}  // namespace kelvane
