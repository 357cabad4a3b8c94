#pragma once
// The control records of a file as the window's list holds them after 打开/创建.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane::cli {

/// Reads the records of the control data file at `path` (rows 1 to n of the control list).
/// False, with the program's message (GBK) in `message`, when the file cannot be read.
bool LoadControlRecords(const std::filesystem::path& path, std::vector<std::string>& records,
                        std::string& message);

}  // namespace kelvane::cli
