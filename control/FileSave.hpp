#pragma once
// Saving that never destroys the old file: the bytes go to a temporary file in the same
// folder, which then replaces the target in one rename.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvane {

/// Writes a new content for `target` through a buffer into a temporary file beside it. Only
/// commit() puts it in place; a replacer destroyed before that removes the temporary file and
/// leaves the old file untouched.
class FileReplacer {
 public:
  /// With `syncToDisk` the content reaches the disk before it replaces the old file, so that
  /// not even a power failure can leave a damaged file in its place.
  explicit FileReplacer(std::filesystem::path target, bool syncToDisk = true);
  ~FileReplacer();
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  /// False when the temporary file could not be created.
  bool isOpen() const { return fd_ >= 0; }
  void write(std::string_view bytes);
  /// Flushes, syncs (when asked) and renames the file into place; false when any step (or any
  /// write before) failed, and the old file is then untouched.
  bool commit();

 private:
  bool flush();
  void abandon();

  std::filesystem::path target_;
  std::string temp_;
  std::string buffer_;
  int fd_ = -1;
  bool sync_;
  bool failed_ = false;
};

/// Writes `bytes` as the whole content of `target`. Returns false when anything fails; the
/// old file (if any) is then untouched and no temporary file is left behind.
bool SaveFileReplacing(const std::filesystem::path& target, std::string_view bytes);

}  // namespace kelvane
