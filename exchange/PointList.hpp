#pragma once
// Stake points read back from coordinate result lines, and the point list for survey
// controllers: "name,code,Y,X,H" per line, easting before northing, GBK, CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

class StationEquations;

/// One stake of the results: chainage, X (northing) and Y (easting), metres.
struct ResultPoint {
  double chainage = 0.0;
  double x = 0.0;
  double y = 0.0;
  std::string label;  ///< the chainage column's station text; empty for "%.3lf" metres
  bool hasHeight = false;  ///< the row holds a design elevation
  double height = 0.0;     ///< metres, when hasHeight
  int side = 0;            ///< -1 a left edge stake (说明 左边桩), +1 a right one, 0 otherwise
};

/// The name of a stake in the point list, the instrument files and on the drawing: its
/// station label, or its chainage "%.3lf"; with "L" or "R" after it for an edge stake.
std::string ResultPointName(const ResultPoint& point);

/// The stakes of coordinate result lines (rows 1 onward of the result list, without the
/// header), read as the CAD export reads them (ReadCoordinateRow). A row labelled with its
/// station keeps the label, and with `equations` its chainage is the length the label names.
std::vector<ResultPoint> ResultPoints(const std::vector<std::string>& rows,
                                      const StationEquations* equations = nullptr);

/// The point list of coordinate result lines: per stake "<name>,,<Y>,<X>," with CR LF,
/// every number "%.3lf" (the name is ResultPointName's, the code is empty, the height is the
/// row's design elevation or empty).
std::string PointListFromResults(const std::vector<std::string>& rows);

/// Refusal of a drawing or point list of setting-out lines, which hold no coordinates.
inline constexpr const char* POINT_EXPORT_NEEDS_COORDINATES =
    "放样元素没有坐标，请在“逐桩坐标”方式下计算后再导出DXF或坐标点列表!";

/// File dialog entries offered after the result table forms: DXF, then the point list (the
/// instrument files follow them, see StakeExport.hpp).
extern const char* const POINT_EXPORT_FILTERS;
/// Filter index (1-based) of the DXF entry when POINT_EXPORT_FILTERS follows the two entries of
/// the result file filter; the point list is the next one.
inline constexpr int DXF_FILTER_INDEX = 3;
inline constexpr int POINT_LIST_FILTER_INDEX = 4;

/// `filter` ("a|*.a|b|*.b||") with POINT_EXPORT_FILTERS and INSTRUMENT_EXPORT_FILTERS inserted
/// before its closing "||".
std::string WithPointExportFilters(std::string_view filter);

}  // namespace kelvane
