#pragma once
// The profile and cross-section files that a subcommand is given on its command line.

#include <string>
#include <string_view>

#include "road/CrossSectionFile.hpp"
#include "road/ProfileFile.hpp"

namespace kelvane::cli {

/// Loads the profile file at `path` into `load`. False, with the program's message (GBK)
/// naming the file in `message`, when there is none or it is refused.
bool LoadProfileInput(const std::string& path, ProfileLoad& load, std::string& message);

/// Loads the cross-section file at `path` into `load`. False, with the message naming the file
/// in `message`, when it is refused, or `missing` when there is none.
bool LoadCrossSectionInput(const std::string& path, std::string_view missing,
                           CrossSectionLoad& load, std::string& message);

}  // namespace kelvane::cli
