// Stations of the main window: the station equations beside the control file and the
// station notation setting.
#include <filesystem>
#include <string>

#include "app/StakeDialog.hpp"
#include "road/StationEquationFile.hpp"
#include "stakes/ChainageTable.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

// The setting is written at every toggle as "1" or "0"; chainageLabels reads the member, so the
// next call already follows the new choice.
void StakeDialog::onStationNotation() {
  stationNotation = window().isChecked(ui::MENU_STATION_NOTATION);
  toolkit_.setSetting(STATION_NOTATION_SETTING, stationNotation ? "1" : "0");
}

void StakeDialog::loadEquations(const std::filesystem::path& controlFile) {
  // The old equations go first, so that the early returns below leave none in force rather than
  // those of the previous control file.
  equations = StationEquations();
  equationFile_.clear();
  if (controlFile.empty()) return;
  const std::filesystem::path path = EquationFileFor(controlFile);
  // With an error_code a failed lookup does not throw; it counts as no equation file.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::string why;
  if (!ReadEquationFile(path, equationFile_, why) || !equations.assign(equationFile_, why))
    message((why + "\n断链文件未用，里程按连续长度计算。").c_str());
}

void StakeDialog::showRoadLength() {
  const int rows = window().rowCount(ID_CONTROL_LIST);
  // Row 0 is passed over below, so 3 rows mean two records, the fewest that span a length.
  if (equations.empty() || rows < 3) {
    if (!window().text(ID_ROAD_LENGTH).empty()) window().setText(ID_ROAD_LENGTH, "");
    return;
  }
  std::vector<std::string_view> records;
  for (int row = 1; row < rows; ++row) records.push_back(window().rowView(ID_CONTROL_LIST, row));
  const ChainageTable table = BuildChainageTable(records);
  // The table holds continuous chainages, while RoadLengthBetween takes stations; both ends are
  // converted first.
  const double start = equations.stationAt(table.front().chainage);
  const double end = equations.stationAt(table.back().chainage);
  const std::string text = "路线长" +
                           FormatFixed(RoadLengthBetween(start, end, equations.equations()), 3) +
                           "米（" + equations.format(table.front().chainage, 3) + "至" +
                           equations.format(table.back().chainage, 3) + "，断链" +
                           FormatInt(static_cast<long long>(equations.size())) + "处）";
  window().setText(ID_ROAD_LENGTH, text);
}

const StationLabels* StakeDialog::chainageLabels() const {
  // The pointer is to a member and lives only as long as the dialog; null means no station labels.
  return stationNotation || !equations.empty() ? &stationLabels_ : nullptr;
}

}  // namespace kelvane
