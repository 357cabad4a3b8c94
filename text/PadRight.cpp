/*
 * Pads, trims and slices fixed-width byte fields; padding returns a new string, while trimming and
 * slicing return views that last only as long as the caller's text.
 */
#include "text/PadRight.hpp"

namespace kelvane {

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view FieldAt(std::string_view text, std::size_t offset, std::size_t width) {
  // An offset past the end would make substr throw, so a short line ends here.
  if (offset >= text.size()) return {};
  return text.substr(offset, width);
}

}  // namespace kelvane
