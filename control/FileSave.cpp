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

}  // namespace

FileReplacer::FileReplacer(std::filesystem::path target, bool syncToDisk)
    : target_(std::move(target)), sync_(syncToDisk) {
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  temp_ = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) return;
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat old {};
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  failed_ = ::fchmod(fd_, mode) != 0;
  buffer_.reserve(BUFFER_BYTES);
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
