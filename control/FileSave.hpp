#pragma once
// Saving that never destroys the old file: the bytes go to a temporary file in the same
// folder, which then replaces the target in one rename. A device or FIFO is written in place.

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvane {

/// Why a save could not be made.
enum class SaveProblem {
  None,
  LinkLoop,  ///< the name is a loop of symbolic links
  NotAFile,  ///< a folder, block device or socket: nothing that can take the content
  Failed,    ///< the file could not be created, written or put in place
};

/// Writes a new content for `target` through a buffer into a temporary file beside it, named
/// after the target (".NAME.kelvane-XXXXXX"). Only commit() puts it in place; a replacer
/// destroyed before that removes the temporary file and leaves the old file untouched. A
/// successful commit removes the temporaries of the same target that a save which did not
/// finish (a killed process) left behind.
///
/// A target that is a character device or a FIFO (also through links) is opened and written
/// in place instead, never replaced: a FIFO only when a reader has it open, so that a save
/// never waits for one. Its write errors are reported by commit().
class FileReplacer {
 public:
  /// With `syncToDisk` the content reaches the disk before it replaces the old file, so that
  /// not even a power failure can leave a damaged file in its place.
  explicit FileReplacer(std::filesystem::path target, bool syncToDisk = true);
  ~FileReplacer();
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  /// False when the temporary file (or the device) could not be opened.
  bool isOpen() const { return fd_ >= 0; }
  /// True when the target is a device or FIFO written in place.
  bool inPlace() const { return inPlace_; }
  void write(std::string_view bytes);
  /// Flushes, syncs (when asked) and renames the file into place; false when any step (or any
  /// write before) failed, and the old file is then untouched.
  bool commit();
  /// What went wrong; None while all is well.
  SaveProblem problem() const { return problem_; }

 private:
  bool flush();
  void send(std::string_view bytes);
  void abandon();
  bool openTemporary();
  bool openInPlace(const std::filesystem::path& path);

  std::filesystem::path target_;
  std::string temp_;
  std::string buffer_;
  int fd_ = -1;
  bool sync_;
  bool inPlace_ = false;
  bool failed_ = false;
  SaveProblem problem_ = SaveProblem::None;
};

/// Writes `bytes` as the whole content of `target`. Returns false when anything fails; the
/// old file (if any) is then untouched and no temporary file is left behind.
bool SaveFileReplacing(const std::filesystem::path& target, std::string_view bytes);

/// The name of the temporary files of `target`'s saves, without the six random characters:
/// ".NAME.kelvane-", NAME shortened where the whole name would be too long for the folder.
std::string TemporaryPrefix(const std::filesystem::path& target);

}  // namespace kelvane
