#pragma once
// The bytes of a result export file: a title line, a date line, a column line, then one line
// per result row, every line ended by CR LF. Pure: the caller supplies rows, name and time.

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "stakes/StakeEngine.hpp"

namespace kelvane {

/// The three forms of the export file.
enum class ResultLayout {
  SettingOutTable,  ///< the setting-out rows as the list holds them
  CoordinateTable,  ///< the coordinate rows as the list holds them
  Cad,              ///< "X,Y" per row, read back from the coordinate columns
};

/// Filter of the save dialog: entry 1 the readable table, entry 2 the CAD form.
extern const char* const RESULT_FILE_FILTER;
/// Default extension of the save dialog, without the point.
extern const char* const RESULT_FILE_EXTENSION;

/// Setting-out mode always gives the setting-out table, whatever filter entry (1-based) was
/// chosen; any other mode gives the coordinate table for entry 1 and the CAD form otherwise.
ResultLayout ChooseResultLayout(int resultMode, int filterIndex);

/// "<start>-<end>间<interval>米偏<offset>米桩.txt", each number (metres) with "%.3lf".
std::string DefaultResultFileName(double startChainage, double endChainage, double stakeInterval,
                                  double lateralOffset);
/// The same with the start and end written as given (stations).
std::string DefaultResultFileName(std::string_view start, std::string_view end,
                                  double stakeInterval, double lateralOffset);

/// Lines 1 to 3: "工 程 名  " and `fileName` (the name without folder, GBK), "计算日期：" and
/// the local time of `when`, and the layout's column line; each with CR LF. The setting-out
/// table has, before its column line, two lines for each of `stations` (those of its rows,
/// in order): "设 站 点  " and "定 向 点  ", each with the point's name, "  X=" and X, "  Y="
/// and Y ("%.3lf"). With an `elevationTitle` (the design elevation column's, see
/// ElevationColumn.hpp) the tables' column line ends in it and the CAD form's in "高程".
std::string ResultExportHead(ResultLayout layout, std::string_view fileName, std::time_t when,
                             std::span<const StationSetup> stations = {},
                             std::string_view elevationTitle = {});

/// Lines 1 and 2 alone, each with CR LF: the title and date lines that other tables of the
/// program share with the result export.
std::string ResultExportTitleLines(std::string_view fileName, std::time_t when);

/// The chainage, X and Y of a coordinate result row, metres.
struct CoordinateRowNumbers {
  double chainage;
  double x;
  double y;
};

/// Reads a coordinate result row as the CAD form does: from the fixed columns (bytes 0 to 11,
/// 12 to 25, 26 to 37; 0 where no number stands), or, when a column overflowed, from the first
/// three fields split at blanks and after each number's three decimals. A row whose chainage
/// column holds a station label (K1+000.000, K3+090.000#2, K3+100.000=K3+080.000) has X and Y
/// in the fields after it; its chainage is the label's (first) station.
CoordinateRowNumbers ReadCoordinateRow(std::string_view row);

/// Appends the export line of one result row (rows 1 onward of the list) and CR LF to `out`.
/// The tables copy the row whole; the CAD form reads X from bytes 12 to 25 and Y from bytes 26
/// to 37 (0 where no number stands) and writes "X,Y" with "%.3lf". When a column of the row
/// overflowed, X and Y are the second and third fields of the row instead, split at blanks
/// and after each number's three decimals. A row with a design elevation (ReadRowElevation)
/// gives "X,Y,H".
void AppendResultExportLine(std::string& out, ResultLayout layout, std::string_view row);

}  // namespace kelvane
