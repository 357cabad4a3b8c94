// kelvane-cli check: the alignment check of a control data file, one finding a line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/Cli.hpp"
#include "control/ControlFile.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane::cli {
namespace {

constexpr int EXIT_FINDINGS = 3;                   ///< the check found something
constexpr long long MAX_FILE_BYTES = 256LL << 20;  ///< larger files are refused
constexpr int GAP_DECIMALS = 4;
constexpr int KINK_DECIMALS = 1;

/// The control records of the file at `path`; false with the message (GBK) when it cannot be
/// read. Only regular files are read, without blocking, up to MAX_FILE_BYTES.
bool ReadControlRecords(const std::string& path, std::vector<std::string>& records,
                        const char*& message) {
  message = "无法打开文件!";
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::string bytes;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok && info.st_size > MAX_FILE_BYTES) {
    message = "文件过大，无法打开!";
    ok = false;
  }
  if (ok) {
    char buffer[1 << 16];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 &&
           static_cast<long long>(bytes.size()) <= MAX_FILE_BYTES)
      bytes.append(buffer, static_cast<std::size_t>(n));
    ok = n == 0;
  }
  ::close(fd);
  if (ok) records = ParseControlFile(bytes);
  return ok;
}

bool ReadTolerance(const std::string& text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value) && value >= 0;
}

}  // namespace

int RunCheck(const Args& args, Io& io) {
  const Command& self = *FindCommand("check");
  std::string path;
  CheckTolerances tolerances;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--gap" || a == "--kink") {
      if (i + 1 >= args.size()) return UsageError(io, self, a + " needs a value");
      if (!ReadTolerance(args[++i], a == "--gap" ? tolerances.gap : tolerances.kink))
        return UsageError(io, self, a + " needs a number of 0 or more");
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return UsageError(io, self, "unknown option " + a);
    } else if (path.empty()) {
      path = a;
    } else {
      return UsageError(io, self, "one file only");
    }
  }
  if (path.empty()) return UsageError(io, self, "no file");

  std::vector<std::string> records;
  const char* message = nullptr;
  if (!ReadControlRecords(path, records, message)) {
    PrintMessage(io, message);
    return EXIT_REFUSED;
  }
  if (records.empty()) {
    PrintMessage(io, "请检查是否打开控制文件!");
    return EXIT_REFUSED;
  }

  const std::vector<Finding> findings = CheckAlignment(records, tolerances);
  for (const Finding& f : findings) {
    std::string value;
    if (f.value)
      value = FormatFixed(*f.value, f.kind == FindingKind::Kink ? KINK_DECIMALS : GAP_DECIMALS);
    const std::string line = FormatInt(f.row) + "\t" + GbkToUtf8(f.chainage) + "\t" +
                             FindingKindName(f.kind) + "\t" + value + "\t" + GbkToUtf8(f.message) +
                             "\n";
    std::fwrite(line.data(), 1, line.size(), io.out);
  }
  return findings.empty() ? EXIT_OK : EXIT_FINDINGS;
}

}  // namespace kelvane::cli
