/*
 * Turns reverse computation results into fixed-width text rows and joins finished rows into the
 * text of an export file. The header and the point rows pad to the same width constants, which
 * keeps their columns aligned. ReverseExport takes the rows as given and puts them below the title
 * lines.
 */
#include "stakes/ReverseTable.hpp"

#include "stakes/ChainageLabels.hpp"
#include "stakes/ResultExport.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {
namespace {

constexpr int LENGTH_DECIMALS = 3;  ///< "%.3lf"
constexpr const char* LINE_END = "\r\n";

void AppendPadded(std::string& line, std::string_view text, std::size_t width) {
  line.append(PadRight(text, width));
}

}  // namespace

const char* const REVERSE_FILE_NAME = "坐标反算.txt";
const char* const REVERSE_FILE_FILTER = "文本文件 (*.txt)|*.txt||";

std::string ReverseHeader() {
  std::string line;
  AppendPadded(line, "点名", REVERSE_NAME_WIDTH);
  AppendPadded(line, "X坐标", REVERSE_X_WIDTH);
  AppendPadded(line, "Y坐标", REVERSE_Y_WIDTH);
  AppendPadded(line, "桩号", REVERSE_CHAINAGE_WIDTH);
  AppendPadded(line, "偏距", REVERSE_OFFSET_WIDTH);
  return line;
}

std::string ReverseRow(const ReversePoint& p, const StationLabels* stations) {
  std::string line;
  AppendPadded(line, p.name, REVERSE_NAME_WIDTH);
  AppendPadded(line, FormatFixed(p.point.x, LENGTH_DECIMALS), REVERSE_X_WIDTH);
  AppendPadded(line, FormatFixed(p.point.y, LENGTH_DECIMALS), REVERSE_Y_WIDTH);
  switch (p.result.status) {
    case ReverseStatus::Ok:
      if (stations) {
        std::string station = stations->stationText(p.result.chainage);
        // Padding adds nothing to a full column, so a label of 12 bytes or more would run into the
        // offset. With the blank, a 12-byte label takes 13 bytes and moves the offset one place
        // right.
        if (station.size() >= REVERSE_CHAINAGE_WIDTH) station += ' ';
        AppendPadded(line, station, REVERSE_CHAINAGE_WIDTH);
      } else {
        AppendPadded(line, FormatFixed(p.result.chainage, LENGTH_DECIMALS), REVERSE_CHAINAGE_WIDTH);
      }
      AppendPadded(line, FormatFixed(p.result.offset, LENGTH_DECIMALS), REVERSE_OFFSET_WIDTH);
      break;
    case ReverseStatus::BeyondStart:
      AppendPadded(line, "起点之前", REVERSE_CHAINAGE_WIDTH);
      // The blank offset still takes its 10 bytes, so the row is as long as one with a result.
      AppendPadded(line, "", REVERSE_OFFSET_WIDTH);
      break;
    case ReverseStatus::BeyondEnd:
      AppendPadded(line, "终点之后", REVERSE_CHAINAGE_WIDTH);
      AppendPadded(line, "", REVERSE_OFFSET_WIDTH);
      break;
    case ReverseStatus::Far:
      AppendPadded(line, "距线路过远", REVERSE_CHAINAGE_WIDTH);
      AppendPadded(line, "", REVERSE_OFFSET_WIDTH);
      break;
  }
  return line;
}

std::string ReverseExport(const std::vector<std::string>& rows, std::string_view fileName,
                          std::time_t when) {
  std::string out = ResultExportTitleLines(fileName, when);
  // Rows come without line ends; each gets its CR LF here, the last one included.
  for (const std::string& row : rows) out.append(row).append(LINE_END);
  return out;
}

}  // namespace kelvane
