#include "cli/ControlInput.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "control/ControlFile.hpp"

namespace kelvane::cli {
namespace {

/// The largest control data file read.
constexpr off_t MAX_CONTROL_FILE_BYTES = off_t{256} << 20;

}  // namespace

bool LoadControlRecords(const std::filesystem::path& path, std::vector<std::string>& records,
                        std::string& message) {
  // Without blocking, so that a FIFO cannot hold the program; regular files only.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    message = "无法打开文件!";
    return false;
  }
  if (st.st_size > MAX_CONTROL_FILE_BYTES) {
    ::close(fd);
    message = "文件过大，无法打开!";
    return false;
  }
  std::string bytes;
  char buffer[1 << 16];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > static_cast<std::size_t>(MAX_CONTROL_FILE_BYTES)) break;
  }
  ::close(fd);
  if (n < 0) {
    message = "无法打开文件!";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(MAX_CONTROL_FILE_BYTES)) {
    message = "文件过大，无法打开!";
    return false;
  }
  records = ParseControlFile(bytes);
  return true;
}

}  // namespace kelvane::cli
