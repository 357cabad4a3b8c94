#pragma once
// Saving that never destroys the old file: the bytes go to a temporary file in the same
// folder, which then replaces the target in one rename.

#include <filesystem>
#include <string_view>

namespace kelvane {

/// Writes `bytes` as the whole content of `target`. Returns false when anything fails; the
/// old file (if any) is then untouched and no temporary file is left behind.
bool SaveFileReplacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace kelvane
