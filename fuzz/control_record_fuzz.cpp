// The record split on any text: fields fit their widths without trailing spaces, and a record
// composed from them splits into the same fields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"

namespace {

bool Fits(const std::string& field, std::size_t width) {
  return field.size() <= width && (field.empty() || field.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ControlRecord::Fields f = ControlRecord::split(text);
  FUZZ_CHECK(Fits(f.chainage, CHAINAGE_WIDTH));
  FUZZ_CHECK(Fits(f.lineType, LINE_TYPE_WIDTH));
  FUZZ_CHECK(Fits(f.radius, RADIUS_WIDTH));
  FUZZ_CHECK(Fits(f.x, X_WIDTH));
  FUZZ_CHECK(Fits(f.y, Y_WIDTH));
  FUZZ_CHECK(ControlRecord::chainageKey(text) == text.substr(0, CHAINAGE_WIDTH));

  const std::string record = ControlRecord::compose(f.chainage, f.lineType, f.radius, f.x, f.y);
  FUZZ_CHECK(record.size() == CONTROL_RECORD_SIZE);
  const ControlRecord::Fields g = ControlRecord::split(record);
  FUZZ_CHECK(g.chainage == f.chainage && g.lineType == f.lineType && g.radius == f.radius &&
             g.x == f.x && g.y == f.y);
  return 0;
}
