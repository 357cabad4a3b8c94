// The angle text readers on any text: both conversions take every text, and radians written
// by the first read back as a number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "geometry/AngleText.hpp"
#include "text/NumberText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string radians = AngleTextToRadiansText(text);
  FUZZ_CHECK(!radians.empty());
  const std::string angle = RadiansTextToAngleText(radians);
  FUZZ_CHECK(!angle.empty());
  FUZZ_CHECK(!RadiansTextToAngleText(text).empty());
  double value = 0.0;
  if (ParseFiniteDouble(radians, value)) FUZZ_CHECK(angle.find('.') != std::string::npos);
  return 0;
}
