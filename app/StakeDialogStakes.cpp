// Commands of the results group: range run, added stake, export.
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/StakeDialog.hpp"
#include "app/StationDialog.hpp"
#include "control/FileSave.hpp"
#include "exchange/PointList.hpp"
#include "geometry/AngleText.hpp"
#include "stakes/EdgeStakes.hpp"
#include "stakes/ElevationColumn.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeEngine.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

/// The setting that keeps the mark of 含主点与终点: "1" checked, anything else unchecked.
constexpr const char* MAIN_POINTS_SETTING = "stakes/includeMainPoints";

/// Bytes of a result line, for reserving the list.
constexpr std::size_t RESULT_ROW_BYTES = COORDINATE_LINE_SIZE;
/// Export lines handed to the file at once: as much as it buffers, so it writes them itself.
constexpr std::size_t EXPORT_CHUNK_BYTES = 1 << 20;
/// Room beyond a chunk for the line that fills it.
constexpr std::size_t EXPORT_CHUNK_SLACK = 4096;

/// The record texts of control rows 1 to n; `records[0]` is row 1. The views stay valid while
/// the control list does not change, which no stake command does.
std::vector<std::string_view> ControlRecords(ui::Window& window, int n) {
  std::vector<std::string_view> records;
  records.reserve(static_cast<std::size_t>(n));
  for (int row = 1; row <= n; ++row) records.push_back(window.rowView(ID_CONTROL_LIST, row));
  return records;
}

/// In setting-out mode asks for the station and orientation points, offering the `last`
/// ones confirmed, which it then replaces; false on Cancel.
bool AskStation(ui::Toolkit& toolkit, int resultMode, std::optional<PlanStation>& last,
                StationSetup& setup) {
  if (resultMode != SettingOut) return true;
  StationDialog dialog(toolkit);
  if (last) {
    dialog.stationName = last->stationName;
    dialog.stationX = last->station.x;
    dialog.stationY = last->station.y;
    dialog.orientationName = last->orientationName;
    dialog.orientationX = last->orientation.x;
    dialog.orientationY = last->orientation.y;
  }
  if (toolkit.runModal(ui::STATION_DIALOG, dialog) != ui::IDOK) return false;
  setup.stationName = dialog.stationName;
  setup.orientationName = dialog.orientationName;
  setup.station = dialog.station();
  setup.orientation = dialog.orientation();
  last = PlanStation{setup.stationName, setup.orientationName, setup.station, setup.orientation};
  return true;
}

double DeflectionRadians(const std::string& angleText) {
  return ScanDouble(AngleTextToRadiansText(angleText));
}

/// The window's side of a command's stakes: lines go to the result list, the progress to the
/// bar, and the messages to message boxes (the azimuth's without an owner).
class ResultRows : public StakeListener {
 public:
  ResultRows(ui::Toolkit& toolkit, ui::Window& window) : toolkit_(toolkit), window_(window) {}
  void line(std::string_view text) override { window_.insertRow(ID_RESULT_LIST, -1, text); }
  void progress(int position) override { window_.setProgress(ID_PROGRESS, position); }
  void message(StakeMessage kind, std::string_view text) override {
    toolkit_.messageBox(text, ui::MESSAGE_CAPTION, ui::Buttons::Ok,
                        kind == StakeMessage::AzimuthError ? nullptr : &window_);
  }

 private:
  ui::Toolkit& toolkit_;
  ui::Window& window_;
};

/// The export lines of the result rows, gathered in chunks that the file takes without
/// copying them again. The tables' lines are the rows themselves and go straight in.
class ExportLines : public ui::RowVisitor {
 public:
  ExportLines(FileReplacer& file, ResultLayout layout)
      : file_(file), layout_(layout), chunk_(new char[CAPACITY]) {}
  void row(std::string_view text) override {
    if (layout_ == ResultLayout::Cad) {
      line_.clear();
      AppendResultExportLine(line_, layout_, text);
      put(line_, {});
    } else {
      put(text, LINE_END);
    }
  }
  void finish() { flush(); }

 private:
  static constexpr std::size_t CAPACITY = EXPORT_CHUNK_BYTES + EXPORT_CHUNK_SLACK;
  static constexpr std::string_view LINE_END = "\r\n";

  void put(std::string_view text, std::string_view end) {
    const std::size_t size = text.size() + end.size();
    if (used_ + size > CAPACITY) flush();
    if (size > CAPACITY) {  // an overflowed row longer than a whole chunk
      file_.write(text);
      file_.write(end);
      return;
    }
    std::memcpy(chunk_.get() + used_, text.data(), text.size());
    if (!end.empty()) std::memcpy(chunk_.get() + used_ + text.size(), end.data(), end.size());
    used_ += size;
    if (used_ >= EXPORT_CHUNK_BYTES) flush();
  }
  void flush() {
    file_.write(std::string_view(chunk_.get(), used_));
    used_ = 0;
  }

  FileReplacer& file_;
  ResultLayout layout_;
  std::unique_ptr<char[]> chunk_;
  std::size_t used_ = 0;
  std::string line_;  ///< one CAD line with its line end
};

/// Puts `header` as row 0 of the result list unless it is there already.
void PutHeader(ui::Window& window, std::string_view header) {
  if (window.rowView(ID_RESULT_LIST, 0) == header) return;
  window.deleteRow(ID_RESULT_LIST, 0);
  window.insertRow(ID_RESULT_LIST, 0, header);
}

}  // namespace

void StakeDialog::restoreIncludeMainPoints() {
  window().setChecked(ui::MENU_INCLUDE_MAIN_POINTS, toolkit_.setting(MAIN_POINTS_SETTING) == "1");
}

void StakeDialog::onIncludeMainPoints() {
  toolkit_.setSetting(MAIN_POINTS_SETTING,
                      window().isChecked(ui::MENU_INCLUDE_MAIN_POINTS) ? "1" : "0");
}

bool StakeDialog::checkDeflection() {
  if (IsAngleText(deflectionAngleText)) return true;
  message("请输入正确的角度（度.分秒）!");
  window().focusAndSelect(ID_DEFLECTION);
  return false;
}

bool StakeDialog::askStakeOptions(StakeOptions& options) {
  options.offset = lateralOffset;
  options.deflection = DeflectionRadians(deflectionAngleText);
  options.mode = resultMode;
  options.chainageLabels = chainageLabels();
  if (!AskStation(toolkit_, resultMode, lastStation_, options.station)) return false;
  const StationSetup& s = options.station;
  rememberPlanStation({s.stationName, s.orientationName, s.station, s.orientation});
  return true;
}

void StakeDialog::onCompute() {
  // Empty the results, showing the positions a row-by-row deletion from the top would. The
  // old rows are kept aside until the command has finished, to be put back if it fails.
  const int m = window().rowCount(ID_RESULT_LIST);
  if (m > 1) stepDownProgress(m, 1, m);
  ui::RowStore old;
  old.append(window().rowView(ID_RESULT_LIST, 0));
  window().swapRows(ID_RESULT_LIST, old);
  try {
    computeRange();
  } catch (...) {
    window().swapRows(ID_RESULT_LIST, old);
    throw;
  }
}

void StakeDialog::computeRange() {
  if (!transfer(ui::Direction::ToMembers) || !checkDeflection()) return;
  const int n = window().rowCount(ID_CONTROL_LIST) - 1;
  if (n < 2) {
    message(RefusalMessage(StakeRefusal::TooFewRecords));
    return;
  }
  StakeEngine engine(ControlRecords(window(), n));
  if (const StakeRefusal refusal = engine.checkRange(startChainage, endChainage, stakeInterval);
      refusal != StakeRefusal::None) {
    message(RefusalMessage(refusal));
    return;
  }
  StakeOptions options;
  if (!askStakeOptions(options)) return;
  options.mainPoints = window().isChecked(ui::MENU_INCLUDE_MAIN_POINTS);
  // With a profile the header gets the elevation's title; without one it is the mode's own.
  options.profile = stakeProfile();
  const bool centreElevation = useCrossSection(options, lateralOffset != 0);
  const char* modeHeader = resultMode == SettingOut ? SETTING_OUT_HEADER : COORDINATE_HEADER;
  if (options.profile)
    PutHeader(window(), HeaderWithElevation(modeHeader, centreElevation));
  else if (HasElevationTitle(window().rowView(ID_RESULT_LIST, 0)))
    PutHeader(window(), modeHeader);

  const double stakes = (StakeEngine::StakeCount(startChainage, endChainage, stakeInterval) +
                         (options.mainPoints ? engine.recordCount() : 0)) *
                        (options.edges ? EDGE_STAKE_LINES : 1);
  if (!(stakes <= MAX_RUN_STAKES)) {
    message(RefusalMessage(StakeRefusal::TooManyStakes));
    return;
  }
  window().reserveRows(ID_RESULT_LIST, static_cast<std::size_t>(stakes), RESULT_ROW_BYTES);
  ResultRows rows(toolkit_, window());
  // A run stopped at an element that cannot be computed keeps the lines made before it.
  engine.run(startChainage, endChainage, stakeInterval, options, rows,
             window().progress(ID_PROGRESS));

  resultCount = window().rowCount(ID_RESULT_LIST) - 1;
  transfer(ui::Direction::ToWindow);
  resultsSaved = 0;
}

void StakeDialog::onAddStake() {
  if (!transfer(ui::Direction::ToMembers) || !checkDeflection()) return;
  const int n = window().rowCount(ID_CONTROL_LIST) - 1;
  if (n < 2) return;
  StakeEngine engine(ControlRecords(window(), n));
  if (const StakeRefusal refusal = engine.checkStake(stakeChainage);
      refusal != StakeRefusal::None) {
    message(RefusalMessage(refusal));
    return;
  }
  StakeOptions options;
  if (!askStakeOptions(options)) return;
  options.profile = stakeProfile();
  const bool centreElevation = useCrossSection(options, lateralOffset != 0);
  if (options.profile) {
    // Once one stake has an offset the column holds the centre line's elevation (unless a
    // cross-section gives each stake its own).
    const std::string_view title = ElevationTitleOf(window().rowView(ID_RESULT_LIST, 0));
    const bool centre =
        centreElevation || (!options.crossSection && title == CENTRE_ELEVATION_TITLE);
    PutHeader(window(), HeaderWithElevation(resultMode == SettingOut ? SETTING_OUT_HEADER
                                                                     : COORDINATE_HEADER,
                                            centre));
  }

  const int before = window().rowCount(ID_RESULT_LIST);
  ResultRows rows(toolkit_, window());
  bool placed = false;
  try {
    placed = engine.stakes(std::span<const double>(&stakeChainage, 1), options, rows);
  } catch (...) {
    window().truncateRows(ID_RESULT_LIST, before);
    throw;
  }
  if (!placed) return;

  resultCount = window().rowCount(ID_RESULT_LIST) - 1;
  transfer(ui::Direction::ToWindow);
  resultsSaved = 0;
}

void StakeDialog::onSaveResults() {
  if (!transfer(ui::Direction::ToMembers)) return;
  ui::FileDialogRequest request;
  request.open = false;
  // Setting-out lines hold no coordinates: the drawing and the point list are not offered.
  request.filter = resultMode == SettingOut ? std::string(RESULT_FILE_FILTER)
                                            : WithPointExportFilters(RESULT_FILE_FILTER);
  request.defaultExtension = RESULT_FILE_EXTENSION;
  if (const StationLabels* labels = chainageLabels())
    request.defaultName = DefaultResultFileName(
        labels->text(startChainage), labels->text(endChainage), stakeInterval, lateralOffset);
  else
    request.defaultName =
        DefaultResultFileName(startChainage, endChainage, stakeInterval, lateralOffset);
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;
  if (choice.filterIndex >= DXF_FILTER_INDEX) return savePointExport(choice);

  const ResultLayout layout = ChooseResultLayout(resultMode, choice.filterIndex);
  // An export can be made again from the control data at any time, so it is not synced to
  // the disk; the old file is still replaced only by a complete new one.
  FileReplacer file(choice.path, /*syncToDisk=*/false);
  std::vector<StationSetup> stations;
  for (const PlanStation& s : resultStations())
    stations.push_back({s.stationName, s.orientationName, s.station, s.orientation});
  file.write(ResultExportHead(layout, choice.name, toolkit_.now(), stations,
                              ElevationTitleOf(window().rowView(ID_RESULT_LIST, 0))));
  ExportLines lines(file, layout);
  window().visitRows(ID_RESULT_LIST, 1, lines);
  lines.finish();
  if (!file.commit()) {
    message("文件保存失败!");
    return;
  }
  resultsSaved = 1;
}

}  // namespace kelvane
