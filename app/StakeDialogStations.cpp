// Stations of the main window: the station equations beside the control file and the
// station notation setting.
#include <filesystem>
#include <string>

#include "app/StakeDialog.hpp"
#include "road/StationEquationFile.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

void StakeDialog::onStationNotation() {
  stationNotation = window().isChecked(ui::MENU_STATION_NOTATION);
  toolkit_.setFlagSetting(STATION_NOTATION_SETTING, stationNotation);
}

void StakeDialog::loadEquations(const std::filesystem::path& controlFile) {
  equations = StationEquations();
  const std::filesystem::path path = EquationFileFor(controlFile);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::string why;
  if (!LoadEquationFile(path, equations, why))
    message((why + "\n断链文件未用，里程按连续长度计算。").c_str());
}

void StakeDialog::adoptEquations(std::vector<StationEquation> imported) {
  std::string why;
  StationEquations model;
  model.assign(imported, why);  // in order: the import has tested them
  if (!SaveEquationsBeside(controlPath, imported)) message("断链文件保存失败!");
  equations = std::move(model);
}

const ChainageLabels* StakeDialog::chainageLabels() const {
  return stationNotation || !equations.empty() ? &stationLabels_ : nullptr;
}

}  // namespace kelvane
