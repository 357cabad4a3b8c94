#pragma once
// Fixed-width text helpers. Widths count bytes: a GBK double-byte character takes two.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

/// Appends single spaces until `text` is `width` bytes long. A text of `width` bytes or more
/// is returned unchanged, never cut.
std::string PadRight(std::string_view text, std::size_t width);

/// Removes the trailing spaces (byte 0x20 only) of `text`.
std::string_view TrimRight(std::string_view text);

/// The bytes of `text` from `offset`, at most `width` of them; empty when `text` ends before.
std::string_view FieldAt(std::string_view text, std::size_t offset, std::size_t width);

}  // namespace kelvane
