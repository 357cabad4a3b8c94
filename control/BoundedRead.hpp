#pragma once
// Reading a whole file of outside bytes safely: regular files only, opened without blocking
// (a FIFO is refused, not waited on), never more than a limit.

#include <cstddef>
#include <filesystem>
#include <string>

namespace kelvane {

enum class BoundedReadStatus {
  Ok,
  Missing,     ///< no file of that name
  Unreadable,  ///< exists but cannot be opened or read
  NotRegular,  ///< a folder, FIFO, device or socket
  TooLarge,    ///< more than the limit
};

/// Reads the whole of `path` into `bytes` (left alone unless Ok), refusing more than `limit`
/// bytes, also when the file grows while it is read.
BoundedReadStatus ReadBoundedFile(const std::filesystem::path& path, std::size_t limit,
                                  std::string& bytes);

}  // namespace kelvane
