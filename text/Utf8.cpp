/*
 * Converts between GBK and UTF-8 with iconv and checks UTF-8 by hand. GBK input goes through one
 * iconv run over the whole text, while UTF-8 input is walked one character at a time, each
 * multibyte piece being validated and then converted on its own. Both ways share Convert, which
 * puts a replacement in the output for a byte iconv refuses and goes on after it.
 */
#include "text/Utf8.hpp"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace kelvane {
namespace {

/// Converts with iconv; an unconvertible input byte gives `replacement` and is skipped.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement) {
  std::string out;
  iconv_t cd = ::iconv_open(to, from);
  // The empty result makes Utf8ToGbk treat the piece as unencodable, while GbkToUtf8 returns it as
  // it is.
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  out.reserve(in.size() * 3 / 2 + 4);
  char buffer[4096];
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = ::iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r == static_cast<std::size_t>(-1)) {
      // The full buffer is already appended, and src and left stand past the converted input, so
      // the loop just resumes.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
      out.append(replacement);
      ++src;
      --left;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(cd);
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD"); }

std::string Utf8ToGbk(std::string_view utf8) {
  return Utf8ToGbk(utf8, [](std::string_view) { return std::string("?"); });
}

std::string Utf8ToGbk(std::string_view utf8, std::string (*unencodable)(std::string_view)) {
  // Sequence by sequence, so that a character without a GBK code is replaced on its own.
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte alone sets the length; a stray continuation byte such as 0x80 gets 2 here and
    // fails the check below.
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    const std::string_view piece = utf8.substr(i, n);
    if (piece.size() < n || !IsValidUtf8(piece)) {
      out += '?';
      // Skipping one byte rather than n keeps what follows a broken lead: E4 41 gives '?' and then
      // 'A'.
      ++i;
      continue;
    }
    // The byte 0x01 marks a failed conversion; it cannot be real output, because ASCII input never
    // gets this far.
    const std::string gbk = Convert("GBK", "UTF-8", piece, "\x01");
    out += gbk.empty() || gbk.find('\x01') != std::string::npos ? unencodable(piece) : gbk;
    i += n;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    unsigned min;
    unsigned cp;
    if ((b & 0xE0) == 0xC0) {
      n = 2, min = 0x80, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3, min = 0x800, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4, min = 0x10000, cp = b & 0x07;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is overlong; ED A0 80 gives
    // 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace kelvane
