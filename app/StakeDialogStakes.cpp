// Commands of the results group: range run, added stake, export.
#include <cmath>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/FileSave.hpp"
#include "geometry/AngleText.hpp"
#include "stakes/AzimuthMessage.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

/// Most stakes one range run may produce; beyond it the result list would exhaust memory.
constexpr double MAX_RUN_STAKES = 10000000.0;
/// Full scale of the progress bar.
constexpr int PROGRESS_FULL = 100;
/// Bytes of a result line, for reserving the list.
constexpr std::size_t RESULT_ROW_BYTES = COORDINATE_LINE_SIZE;

/// Station and orientation for the setting-out lines; empty names and (0, 0) otherwise.
struct StationParameters {
  std::string stationName;
  std::string orientationName;
  PlanePoint station{0.0, 0.0};
  PlanePoint orientation{0.0, 0.0};
};

/// The record texts of control rows 1 to n; `records[0]` is row 1.
std::vector<std::string> ControlRecords(ui::Window& window, int n) {
  std::vector<std::string> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int row = 1; row <= n; ++row) records.push_back(window.rowText(ID_CONTROL_LIST, row));
  return records;
}

/// In setting-out mode asks for the station and orientation points; false on Cancel.
bool AskStation(ui::Toolkit& toolkit, int resultMode, StationParameters& parameters) {
  if (resultMode != SettingOut) return true;
  StationDialog dialog(toolkit);
  if (toolkit.runModal(ui::STATION_DIALOG, dialog) != ui::IDOK) return false;
  parameters.stationName = dialog.stationName;
  parameters.orientationName = dialog.orientationName;
  parameters.station = dialog.station();
  parameters.orientation = dialog.orientation();
  return true;
}

double DeflectionRadians(const std::string& angleText) {
  return ScanDouble(AngleTextToRadiansText(angleText));
}

}  // namespace

void StakeDialog::onCompute() {
  // Empty the results, showing the positions a row-by-row deletion from the top would.
  const int m = window().rowCount(ID_RESULT_LIST);
  if (m > 1) {
    stepDownProgress(m, 1, m);
    window().truncateRows(ID_RESULT_LIST, 1);
  }

  transfer(ui::Direction::ToMembers);
  const int n = window().rowCount(ID_CONTROL_LIST) - 1;
  if (n < 2) {
    message("请检查是否打开控制文件!");
    return;
  }
  const std::vector<std::string> records = ControlRecords(window(), n);
  const ChainageTable table = BuildChainageTable(records);
  if (startChainage < table.front().chainage || endChainage > table.back().chainage) {
    message("输入的桩号超出了范围!");
    return;
  }
  // An interval below the chainages' resolution would never move the running chainage.
  if (startChainage > endChainage || stakeInterval <= 0 ||
      startChainage + stakeInterval == startChainage ||
      endChainage + stakeInterval == endChainage) {
    message("输入的起止桩号无效!");
    return;
  }
  const double steps = (endChainage - startChainage) / stakeInterval;
  const double stakes = std::floor(steps) + 1;
  if (stakes > MAX_RUN_STAKES) {
    message("桩数过多，请增大桩间距!");
    return;
  }
  const double deflection = DeflectionRadians(deflectionAngleText);

  StationParameters sp;
  if (!AskStation(toolkit_, resultMode, sp)) return;
  rememberPlanStation({sp.stationName, sp.orientationName, sp.station, sp.orientation});

  window().reserveRows(ID_RESULT_LIST, static_cast<std::size_t>(stakes), RESULT_ROW_BYTES);
  AzimuthMessage alarm(toolkit_);
  // Nothing else moves the bar during the loop, so its position is read once.
  int shown = window().progress(ID_PROGRESS);
  long long k = 0;
  double c = startChainage;
  for (;;) {
    ++k;
    if (steps > 0 && shown < PROGRESS_FULL) {
      const double position = std::trunc(static_cast<double>(k * PROGRESS_FULL) / steps);
      if (position > shown) {
        shown = position >= PROGRESS_FULL ? PROGRESS_FULL : static_cast<int>(position);
        window().setProgress(ID_PROGRESS, shown);
      }
    }
    const BracketRows rows = FindBracketRows(table, c);
    const std::string line = ComputeStakeLine(
        c, records[static_cast<std::size_t>(rows.first - 1)],
        records[static_cast<std::size_t>(rows.second - 1)], lateralOffset, deflection, resultMode,
        sp.station, sp.orientation, sp.stationName, sp.orientationName, &alarm);
    window().insertRow(ID_RESULT_LIST, -1, line);
    const double next = c + stakeInterval;
    // A tie rounding to even can stall the sum inside the range although both ends advance.
    if (next == c) break;
    c = next;
    if (!(c <= endChainage)) break;
  }

  resultCount = window().rowCount(ID_RESULT_LIST) - 1;
  transfer(ui::Direction::ToWindow);
  resultsSaved = 0;
}

void StakeDialog::onAddStake() {
  transfer(ui::Direction::ToMembers);
  const int n = window().rowCount(ID_CONTROL_LIST) - 1;
  if (n < 2) return;
  const std::vector<std::string> records = ControlRecords(window(), n);
  const ChainageTable table = BuildChainageTable(records);
  if (stakeChainage < table.front().chainage || stakeChainage > table.back().chainage) {
    message("输入的桩号超出了范围!");
    return;
  }
  const double deflection = DeflectionRadians(deflectionAngleText);
  const BracketRows rows = FindBracketRows(table, stakeChainage);

  StationParameters sp;
  if (!AskStation(toolkit_, resultMode, sp)) return;
  rememberPlanStation({sp.stationName, sp.orientationName, sp.station, sp.orientation});

  AzimuthMessage alarm(toolkit_);
  const std::string line = ComputeStakeLine(
      stakeChainage, records[static_cast<std::size_t>(rows.first - 1)],
      records[static_cast<std::size_t>(rows.second - 1)], lateralOffset, deflection, resultMode,
      sp.station, sp.orientation, sp.stationName, sp.orientationName, &alarm);
  window().insertRow(ID_RESULT_LIST, -1, line);

  resultCount = window().rowCount(ID_RESULT_LIST) - 1;
  transfer(ui::Direction::ToWindow);
  resultsSaved = 0;
}

void StakeDialog::onSaveResults() {
  transfer(ui::Direction::ToMembers);
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = RESULT_FILE_FILTER;
  request.defaultExtension = RESULT_FILE_EXTENSION;
  request.defaultName =
      DefaultResultFileName(startChainage, endChainage, stakeInterval, lateralOffset);
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;

  const ResultLayout layout = ChooseResultLayout(resultMode, choice.filterIndex);
  // An export can be made again from the control data at any time, so it is not synced to
  // the disk; the old file is still replaced only by a complete new one.
  FileReplacer file(choice.path, /*syncToDisk=*/false);
  file.write(ResultExportHead(layout, choice.name, toolkit_.now()));
  const int rowCount = window().rowCount(ID_RESULT_LIST);
  std::string line;
  for (int row = 1; row < rowCount; ++row) {
    line.clear();
    AppendResultExportLine(line, layout, window().rowView(ID_RESULT_LIST, row));
    file.write(line);
  }
  if (!file.commit()) {
    message("文件保存失败!");
    return;
  }
  resultsSaved = 1;
}

}  // namespace kelvane
