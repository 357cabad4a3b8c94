#include "stakes/ResultExport.hpp"

#include "road/Station.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"
#include "text/TimeText.hpp"

namespace kelvane {

const char* const RESULT_FILE_FILTER = "普通格式 (*.txt)|*.txt|CAD 格式 (*.txt)|*.txt||";
const char* const RESULT_FILE_EXTENSION = "txt";

namespace {

constexpr const char* LINE_END = "\r\n";          ///< every line of the file, any platform
constexpr const char* TITLE_LEAD = "工 程 名  ";  ///< 10 bytes before the file name
constexpr const char* DATE_LEAD = "计算日期：";   ///< 10 bytes before the date
constexpr const char* STATION_LEAD = "设 站 点  ";      ///< 10 bytes before the station
constexpr const char* ORIENTATION_LEAD = "定 向 点  ";  ///< 10 bytes before the orientation
constexpr const char* DATE_FORMAT = "  20%y年%m月%d日%H时%M分%S秒";  ///< 28 bytes; century fixed
constexpr const char* CAD_COLUMNS = "X坐标         Y坐标";  ///< column line of the CAD form
constexpr const char* CAD_HEIGHT_COLUMN = "       高程";  ///< after the Y title, 12 bytes on
constexpr int LENGTH_DECIMALS = 3;                          ///< "%.3lf"

// The number at a fixed column of a coordinate line; 0 where the row has none.
double ColumnNumber(std::string_view row, std::size_t offset, std::size_t width) {
  return ScanDouble(TrimRight(FieldAt(row, offset, width)));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendPointLine(std::string& out, const char* lead, std::string_view name, PlanePoint p) {
  out.append(lead).append(name);
  out.append("  X=").append(FormatFixed(p.x, LENGTH_DECIMALS));
  out.append("  Y=").append(FormatFixed(p.y, LENGTH_DECIMALS)).append(LINE_END);
}

// True when the chainage, X and Y columns each hold their whole text: none overflowed into
// the next, so the fixed places are the fields.
bool InColumns(std::string_view row) {
  return IsLengthText(TrimRight(FieldAt(row, 0, STAKE_CHAINAGE_WIDTH))) &&
         IsLengthText(TrimRight(FieldAt(row, STAKE_X_OFFSET, STAKE_X_WIDTH))) &&
         IsLengthText(TrimRight(FieldAt(row, STAKE_Y_OFFSET, STAKE_Y_WIDTH)));
}

// The leading fields of a line whose columns overflowed, split at blanks and after the third
// decimal of a number, since an overflowing column leaves no blank before the next one.
// Fields that are missing, or do not begin with a number, read as 0.
void SplitFields(std::string_view row, double* fields, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t f = 0; f < count; ++f) fields[f] = 0.0;
  for (std::size_t f = 0; f < count; ++f) {
    while (i < row.size() && row[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < row.size() && row[i] == '-') ++i;
    while (i < row.size() && IsDigit(row[i])) ++i;
    if (i < row.size() && row[i] == '.') {
      ++i;
      for (int decimals = 0; decimals < 3 && i < row.size() && IsDigit(row[i]); ++decimals) ++i;
    }
    if (!ScanLeadingDouble(row.substr(start, i - start), fields[f])) return;
  }
}

}  // namespace

ResultLayout ChooseResultLayout(int resultMode, int filterIndex) {
  if (resultMode == SettingOut) return ResultLayout::SettingOutTable;
  return filterIndex == 1 ? ResultLayout::CoordinateTable : ResultLayout::Cad;
}

std::string DefaultResultFileName(std::string_view start, std::string_view end,
                                  double stakeInterval, double lateralOffset) {
  return std::string(start) + "-" + std::string(end) + "间" +
         FormatFixed(stakeInterval, LENGTH_DECIMALS) + "米偏" +
         FormatFixed(lateralOffset, LENGTH_DECIMALS) + "米桩.txt";
}

std::string DefaultResultFileName(double startChainage, double endChainage, double stakeInterval,
                                  double lateralOffset) {
  return DefaultResultFileName(FormatFixed(startChainage, LENGTH_DECIMALS),
                               FormatFixed(endChainage, LENGTH_DECIMALS), stakeInterval,
                               lateralOffset);
}

std::string ResultExportHead(ResultLayout layout, std::string_view fileName, std::time_t when,
                             std::span<const StationSetup> stations,
                             std::string_view elevationTitle) {
  std::string out = TITLE_LEAD;
  out.append(fileName).append(LINE_END);
  out.append(DATE_LEAD).append(FormatLocalTime(when, DATE_FORMAT)).append(LINE_END);
  if (layout == ResultLayout::SettingOutTable)
    for (const StationSetup& s : stations) {
      AppendPointLine(out, STATION_LEAD, s.stationName, s.station);
      AppendPointLine(out, ORIENTATION_LEAD, s.orientationName, s.orientation);
    }
  switch (layout) {
    case ResultLayout::SettingOutTable: out.append(SETTING_OUT_HEADER); break;
    case ResultLayout::CoordinateTable: out.append(COORDINATE_HEADER); break;
    case ResultLayout::Cad: out.append(CAD_COLUMNS); break;
  }
  if (!elevationTitle.empty()) out.append(layout == ResultLayout::Cad ? CAD_HEIGHT_COLUMN : elevationTitle);
  out.append(LINE_END);
  return out;
}

std::string ResultExportTitleLines(std::string_view fileName, std::time_t when) {
  std::string out = TITLE_LEAD;
  out.append(fileName).append(LINE_END);
  out.append(DATE_LEAD).append(FormatLocalTime(when, DATE_FORMAT)).append(LINE_END);
  return out;
}

CoordinateRowNumbers ReadCoordinateRow(std::string_view row) {
  if (LooksLikeStation(row)) {
    // A station label: X and Y follow it after a blank; the chainage is the station (of its
    // first part, before any "=" or "#").
    const std::size_t start = row.find_first_not_of(' ');
    const std::size_t blank = row.find(' ', start);
    const bool alone = blank == std::string_view::npos;
    const std::string_view label = row.substr(start, alone ? row.npos : blank - start);
    double station = 0;
    ParseStationMetres(label.substr(0, label.find_first_of("=#")), station);
    double fields[2];  // X, Y
    SplitFields(alone ? std::string_view() : row.substr(blank), fields, 2);
    return {station, fields[0], fields[1]};
  }
  if (InColumns(row))
    return {ColumnNumber(row, 0, STAKE_CHAINAGE_WIDTH),
            ColumnNumber(row, STAKE_X_OFFSET, STAKE_X_WIDTH),
            ColumnNumber(row, STAKE_Y_OFFSET, STAKE_Y_WIDTH)};
  double fields[3];  // chainage, X, Y
  SplitFields(row, fields, 3);
  return {fields[0], fields[1], fields[2]};
}

void AppendResultExportLine(std::string& out, ResultLayout layout, std::string_view row) {
  if (layout == ResultLayout::Cad) {
    const CoordinateRowNumbers numbers = ReadCoordinateRow(row);
    const double x = numbers.x;
    const double y = numbers.y;
    char text[FIXED_TEXT_MAX];
    out.append(text, WriteFixed(text, x, LENGTH_DECIMALS));
    out.push_back(',');
    out.append(text, WriteFixed(text, y, LENGTH_DECIMALS));
    double h = 0;
    if (ReadRowElevation(row, h)) {
      out.push_back(',');
      out.append(text, WriteFixed(text, h, LENGTH_DECIMALS));
    }
  } else {
    out.append(row);
  }
  out.append(LINE_END);
}

}  // namespace kelvane
