/*
 * Reads stakes back out of the text rows of coordinate results and writes them as a
 * comma-separated list. ResultPoints does the reading, and PointListFromResults formats what it
 * returns, naming the points through ResultPointName. The file also extends a file dialog filter,
 * whose entry order has to agree with the filter index constants.
 */
#include "exchange/PointList.hpp"

#include "exchange/StakeExport.hpp"
#include "stakes/EdgeStakes.hpp"
#include "road/Station.hpp"
#include "road/StationEquations.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultExport.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int DECIMALS = 3;  ///< "%.3lf"

bool IsStationLabelChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
         c == '-' || c == '.' || c == '#' || c == '=';
}

}  // namespace

const char* const POINT_EXPORT_FILTERS = "DXF 图形 (*.dxf)|*.dxf|坐标点列表 (*.dat)|*.dat|";

std::string ResultPointName(const ResultPoint& point) {
  // Chainage 1200.5 without a label and with side -1 gives "1200.500L"; label "K1+200" with side 0
  // stays as it is.
  std::string name = point.label.empty() ? FormatFixed(point.chainage, DECIMALS) : point.label;
  if (point.side != 0) name += point.side < 0 ? 'L' : 'R';
  return name;
}

std::vector<ResultPoint> ResultPoints(const std::vector<std::string>& rows,
                                      const StationEquations* equations) {
  // One point is pushed for each row, in row order; StakeSurveyPoints relies on this to pair a
  // point with its row.
  std::vector<ResultPoint> points;
  points.reserve(rows.size());
  for (const std::string& row : rows) {
    const CoordinateRowNumbers n = ReadCoordinateRow(row);
    ResultPoint p;
    p.chainage = n.chainage;
    p.x = n.x;
    p.y = n.y;
    if (LooksLikeStation(row)) {
      const std::size_t start = row.find_first_not_of(' ');
      p.label = row.substr(start, row.find(' ', start) - start);
      // A station label is letters, digits and "+-.#="; anything else is no label of ours.
      for (char c : p.label)
        if (!IsStationLabelChar(c)) {
          // Without a label ResultPointName falls back to the chainage.
          p.label.clear();
          break;
        }
      // The parse goes into a local, so a label the equations refuse leaves the chainage that was
      // read from the row.
      double length = 0;
      std::string why;
      if (equations && !equations->empty() && equations->parseLength(p.label, length, why))
        p.chainage = length;
    }
    p.hasHeight = ReadRowElevation(row, p.height);
    p.side = EdgeSideOfRow(row);
    points.push_back(std::move(p));
  }
  return points;
}

std::string PointListFromResults(const std::vector<std::string>& rows) {
  std::string out;
  for (const ResultPoint& p : ResultPoints(rows)) {
    out += ResultPointName(p);
    out += ",,";
    out += FormatFixed(p.y, DECIMALS);
    out += ',';
    out += FormatFixed(p.x, DECIMALS);
    out += ',';
    if (p.hasHeight) out += FormatFixed(p.height, DECIMALS);
    out += "\r\n";
  }
  return out;
}

std::string WithPointExportFilters(std::string_view filter) {
  std::string out(filter);
  // The closing "||" loses one bar and a filter without a final bar gains one: "a|*.a||" and
  // "a|*.a" both become "a|*.a|". Both appended lists end in a bar, so the single bar added last
  // restores the closing "||".
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "||") == 0)
    out.pop_back();
  else if (!out.empty() && out.back() != '|')
    out += '|';
  out += POINT_EXPORT_FILTERS;
  out += INSTRUMENT_EXPORT_FILTERS;
  out += '|';
  return out;
}

}  // namespace kelvane
