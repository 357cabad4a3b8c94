#pragma once
// Line-based text files of the road data (points, profiles, cross-sections, intersection
// points, station equations): UTF-8 or GBK bytes, one record a line, fields separated by
// commas, or by runs of tabs and blanks in a line without a comma.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// The bytes as GBK: UTF-8 (a leading byte-order mark dropped) when they are well-formed
/// UTF-8 as a whole and every character has a GBK form, GBK (unchanged) otherwise.
std::string DecodeTextFile(std::string_view bytes);

struct TextLine {
  int number = 0;         ///< 1-based line number in the file
  std::string_view text;  ///< without the line end and the blanks around it
};

/// The lines of decoded text that carry data: lines end in LF or CR LF (a last line without
/// an end counts); blank lines and lines starting with "#" are left out.
std::vector<TextLine> DataLines(std::string_view text);

/// The fields of a line: split at commas when it holds one, otherwise at runs of tabs and
/// blanks; blanks around a field are dropped (so "a, ,b" has an empty middle field).
std::vector<std::string_view> SplitFields(std::string_view line);

/// The line without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

}  // namespace kelvane
