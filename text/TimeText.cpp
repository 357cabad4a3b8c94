/*
 * Formats a local time through one C locale kept after the first call; a text that does not fit
 * the 256-byte buffer comes back empty.
 */
#include "text/TimeText.hpp"

#include <locale.h>

namespace kelvane {

std::string FormatLocalTime(std::time_t when, const char* format) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  std::tm local{};
  localtime_r(&when, &local);
  char buffer[256];
  const std::size_t n = strftime_l(buffer, sizeof buffer, format, &local, c);
  return std::string(buffer, n);
}

}  // namespace kelvane
