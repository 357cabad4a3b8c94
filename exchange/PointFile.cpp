#include "exchange/PointFile.hpp"

#include "control/BoundedRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "text/NumberText.hpp"
#include "text/Utf8.hpp"

namespace kelvane {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::size_t NAMED_BAD_LINES = 10;  ///< line numbers a message names at most
constexpr std::size_t READ_CHUNK = 1u << 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

/// The fields of a trimmed, non-empty line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  if (line.find(',') != std::string_view::npos) {
    for (;;) {
      const std::size_t comma = line.find(',');
      fields.push_back(Trim(line.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    return fields;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool Coordinate(std::string_view text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value);
}

}  // namespace

PointFileContent ParsePointFile(std::string_view bytes) {
  std::string converted;
  std::string_view text = bytes;
  if (IsValidUtf8(bytes)) {
    std::string_view utf8 = bytes;
    if (utf8.substr(0, UTF8_BOM.size()) == UTF8_BOM) utf8.remove_prefix(UTF8_BOM.size());
    converted = Utf8ToGbk(utf8);
    // Short GBK texts can be well-formed UTF-8 by chance, and then decode to characters GBK
    // lacks (Chinese in UTF-8 always has one). Such bytes are read as GBK.
    const auto marks = [](std::string_view s) { return std::count(s.begin(), s.end(), '?'); };
    if (marks(converted) == marks(utf8)) text = converted;
  }

  PointFileContent content;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    const std::vector<std::string_view> fields = Fields(line);
    NamedPoint p;
    if (fields.size() != 3 || fields[0].empty() || !Coordinate(fields[1], p.point.x) ||
        !Coordinate(fields[2], p.point.y)) {
      content.badLines.push_back(number);
      continue;
    }
    p.name = std::string(fields[0]);
    content.points.push_back(std::move(p));
  }
  return content;
}

PointFileStatus ReadPointFile(const std::filesystem::path& path, PointFileContent& content) {
  std::string bytes;
  switch (ReadBoundedFile(path, MAX_POINT_FILE_BYTES, bytes)) {
    case BoundedReadStatus::Ok: break;
    case BoundedReadStatus::TooLarge: return PointFileStatus::TooLarge;
    default: return PointFileStatus::CannotOpen;
  }
  content = ParsePointFile(bytes);
  return PointFileStatus::Read;
}

const char* PointFileStatusMessage(PointFileStatus status) {
  switch (status) {
    case PointFileStatus::CannotOpen: return "无法打开文件!";
    case PointFileStatus::TooLarge: return "文件过大，无法打开!";
    case PointFileStatus::Read: break;
  }
  return "";
}

std::string BadPointLinesMessage(const std::vector<int>& badLines) {
  if (badLines.empty()) return {};
  std::string text = "点文件第";
  for (std::size_t i = 0; i < badLines.size() && i < NAMED_BAD_LINES; ++i) {
    if (i > 0) text += "、";
    text += FormatInt(badLines[i]);
  }
  if (badLines.size() > NAMED_BAD_LINES) text += "等";
  text += "行无法识别，已跳过!";
  return text;
}

}  // namespace kelvane
