// The number readers on any text: a whole number is also a leading number of the same value,
// a finite one survives formatting and reading back, and integers agree with the double reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "text/NumberText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double leading = 0.0;
  const bool hasLeading = ScanLeadingDouble(text, leading);
  FUZZ_CHECK(!std::isnan(leading));
  FUZZ_CHECK(ScanDouble(text) == (hasLeading ? leading : 0.0));

  double whole = 0.0;
  if (ParseDouble(text, whole)) {
    FUZZ_CHECK(hasLeading && whole == leading);
    double finite = 0.0;
    FUZZ_CHECK(ParseFiniteDouble(text, finite) == std::isfinite(whole));
    if (std::isfinite(whole)) {
      FUZZ_CHECK(finite == whole);
      double back = 0.0;
      FUZZ_CHECK(ParseDouble(FormatGeneral(whole), back) && std::isfinite(back));
      FUZZ_CHECK(ParseDouble(FormatFixed(whole, 3), back));
    }
  } else {
    double untouched = 7.0;
    FUZZ_CHECK(!ParseFiniteDouble(text, untouched) && untouched == 7.0);
  }

  int integer = 0;
  if (ParseInt(text, integer)) {
    FUZZ_CHECK(ParseDouble(text, whole) && whole == integer);
    FUZZ_CHECK(FormatInt(integer) == FormatGeneral(integer));
  }
  return 0;
}
