#pragma once
// Point files: one named plane point a line, "name, X, Y" separated by commas, tabs or blanks,
// in UTF-8 or GBK. Blank lines and lines starting with "#" are skipped.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/PlanePoint.hpp"

namespace kelvane {

/// Largest point file read, in bytes.
inline constexpr std::size_t MAX_POINT_FILE_BYTES = 256u << 20;

struct NamedPoint {
  std::string name;  ///< GBK
  PlanePoint point;  ///< X northing, Y easting, metres
};

struct PointFileContent {
  std::vector<NamedPoint> points;  ///< in file order
  std::vector<int> badLines;       ///< 1-based numbers of the lines that did not parse
};

/// Reads the points of a file's bytes. The bytes are UTF-8 (a leading byte-order mark
/// dropped) when they are well-formed UTF-8 as a whole and every character has a GBK form,
/// GBK otherwise. Lines end in LF or
/// CR LF. When a line holds a comma its fields are split at commas, otherwise at runs of tabs
/// and blanks; blanks around a field are dropped. A line parses when it has exactly three
/// fields: a non-empty name, and X and Y each one whole finite number.
PointFileContent ParsePointFile(std::string_view bytes);

enum class PointFileStatus {
  Read,
  CannotOpen,  ///< missing, unreadable, or not a regular file
  TooLarge,    ///< more than MAX_POINT_FILE_BYTES
};

/// Reads and parses a point file. The file is opened without blocking and read only when it
/// is a regular file, never beyond MAX_POINT_FILE_BYTES.
PointFileStatus ReadPointFile(const std::filesystem::path& path, PointFileContent& content);

/// The message of a status other than Read, GBK: "无法打开文件!" or "文件过大，无法打开!".
const char* PointFileStatusMessage(PointFileStatus status);

/// The message for lines that did not parse, GBK: "点文件第3、8行无法识别，已跳过!", naming at
/// most the first ten with "等" after them. Empty for no line.
std::string BadPointLinesMessage(const std::vector<int>& badLines);

}  // namespace kelvane
