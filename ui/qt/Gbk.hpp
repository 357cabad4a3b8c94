#pragma once
// GBK conversion at the Qt boundary: the logic sees GBK bytes only.

#include <QString>

#include <string>
#include <string_view>

namespace kelvane::ui::qt {

/// GBK bytes to text; bytes that are not valid GBK show as U+FFFD.
QString FromGbk(std::string_view bytes);

/// Text to GBK bytes; a character GBK cannot encode becomes '?'.
std::string ToGbk(const QString& text);

/// True when every character of `text` has a GBK code; `bytes` gets the encoded length.
bool GbkEncodable(const QString& text, std::size_t* bytes = nullptr);

}  // namespace kelvane::ui::qt
