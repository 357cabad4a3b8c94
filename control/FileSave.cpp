#include "control/FileSave.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kelvane {
namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 20;  ///< bytes gathered before each write

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

/// The file a save through `path` must write: symbolic links are followed, so that the link
/// stays and its target gets the content. A dangling link gives the path it points to.
std::filesystem::path FinalTarget(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) return path;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;  // a loop of links: the rename fails on it like any other bad target
}

/// False for a file its owner has made read-only, even when the process could write it.
bool MayReplace(const struct stat& st, const std::filesystem::path& path) {
  if (::geteuid() == st.st_uid && (st.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

FileReplacer::FileReplacer(std::filesystem::path target, bool syncToDisk)
    : target_(FinalTarget(std::move(target))), sync_(syncToDisk) {
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !MayReplace(old, target_)) return;
  // A short name of its own, so that a target with a long name can still be saved.
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  temp_ = (folder / ".kelvane-XXXXXX").string();
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) return;
  // Keep the owner, group and permissions of the file being replaced (the owner only where the
  // process may give it away); a new file gets the usual ones. The owner goes first, as a
  // change of owner may clear the set-ID bits.
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Not permitted: the new file belongs to the process.
  }
  failed_ = ::fchmod(fd_, exists ? (old.st_mode & 07777) : NewFileMode()) != 0;
  // The buffer grows as the content comes: a small file needs no megabyte.
}

FileReplacer::~FileReplacer() { abandon(); }

void FileReplacer::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
  fd_ = -1;
}

bool FileReplacer::flush() {
  if (!failed_ && !WriteAll(fd_, buffer_)) failed_ = true;
  buffer_.clear();
  return !failed_;
}

void FileReplacer::write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (buffer_.size() + bytes.size() > BUFFER_BYTES && !flush()) return;
  if (bytes.size() >= BUFFER_BYTES) {
    if (!WriteAll(fd_, bytes)) failed_ = true;
    return;
  }
  buffer_.append(bytes);
}

bool FileReplacer::commit() {
  if (fd_ < 0) return false;
  // The sync makes the new content durable before it replaces the old file, and reports the
  // write errors that some file systems only find on the way to the disk.
  bool ok = flush() && (!sync_ || ::fsync(fd_) == 0);
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  return ok;
}

bool SaveFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacer file(target);
  if (!file.isOpen()) return false;
  file.write(bytes);
  return file.commit();
}

}  // namespace kelvane
