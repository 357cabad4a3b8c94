#pragma once
// GBK and UTF-8 at the program's text boundaries without Qt (terminals, point files, XML).

#include <string>
#include <string_view>

namespace kelvane {

/// GBK bytes as UTF-8; a byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

/// UTF-8 as GBK bytes; a character GBK cannot encode, or an invalid sequence, becomes '?'.
std::string Utf8ToGbk(std::string_view utf8);
/// Utf8ToGbk with `unencodable(character)` in place of the '?' of a well-formed character GBK
/// cannot encode (an invalid sequence still becomes '?').
std::string Utf8ToGbk(std::string_view utf8, std::string (*unencodable)(std::string_view));

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace kelvane
