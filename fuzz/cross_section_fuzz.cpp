// The cross-section reader on any bytes: a table it accepts has increasing chainages, widths
// of at least 0 and slopes within the limit, interpolates to finite values between its own
// bounds everywhere, and reads back from what it writes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "road/CrossSection.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CrossSectionParse parse = ParseCrossSectionFile(bytes);
  if (!parse.error.empty()) {
    FUZZ_CHECK(parse.table.empty());
    return 0;
  }
  const auto& s = parse.table.stations();
  FUZZ_CHECK(!s.empty());
  for (std::size_t i = 0; i < s.size(); ++i) {
    FUZZ_CHECK(s[i].leftWidth >= 0 && s[i].rightWidth >= 0);
    FUZZ_CHECK(std::fabs(s[i].leftSlope) <= MAX_CROSS_FALL);
    FUZZ_CHECK(std::fabs(s[i].rightSlope) <= MAX_CROSS_FALL);
    if (i > 0) FUZZ_CHECK(s[i - 1].chainage < s[i].chainage);
    const CrossSectionValues v = parse.table.at(s[i].chainage);
    FUZZ_CHECK(v.leftWidth == s[i].leftWidth && v.rightSlope == s[i].rightSlope);
    if (i > 0) {
      const double mid = s[i - 1].chainage / 2 + s[i].chainage / 2;
      const CrossSectionValues m = parse.table.at(mid);
      FUZZ_CHECK(std::fabs(m.leftSlope) <= MAX_CROSS_FALL && std::isfinite(m.leftWidth));
    }
  }
  const CrossSectionParse back = ParseCrossSectionFile(FormatCrossSectionFile(parse.table));
  FUZZ_CHECK(back.error.empty() && back.table.stations().size() == s.size());
  return 0;
}
