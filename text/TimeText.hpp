#pragma once
// Local time texts in the C locale: "%b" is always the English month abbreviation.

#include <ctime>
#include <string>

namespace kelvane {

/// The local time of `when` formatted with strftime directives in the C locale.
std::string FormatLocalTime(std::time_t when, const char* format);

}  // namespace kelvane
