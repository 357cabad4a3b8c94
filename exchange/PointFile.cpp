/*
 * Turns the bytes of a point file into named plane points and words the messages for what went
 * wrong. ReadPointFile fetches the bytes under a size limit and hands them to ParsePointFile,
 * which splits the decoded text into lines and fields. A bad line does not stop the reading: its
 * number goes into badLines, from which BadPointLinesMessage builds the text for the user.
 */
#include "exchange/PointFile.hpp"

#include "control/BoundedRead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

constexpr std::size_t NAMED_BAD_LINES = 10;  ///< line numbers a message names at most

bool Coordinate(std::string_view text, double& value) {
  return ParseDouble(text, value) && std::isfinite(value);
}

}  // namespace

PointFileContent ParsePointFile(std::string_view bytes) {
  const std::string text = DecodeTextFile(bytes);
  PointFileContent content;
  for (const TextLine& line : DataLines(text)) {
    const std::vector<std::string_view> fields = SplitFields(line.text);
    NamedPoint p;
    // The coordinates are parsed straight into p, which is local to this turn of the loop, so a
    // line that fails at Y leaves nothing behind in points.
    if (fields.size() != 3 || fields[0].empty() || !Coordinate(fields[1], p.point.x) ||
        !Coordinate(fields[2], p.point.y)) {
      content.badLines.push_back(line.number);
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
  // The failure returns above come before this assignment, so they leave the caller's content as
  // it was.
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
  // Ten bad lines are all named; from the eleventh on this mark stands in for the rest.
  if (badLines.size() > NAMED_BAD_LINES) text += "等";
  text += "行无法识别，已跳过!";
  return text;
}

}  // namespace kelvane
