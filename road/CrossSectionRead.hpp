#pragma once
// The cross-section table of a file for the design at measured points: NAME.kvc beside the
// control data file NAME.kvd, or a file named on the command line, read bounded.

#include <cstddef>
#include <filesystem>
#include <string>

#include "road/CrossSection.hpp"

namespace kelvane {

/// Largest cross-section file read, in bytes.
inline constexpr std::size_t MAX_CROSS_SECTION_READ_BYTES = 64u << 20;

struct CrossSectionRead {
  enum State { None, Loaded, Refused } state = None;
  CrossSection table;   ///< Loaded only
  std::string message;  ///< GBK: why it was refused
};

/// Reads the table at `path`: None when there is no such file, Refused with a message for one
/// that cannot be read or does not parse.
CrossSectionRead ReadCrossSectionTable(const std::filesystem::path& path);

/// NAME.kvc beside NAME.kvd.
std::filesystem::path CrossSectionBeside(const std::filesystem::path& controlFile);

}  // namespace kelvane
