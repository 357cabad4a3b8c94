/*
 * Joins five texts into a fixed-width record and cuts one apart again. Both directions take the
 * fields in the same order and from the same widths, so these must change together.
 */
#include "control/ControlRecord.hpp"

#include "text/PadRight.hpp"

namespace kelvane {

const char* const CONTROL_HEADER = "里  程      线型      半径        X 坐 标     Y 坐 标     ";

namespace {
// Each offset adds the width before it: 12, 22, 34 and 46, with the record ending at 58.
constexpr std::size_t LINE_TYPE_OFFSET = CHAINAGE_WIDTH;
constexpr std::size_t RADIUS_OFFSET = LINE_TYPE_OFFSET + LINE_TYPE_WIDTH;
constexpr std::size_t X_OFFSET = RADIUS_OFFSET + RADIUS_WIDTH;
constexpr std::size_t Y_OFFSET = X_OFFSET + X_WIDTH;

std::string Field(std::string_view record, std::size_t offset, std::size_t width) {
  return std::string(TrimRight(FieldAt(record, offset, width)));
}
}  // namespace

// A text wider than its field pushes the later fields to the right, and split then cuts them in
// the wrong places.
std::string ControlRecord::compose(std::string_view chainage, std::string_view lineType,
                                   std::string_view radius, std::string_view x,
                                   std::string_view y) {
  return PadRight(chainage, CHAINAGE_WIDTH) + PadRight(lineType, LINE_TYPE_WIDTH) +
         PadRight(radius, RADIUS_WIDTH) + PadRight(x, X_WIDTH) + PadRight(y, Y_WIDTH);
}

ControlRecord::Fields ControlRecord::split(std::string_view record) {
  return {Field(record, 0, CHAINAGE_WIDTH), Field(record, LINE_TYPE_OFFSET, LINE_TYPE_WIDTH),
          Field(record, RADIUS_OFFSET, RADIUS_WIDTH), Field(record, X_OFFSET, X_WIDTH),
          Field(record, Y_OFFSET, Y_WIDTH)};
}

// The key is a view into `record` and must not outlive its bytes.
std::string_view ControlRecord::chainageKey(std::string_view record) {
  return record.substr(0, CHAINAGE_WIDTH);
}

}  // namespace kelvane
