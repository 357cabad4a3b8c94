/*
 * Gives every alignment of a document a selector and a display label, and resolves a selector back
 * to a position. Both directions group the alignments with ByName, so the k written after "#" by
 * LandXmlAlignmentChoices counts the same file order that FindLandXmlAlignment uses. Lookup works
 * on the UTF-8 bytes only; the GBK label is for display and is never parsed back.
 */
#include "exchange/LandXmlNames.hpp"

#include <map>

#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

/// The code point of one well-formed UTF-8 sequence.
unsigned CodePoint(std::string_view piece) {
  const unsigned char b = static_cast<unsigned char>(piece[0]);
  // The lead byte holds 5, 4 or 3 payload bits for 2, 3 or 4 bytes, and each later byte adds 6. E2
  // 82 AC gives 0x2, then 0x82, then 0x20AC.
  unsigned cp = piece.size() == 2 ? (b & 0x1Fu) : piece.size() == 3 ? (b & 0x0Fu) : (b & 0x07u);
  for (std::size_t i = 1; i < piece.size(); ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(piece[i]) & 0x3Fu);
  return cp;
}

std::string Hex(unsigned v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Digits come out lowest first, hence the insertion at the front. 0xE9 is padded to "00E9",
  // while 0x1F600 keeps its five digits.
  do {
    out.insert(out.begin(), digits[v & 0xFu]);
    v >>= 4;
  } while (v != 0);
  while (out.size() < 4) out.insert(out.begin(), '0');
  return out;
}

/// Positions of the alignments of each name, in file order.
std::map<std::string_view, std::vector<std::size_t>> ByName(const LandXmlDocument& document) {
  // The keys are views of the document's names, so the map must not outlive the document.
  std::map<std::string_view, std::vector<std::size_t>> names;
  for (std::size_t i = 0; i < document.alignments.size(); ++i)
    names[document.alignments[i].nameUtf8].push_back(i);
  return names;
}

}  // namespace

std::string Utf8ToGbkMarked(std::string_view utf8) {
  return Utf8ToGbk(utf8, [](std::string_view c) { return "<U+" + Hex(CodePoint(c)) + ">"; });
}

std::vector<LandXmlAlignmentChoice> LandXmlAlignmentChoices(const LandXmlDocument& document) {
  const auto names = ByName(document);
  // Sized beforehand because the loop runs in name order while each choice is stored at its file
  // position.
  std::vector<LandXmlAlignmentChoice> choices(document.alignments.size());
  for (const auto& [name, positions] : names) {
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const std::size_t i = positions[k];
      const std::string suffix =
          positions.size() > 1 ? "#" + FormatInt(static_cast<long long>(k + 1)) : std::string();
      choices[i].selector = std::string(name) + suffix;
      // An unnamed alignment is labelled by its place in the file, but its selector counts among
      // the unnamed ones: at places 2 and 5 the labels carry 2 and 5, the selectors are "#1" and
      // "#2".
      choices[i].label = name.empty() ? "(未命名" + FormatInt(static_cast<long long>(i + 1)) + ")"
                                      : Utf8ToGbkMarked(name) + suffix;
    }
  }
  return choices;
}

LandXmlFind FindLandXmlAlignment(const LandXmlDocument& document, std::string_view wanted,
                                 std::size_t& index) {
  const auto names = ByName(document);
  // The whole text is tried as a name first, so a unique name that contains "#" is found without
  // being split. The index is written only when the result is Found.
  if (const auto it = names.find(wanted); it != names.end()) {
    if (it->second.size() > 1) return LandXmlFind::Ambiguous;
    index = it->second.front();
    return LandXmlFind::Found;
  }
  // Splitting at the last "#" lets "A#B#2" mean the second alignment named "A#B".
  const std::size_t hash = wanted.rfind('#');
  if (hash == std::string_view::npos) return LandXmlFind::Missing;
  int k = 0;
  const std::string_view number = wanted.substr(hash + 1);
  // Only plain digits pass, so a sign or blank is turned away before ParseInt, and k of at least 1
  // keeps k - 1 a valid position.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos ||
      !ParseInt(number, k) || k < 1)
    return LandXmlFind::Missing;
  const auto it = names.find(wanted.substr(0, hash));
  if (it == names.end() || static_cast<std::size_t>(k) > it->second.size())
    return LandXmlFind::Missing;
  index = it->second[static_cast<std::size_t>(k - 1)];
  return LandXmlFind::Found;
}

}  // namespace kelvane
