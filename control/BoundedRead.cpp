/*
 * Reads a regular file whole into a local string, with its size checked before and during the
 * reading. The caller's string is replaced only once the end of the file is reached.
 */
#include "control/BoundedRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvane {
namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

BoundedReadStatus ReadBoundedFile(const std::filesystem::path& path, std::size_t limit,
                                  std::string& bytes) {
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting.
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    struct stat st {};
    // ENOENT also comes from a symbolic link whose target is gone. lstat looks at the link itself,
    // so a dangling link is Unreadable and only a name that does not exist is Missing.
    if (errno == ENOENT && ::lstat(path.c_str(), &st) != 0) return BoundedReadStatus::Missing;
    return BoundedReadStatus::Unreadable;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer holds for the very file that is read.
  if (::fstat(file.fd, &st) != 0) return BoundedReadStatus::Unreadable;
  if (!S_ISREG(st.st_mode)) return BoundedReadStatus::NotRegular;
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
    return BoundedReadStatus::TooLarge;

  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return BoundedReadStatus::Unreadable;
    }
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > limit) return BoundedReadStatus::TooLarge;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  bytes = std::move(content);
  return BoundedReadStatus::Ok;
}

}  // namespace kelvane
