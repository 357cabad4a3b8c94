#pragma once
// The cross-section file NAME.kvc beside the control data file NAME.kvd: read bounded and
// checked, written through the replacing writer.

#include <cstddef>
#include <filesystem>
#include <string>

#include "road/CrossSection.hpp"

namespace kelvane {

/// Largest cross-section file read, in bytes.
inline constexpr std::size_t MAX_CROSS_SECTION_FILE_BYTES = 64u << 20;

/// NAME.kvc beside NAME.kvd.
std::filesystem::path CrossSectionPathFor(const std::filesystem::path& controlFile);

/// A cross-section file read and checked.
struct CrossSectionLoad {
  enum State { None, Loaded, Refused } state = None;
  CrossSection table;   ///< Loaded only
  std::string message;  ///< GBK: why it was refused
};

/// Reads the file at `path`: None when there is no such file, Refused with a message for one
/// that cannot be read or holds a bad line.
CrossSectionLoad LoadCrossSectionFile(const std::filesystem::path& path);

/// The status line of the main window (GBK): "横断面: 5个断面", "横断面: 无", or "横断面: "
/// and the refusal.
std::string CrossSectionStatusText(const CrossSectionLoad& load);

/// Writes the table through the replacing writer; false when it fails (the old file is then
/// untouched).
bool SaveCrossSectionFile(const std::filesystem::path& path, const CrossSection& table);

}  // namespace kelvane
