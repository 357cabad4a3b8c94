/*
 * Brings the bytes of a text file to GBK, cuts decoded text into numbered data lines and cuts a
 * line into fields. Lines and fields are views into the text passed in, so the decoded string must
 * outlive them.
 */
#include "text/TextLines.hpp"

#include <algorithm>

#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string DecodeTextFile(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    std::string_view utf8 = bytes;
    if (utf8.substr(0, UTF8_BOM.size()) == UTF8_BOM) utf8.remove_prefix(UTF8_BOM.size());
    std::string converted = Utf8ToGbk(utf8);
    // Short GBK texts can be well-formed UTF-8 by chance, and then decode to characters GBK
    // lacks (Chinese in UTF-8 always has one). Such bytes are read as GBK.
    const auto marks = [](std::string_view s) { return std::count(s.begin(), s.end(), '?'); };
    // Utf8ToGbk writes a '?' for each character GBK lacks, so a higher count than in the input
    // shows a loss: one such character turns 0 marks into 1, and the raw bytes are returned
    // instead.
    if (marks(converted) == marks(utf8)) return converted;
  }
  return std::string(bytes);
}

std::vector<TextLine> DataLines(std::string_view text) {
  std::vector<TextLine> lines;
  int number = 0;
  while (!text.empty()) {
    // Counted before the skip below, so dropped lines still advance it: in "#a\n\n5" the record 5
    // has number 3.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final line end, npos + 1 would wrap to 0 and the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == '#') continue;
    lines.push_back({number, line});
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  if (line.find(',') != std::string_view::npos) {
    for (;;) {
      const std::size_t comma = line.find(',');
      fields.push_back(TrimBlanks(line.substr(0, comma)));
      // The field is stored before this exit, so "1,2," gives three fields, the last one empty.
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    return fields;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

}  // namespace kelvane
