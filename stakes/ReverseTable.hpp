#pragma once
// The reverse computation's points as rows of a list and as an exported text table.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "stakes/CutFill.hpp"
#include "stakes/Reverse.hpp"

namespace kelvane {

class StationLabels;

/// A point given to the reverse computation, with its result.
struct ReversePoint {
  std::string name;  ///< GBK
  PlanePoint point;  ///< X northing, Y easting, metres
  ReverseResult result;
  bool hasHeight = false;  ///< a measured height H
  double height = 0.0;     ///< metres
  PointDesign design;      ///< with a profile: the design at the foot and 填挖
};

/// The points of the reverse computation and the control records they were computed on.
struct ReverseSession {
  std::vector<std::string> records;  ///< control rows 1 to n
  std::vector<ReversePoint> points;
  int pointsFormat = 0;   ///< entry of the dialog's point file format, 0 the guess
  CutFillTarget target;   ///< what the points are checked against
};

// Columns of a row (62 bytes when nothing overflows).
inline constexpr std::size_t REVERSE_NAME_WIDTH = 12;
inline constexpr std::size_t REVERSE_X_WIDTH = 14;
inline constexpr std::size_t REVERSE_Y_WIDTH = 14;
inline constexpr std::size_t REVERSE_CHAINAGE_WIDTH = 12;
inline constexpr std::size_t REVERSE_OFFSET_WIDTH = 10;
inline constexpr std::size_t REVERSE_ROW_SIZE = REVERSE_NAME_WIDTH + REVERSE_X_WIDTH +
                                                REVERSE_Y_WIDTH + REVERSE_CHAINAGE_WIDTH +
                                                REVERSE_OFFSET_WIDTH;

/// The header row: "点名", "X坐标", "Y坐标", "桩号", "偏距", each padded to its column.
std::string ReverseHeader();

/// The row of a point: name, X and Y with "%.3lf", then chainage and offset with "%.3lf"
/// (the offset negative to the left), or "起点之前" / "终点之后" / "距线路过远" (Far) and an
/// empty offset; each padded to its column, never cut. With `stations` the chainage is its
/// station (with "#N" where the station repeats), followed by a blank when it fills its column.
std::string ReverseRow(const ReversePoint& point, const StationLabels* stations = nullptr);

/// Default name of the export file.
extern const char* const REVERSE_FILE_NAME;
/// Filter of the save dialog of the export.
extern const char* const REVERSE_FILE_FILTER;

/// The export file: the result export's title and date lines for `fileName` (without folder,
/// GBK) at `when`, then `rows` (the list's rows, its header first), every line with CR LF.
std::string ReverseExport(const std::vector<std::string>& rows, std::string_view fileName,
                          std::time_t when);

}  // namespace kelvane
