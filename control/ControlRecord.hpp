#pragma once
// One change point of the alignment as a 58-byte fixed-width GBK text: chainage 12 bytes,
// line type 10, radius 12, X 12, Y 12, each field its text padded with spaces.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

inline constexpr std::size_t CHAINAGE_WIDTH = 12;   ///< bytes of the chainage field
inline constexpr std::size_t LINE_TYPE_WIDTH = 10;  ///< bytes of the line type field
inline constexpr std::size_t RADIUS_WIDTH = 12;     ///< bytes of the radius field
inline constexpr std::size_t X_WIDTH = 12;          ///< bytes of the X (northing) field
inline constexpr std::size_t Y_WIDTH = 12;          ///< bytes of the Y (easting) field
inline constexpr std::size_t CONTROL_RECORD_SIZE = 58;  ///< bytes of a record

class ControlRecord {
 public:
  /// The five field texts of a record, trailing spaces removed.
  struct Fields {
    std::string chainage;
    std::string lineType;
    std::string radius;
    std::string x;
    std::string y;
  };

  /// Pads each text to its field width (never cutting) and concatenates them.
  static std::string compose(std::string_view chainage, std::string_view lineType,
                             std::string_view radius, std::string_view x, std::string_view y);
  /// Cuts a record at the fixed offsets; a short record gives empty texts for what is missing.
  static Fields split(std::string_view record);
  /// The first 12 bytes, untrimmed: two records with equal keys are the same change point.
  static std::string_view chainageKey(std::string_view record);
};

/// Row 0 of the control list: the five column heads over the record fields (58 bytes).
extern const char* const CONTROL_HEADER;

}  // namespace kelvane
