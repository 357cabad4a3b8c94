#include "exchange/PointList.hpp"

#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr int DECIMALS = 3;  ///< "%.3lf"

double Column(std::string_view row, std::size_t offset, std::size_t width) {
  if (offset >= row.size()) return 0.0;
  return ScanDouble(row.substr(offset, width));
}

}  // namespace

const char* const POINT_EXPORT_FILTERS = "DXF 图形 (*.dxf)|*.dxf|坐标点列表 (*.dat)|*.dat|";

std::vector<ResultPoint> ResultPoints(const std::vector<std::string>& rows) {
  std::vector<ResultPoint> points;
  points.reserve(rows.size());
  for (const std::string& row : rows)
    points.push_back({Column(row, 0, STAKE_CHAINAGE_WIDTH),
                      Column(row, STAKE_X_OFFSET, STAKE_X_WIDTH),
                      Column(row, STAKE_Y_OFFSET, STAKE_Y_WIDTH)});
  return points;
}

std::string PointListFromResults(const std::vector<std::string>& rows) {
  std::string out;
  for (const ResultPoint& p : ResultPoints(rows)) {
    out += FormatFixed(p.chainage, DECIMALS);
    out += ",,";
    out += FormatFixed(p.y, DECIMALS);
    out += ',';
    out += FormatFixed(p.x, DECIMALS);
    out += ",\r\n";
  }
  return out;
}

std::string WithPointExportFilters(std::string_view filter) {
  std::string out(filter);
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "||") == 0)
    out.pop_back();
  else if (!out.empty() && out.back() != '|')
    out += '|';
  out += POINT_EXPORT_FILTERS;
  out += '|';
  return out;
}

}  // namespace kelvane
