#pragma once
// The control records of a file as the window's list holds them after 打开/创建.

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane::cli {

/// Reads the records of the control data file at `path` (rows 1 to n of the control list),
/// as 打开/创建 reads them. False, with the program's message (GBK) naming the file in
/// `message`, when the file cannot be read. `notice` gets the notice of a file read line by line, or an empty text.
bool LoadControlRecords(const std::filesystem::path& path, std::vector<std::string>& records,
                        std::string& message, std::string* notice = nullptr);

}  // namespace kelvane::cli
