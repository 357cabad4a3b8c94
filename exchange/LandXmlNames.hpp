#pragma once
// Alignment names of a LandXML file: compared as the file writes them (UTF-8), and listed so
// that names GBK cannot tell apart, or that occur more than once, can be chosen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/LandXml.hpp"

namespace kelvane {

/// UTF-8 as GBK for display: a character GBK cannot encode becomes "<U+XXXX>" (hexadecimal
/// code point), an invalid byte '?'.
std::string Utf8ToGbkMarked(std::string_view utf8);

/// How one alignment is chosen.
struct LandXmlAlignmentChoice {
  /// UTF-8, what FindLandXmlAlignment takes: the name, with "#k" when k-th of one name.
  std::string selector;
  /// GBK, as the window lists it: the name with unencodable characters marked, "#k" as the
  /// selector has it, "(未命名k)" for an alignment without a name.
  std::string label;
};

/// One choice per alignment, in file order.
std::vector<LandXmlAlignmentChoice> LandXmlAlignmentChoices(const LandXmlDocument& document);

enum class LandXmlFind { Found, Missing, Ambiguous };

/// The alignment named `wanted` (UTF-8): its name exactly when one alignment has it, else
/// "NAME#k" for the k-th (from 1) of the alignments named NAME. Ambiguous when several have
/// the name and no "#k" picks one.
LandXmlFind FindLandXmlAlignment(const LandXmlDocument& document, std::string_view wanted,
                                 std::size_t& index);

}  // namespace kelvane
