/*
 * Turns a subcommand's argument into measured points, taken either from a named file or from
 * standard input. Standard input is collected by a bounded read and parsed from memory, while a
 * file goes through ReadMeasuredPoints. Both routes end in one MeasuredPoints value, whose bad
 * lines become a message before the check for an empty result.
 */
#include "cli/PointInput.hpp"

namespace kelvane::cli {
namespace {

/// The whole of a stream, at most `limit` bytes; false when there is more or it fails.
bool ReadStream(std::FILE* in, std::size_t limit, std::string& bytes, bool& tooLarge) {
  char buffer[1 << 16];
  tooLarge = false;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    // Tested before the append, so the text does not grow past the limit; a stream of exactly
    // `limit` bytes still passes.
    if (bytes.size() + n > limit) {
      tooLarge = true;
      return false;
    }
    bytes.append(buffer, n);
  }
  return !std::ferror(in);
}

}  // namespace

bool LoadPoints(Io& io, const std::string& argument, PointsFormat format,
                std::vector<MeasuredPoint>& points, std::string& message, std::string& skipped) {
  const bool standardInput = argument == "-";
  const std::string name = standardInput ? std::string(STANDARD_INPUT) : ArgumentGbk(argument);
  MeasuredPoints content;
  if (standardInput) {
    std::string bytes;
    bool tooLarge = false;
    if (!ReadStream(io.in, MAX_POINT_FILE_BYTES, bytes, tooLarge)) {
      message = NamedGbk(tooLarge ? PointFileStatusMessage(PointFileStatus::TooLarge) : "无法读取!",
                         name);
      return false;
    }
    content = ParseMeasuredPoints(bytes, format);
  } else if (const PointFileStatus status = ReadMeasuredPoints(argument, format, content);
             status != PointFileStatus::Read) {
    message = NamedGbk(PointFileStatusMessage(status), name);
    return false;
  }
  // Set ahead of the empty check, so the caller can report the bad lines even when no point is
  // left.
  skipped = BadPointLinesMessage(content.badLines);
  if (content.points.empty()) {
    message = NamedGbk("点文件中没有可用的点!", name);
    return false;
  }
  points = std::move(content.points);
  return true;
}

}  // namespace kelvane::cli
