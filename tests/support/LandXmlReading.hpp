#pragma once
// Reading LandXML test files back: the import of one alignment, edits of a file's text, and
// the import's warnings searched and shown.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/LandXmlAlignment.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "text/Utf8.hpp"

namespace kelvane::testing {

/// Reads a file's text and imports alignment `index`; a read failure comes back as the error.
inline LandXmlImport Import(const std::string& file, std::size_t index = 0) {
  LandXmlDocument document;
  LandXmlImport result;
  if (!xml::ReadLandXml(file, document, result.error)) return result;
  if (index >= document.alignments.size()) {
    result.error = "no alignment";
    return result;
  }
  return ImportLandXmlAlignment(document, document.alignments[index]);
}

/// `text` with the first `from` (or every one with `all`) replaced by `to`.
inline std::string Edited(std::string text, const std::string& from, const std::string& to,
                          bool all = false) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    at = all ? text.find(from, at + to.size()) : std::string::npos;
  }
  return text;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

/// The texts one a line, as UTF-8 for a test's message.
inline std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return GbkToUtf8(all);
}

}  // namespace kelvane::testing
