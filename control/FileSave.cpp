#include "control/FileSave.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kelvane {
namespace {

constexpr std::size_t BUFFER_BYTES = 1 << 20;  ///< bytes gathered before each write
constexpr const char* TEMP_MARK = ".kelvane-";
constexpr std::size_t RANDOM_CHARS = 6;  ///< the XXXXXX of mkstemp
constexpr int MAX_LINK_HOPS = 40;        ///< as the kernel's own limit

/// While alive, a write to a FIFO whose reader has gone fails with EPIPE instead of killing
/// the process; the signal it raised is taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    held_ = ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
  }
  ~SigpipeHeld() {
    if (!held_) return;
    if (!wasPending_) {
      const timespec now{0, 0};
      while (::sigtimedwait(&pipe_, nullptr, &now) > 0) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
  bool held_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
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
/// stays and its target gets the content. A dangling link gives the path it points to. False
/// for a loop of links.
bool FinalTarget(std::filesystem::path& path) {
  for (int hops = 0; hops < MAX_LINK_HOPS; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(path, error);
    if (error) return true;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return false;
}

/// False for a file its owner has made read-only, even when the process could write it.
bool MayReplace(const struct stat& st, const std::filesystem::path& path) {
  if (::geteuid() == st.st_uid && (st.st_mode & S_IWUSR) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

/// Removes the temporary files of earlier saves of the same target that no process holds any
/// more (a save holds its temporary file's lock until it is renamed), `own` apart.
void RemoveStaleTemporaries(const std::filesystem::path& target, const std::string& own) {
  const std::filesystem::path folder = FolderOf(target);
  const std::string prefix = TemporaryPrefix(target);
  const std::string ownName = std::filesystem::path(own).filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + RANDOM_CHARS || !name.starts_with(prefix) || name == ownName)
      continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  const std::size_t room = NAME_MAX - 1 - std::strlen(TEMP_MARK) - RANDOM_CHARS;
  if (name.size() > room) name.resize(room);
  return "." + name + TEMP_MARK;
}

FileReplacer::FileReplacer(std::filesystem::path target, bool syncToDisk)
    : target_(std::move(target)), sync_(syncToDisk) {
  // What the name leads to, through any links.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      openInPlace(target_);
      return;
    }
    if (!S_ISREG(st.st_mode)) {
      problem_ = SaveProblem::NotAFile;
      return;
    }
  } else if (errno == ELOOP) {
    problem_ = SaveProblem::LinkLoop;
    return;
  }
  if (!FinalTarget(target_)) {
    problem_ = SaveProblem::LinkLoop;
    return;
  }
  if (!openTemporary()) problem_ = SaveProblem::Failed;
}

bool FileReplacer::openInPlace(const std::filesystem::path& path) {
  inPlace_ = true;
  // Without blocking, so that a FIFO without a reader fails at once instead of waiting.
  fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0) {
    struct stat st {};
    const int flags = ::fcntl(fd_, F_GETFL);
    if (::fstat(fd_, &st) != 0 || (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) || flags < 0 ||
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0) problem_ = SaveProblem::Failed;
  return fd_ >= 0;
}

bool FileReplacer::openTemporary() {
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !MayReplace(old, target_)) return false;
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    temp_ = (FolderOf(target_) / (TemporaryPrefix(target_) + "XXXXXX")).string();
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    // The lock tells a later save that this file is in use (where the file system has no
    // locks, the save goes on without). Should another save have removed the file in the
    // moment before the lock, it is gone: make another.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_nlink == 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0) return false;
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
  return true;
}

FileReplacer::~FileReplacer() { abandon(); }

void FileReplacer::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    if (!inPlace_) ::unlink(temp_.c_str());
    fd_ = -1;
  }
}

void FileReplacer::send(std::string_view bytes) {
  if (failed_) return;
  std::optional<SigpipeHeld> held;
  if (inPlace_) held.emplace();
  failed_ = !WriteAll(fd_, bytes);
}

bool FileReplacer::flush() {
  send(buffer_);
  buffer_.clear();
  return !failed_;
}

void FileReplacer::write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return;
  if (buffer_.size() + bytes.size() > BUFFER_BYTES && !flush()) return;
  if (bytes.size() >= BUFFER_BYTES)
    send(bytes);
  else
    buffer_.append(bytes);
}

bool FileReplacer::commit() {
  if (fd_ < 0) return false;
  if (inPlace_) {
    bool ok = flush();
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok) problem_ = SaveProblem::Failed;
    return ok;
  }
  // The sync makes the new content durable before it replaces the old file, and reports the
  // write errors that some file systems only find on the way to the disk. A second descriptor
  // keeps the lock over the close, up to the rename.
  const int lock = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  bool ok = flush() && (!sync_ || ::fsync(fd_) == 0);
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  if (lock >= 0) ::close(lock);
  if (ok)
    RemoveStaleTemporaries(target_, temp_);
  else
    problem_ = SaveProblem::Failed;
  return ok;
}

bool SaveFileReplacing(const std::filesystem::path& target, std::string_view bytes) {
  FileReplacer file(target);
  if (!file.isOpen()) return false;
  file.write(bytes);
  return file.commit();
}

}  // namespace kelvane
