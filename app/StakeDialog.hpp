#pragma once
// The main window "道路中/边桩计算": owner of all state of a run, and its command handlers.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "view/ProfileDrawing.hpp"
#include "road/ProfileFile.hpp"
#include "road/CrossSectionFile.hpp"
#include "stakes/ReverseTable.hpp"
#include "app/IntersectionDialog.hpp"
#include "app/StationFields.hpp"
#include "road/StationEquations.hpp"
#include "stakes/ChainageLabels.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"
#include "view/PlanData.hpp"

namespace kelvane {

struct StakeOptions;
struct LandXmlDocument;
struct LandXmlAlignment;

/// Control IDs of the main window.
enum MainControl : int {
  ID_OPEN_CREATE = 1,
  ID_CHAINAGE = 1001,
  ID_LINE_TYPE = 1002,
  ID_X = 1004,
  ID_Y = 1005,
  ID_CONTROL_LIST = 1006,
  ID_FILE_NAME = 1007,
  ID_ADD_MODIFY = 1008,
  ID_DELETE = 1009,
  ID_SEGMENT_COUNT = 1010,
  ID_SAVE_CONTROL = 1011,
  ID_RADIUS = 1013,
  ID_START = 1014,
  ID_END = 1015,
  ID_INTERVAL = 1016,
  ID_OFFSET = 1017,
  ID_COMPUTE = 1018,
  ID_SAVE_RESULTS = 1019,
  ID_STAKE = 1020,
  ID_ADD_STAKE = 1021,
  ID_RESULT_LIST = 1022,
  ID_RESULT_COUNT = 1023,
  ID_DEFLECTION = 1024,
  ID_PROGRESS = 1029,
  ID_COORDINATES_MODE = 1030,
  ID_SETTING_OUT_MODE = 1031,
  ID_ROAD_LENGTH = 1032,  ///< length of the road with its station equations; empty without
  ID_PROFILE_STATUS = 1050,  ///< the line under the control data: 纵断面: …
  ID_CROSS_SECTION_STATUS = 1051,  ///< the line under the control data: 横断面: …
};

/// File dialog filter of the control data files that the later commands save.
inline constexpr const char* CONTROL_SAVE_FILTER = "控制数据文件 (*.kvd)|*.kvd||";

/// Key of the remembered 桩号以K格式显示 setting.
inline constexpr const char* STATION_NOTATION_SETTING = "stations/notation";

class StakeDialog : public ui::DialogHandler {
 public:
  explicit StakeDialog(ui::Toolkit& toolkit);

  // Members bound to controls, in declaration order (values at construction).
  int controlSaved = 1;
  int resultsSaved = 1;
  std::string lineTypeText;
  std::string fileName;
  std::string selectedControlRow;
  int segmentCount = 0;
  std::string chainageText;
  std::string xText;
  std::string yText;
  std::string radiusText;
  double startChainage = 0.0;
  double endChainage = 0.0;
  double stakeChainage = 0.0;
  int resultCount = 0;
  double lateralOffset = 0.0;
  double stakeInterval = 50.0;
  std::string selectedResultRow;
  std::string deflectionAngleText = "90.0000";
  int resultMode = 0;
  /// Full path of the control data file; `fileName` shows its name alone.
  std::filesystem::path controlPath;
  /// Points of the reverse computation with their feet, kept from one opening of its dialog
  /// to the next.
  ReverseSession reverse;
  /// Station equations of NAME.kvb beside the control file (none without one): with them the
  /// chainage fields are stations, and the members above hold lengths along the road.
  StationEquations equations;
  /// 工具 → 桩号以K格式显示: result chainages in station notation (remembered between runs).
  bool stationNotation = false;
  /// The JD table of 交点法, kept from one opening of its dialog to the next.
  JdSession intersection;
  /// The profile NAME.kvz read with the control data file NAME.kvd.
  ProfileLoad profile;

  /// Reads the profile beside the control data file and shows its status line.
  void loadProfile();
  /// Shows the profile's state in the line under the control data.
  void showProfileStatus();
  /// The profile for the stakes; nullptr when none is loaded.
  const Profile* stakeProfile() const;
  /// 工具 → 纵断面: the profile dialog over NAME.kvz; the profile is read again after it.
  void onProfile();
  /// 工具 → 纵断面图: the profile view.
  void onProfileView();
  /// What the profile view shows now: the profile and the stakes of the result list.
  ProfileViewData profileViewData() const;
  /// Redraws the profile view when it is open.
  void refreshProfileView();
  /// The cross-section NAME.kvc read with the control data file NAME.kvd.
  CrossSectionLoad crossSection;

  /// Reads the cross-section beside the control data file and shows its status line.
  void loadCrossSection();
  /// The cross-section for the stakes; nullptr when none is loaded.
  const CrossSection* stakeCrossSection() const;
  /// 工具 → 横断面: the cross-section dialog over NAME.kvc.
  void onCrossSection();
  /// 工具 → 边桩: while checked 计算 and 加桩 give the edge stakes with the centre.
  void onEdgeStakes();
  /// Gives `options` the cross-section and the edge stakes of the window; true when the
  /// elevation column then holds the centre line's elevation (an offset without cross-fall).
  bool useCrossSection(StakeOptions& options, bool offset) const;
  /// The superelevation of an imported alignment as a cross-section, with the crown and
  /// widths the user gives (dialog 146); empty when it has none or the user declines.
  CrossSection importedCrossSection(const LandXmlDocument& document,
                                    const LandXmlAlignment& alignment,
                                    const std::vector<std::string>& records);

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;
  void onSysCommand(int command) override;

  // Commands.
  void onOpenCreate();
  void onAddModify();
  void onControlSelChange();
  void onDeleteRecord();
  void onSaveControl();
  /// 文件 → 另存为: writes the control list into a file chosen now, which becomes the open one.
  void onSaveControlAs();
  void onCompute();
  void onAddStake();
  void onSaveResults();
  void onCoordinatesMode();
  void onSettingOutMode();
  /// 工具 → 检查线形: the check dialog over the control records.
  void onCheckAlignment();
  /// 工具 → 坐标反算: the reverse computation dialog.
  void onReverse();
  /// 工具 → 含主点与终点: keeps the item's new mark for the next runs of the program.
  void onIncludeMainPoints();

  /// Opens `choice` once the window is up, as "打开/创建" does with that file chosen.
  void openAtStart(ui::FileChoice choice) { startChoice_ = std::move(choice); }
  void onImportLandXml();
  void onExportLandXml();
  void onPlanView();
  /// 工具 → 桩号以K格式显示 toggled.
  void onStationNotation();
  /// Reads NAME.kvb beside `controlFile` into `equations` (none when there is no such file;
  /// a file that cannot be read is told and leaves none).
  void loadEquations(const std::filesystem::path& controlFile);
  /// Shows the road's length from its stations and equations in ID_ROAD_LENGTH (emptied when
  /// there are no equations).
  void showRoadLength();
  /// The chainage column of the next results: null for "%.3lf" metres.
  const StationLabels* chainageLabels() const;
  /// 工具 → 交点法: the JD table and the control records made from it.
  void onIntersectionPoints();

  /// What the plan view shows now: the control rows, the result rows read as stakes, the
  /// station of the setting-out results, the findings and the reverse points below.
  PlanData planData() const;
  /// Redraws the plan view when it is open.
  void refreshPlanView();
  /// Marks for the plan view; each setter redraws it.
  void setPlanFindings(std::vector<PlanFinding> findings);
  void setPlanReversePoints(std::vector<PlanReversePoint> points);

  /// The window while it runs; valid from onInitDialog.
  ui::Window& window() { return *window_; }

 private:
  /// Copies fields to members (ToMembers) or members to fields; false when a field is refused,
  /// and then no member changes.
  bool transfer(ui::Direction direction);
  /// Refuses a deflection angle that is not an angle text, with the focus on its field.
  bool checkDeflection();
  /// Marks 含主点与终点 as the user left it.
  void restoreIncludeMainPoints();
  /// The run's options from the members, in setting-out mode with the station dialog's
  /// points (remembered for the plan view); false when that dialog is cancelled.
  bool askStakeOptions(StakeOptions& options);
  /// The close questions, then the end of the run.
  void closeSequence();
  /// The range run after the result list was emptied.
  void computeRange();
  /// Runs a command so that no exception leaves it: a failing command is told as out of
  /// memory, and the lists it changed are put back.
  template <typename Command>
  void guarded(int id, Command&& command);
  /// Shows `text` with the caption "温馨提示!" and the warning icon; returns the button.
  int message(const char* text, ui::Buttons buttons = ui::Buttons::Ok);
  /// Sets the progress bar to k * 100 / divisor for k from `from` down to `to`, each distinct
  /// position once, as a row-by-row emptying would show them.
  void stepDownProgress(long long from, long long to, long long divisor);
  /// Empties the result list with the radio buttons' progress and puts `header` as row 0.
  void resetResults(const char* header);
  /// "打开/创建" after the file dialog: loads, or offers to create, the chosen file.
  void openChosen(const ui::FileChoice& choice);
  /// Writes the results as a DXF drawing or a point list (the file types after the tables).
  void savePointExport(const ui::FileChoice& choice);
  /// Asks whether unsaved edits of the control list go to their file first; false when they
  /// should and the save failed.
  bool offerToSaveEdits();
  /// Reads the station equations, the profile and the cross-section beside the open control
  /// data file.
  void loadRoadFiles();
  /// Puts `records` into the control list as the content of the file at `path`, with the
  /// road's files beside it.
  void showControlFile(const std::vector<std::string>& records, std::filesystem::path path,
                       std::string name);
  /// The control records changed: the road's length is shown again, the marks of the last
  /// check and of the reverse computation belong to the old ones and are dropped, and the plan
  /// view is fitted to what remains.
  void roadChanged();
  /// The title bar: the control data file's name, with "*" while it holds unsaved changes.
  void showTitle();
  /// Replaces the control list with `records` made by `source` (GBK, for the question) after
  /// the confirmation and the save question, asking for a .kvd (offering `defaultName`) when
  /// none is open; leaves them unsaved. False when the user declined.
  bool replaceControlRecords(const std::vector<std::string>& records, const std::string& source,
                             const std::string& defaultName);

  void runCommand(int id);
  /// Centres the plan view on the selected row of the control list or the result list.
  void centrePlanOnSelection(int listId);

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  StationFieldText stationFields_{equations};
  StationLabels stationLabels_{&equations};
  /// The equations of NAME.kvb as read, also when they cannot be used: the check tells why.
  std::vector<StationEquation> equationFile_;
  std::vector<ui::Binding> bindings_;
  ui::FileChoice startChoice_;
  /// Records the station of the rows a command is about to append.
  void rememberPlanStation(PlanStation station);
  /// The station of result row `row`; nullptr when no command recorded one.
  const PlanStation* planStationOfRow(int row) const;

  /// Stations of the result rows: each from its first row up to the next one's.
  std::vector<std::pair<int, PlanStation>> planStations_;
  /// The different stations of the result rows there are, in the order of their rows.
  std::vector<PlanStation> resultStations() const;
  /// The last station and orientation confirmed in the station dialog, offered by the next.
  std::optional<PlanStation> lastStation_;
  std::vector<PlanFinding> planFindings_;
  std::vector<PlanReversePoint> planReversePoints_;
  /// The JD table's points while the control records are the ones made from it.
  std::vector<PlanIntersection> planIntersections_;
  bool refitPlan_ = false;  ///< the plan view is fitted again when it next shows the data
};

}  // namespace kelvane
