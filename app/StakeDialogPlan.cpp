// The plan view's data: kept current from the lists after every command that changes them.
#include <string>
#include <utility>
#include <vector>

#include "app/StakeDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ResultHeaders.hpp"
#include "text/NumberText.hpp"

namespace kelvane {

PlanData StakeDialog::planData() const {
  PlanData data;
  data.fileName = fileName;
  const ui::Window& w = *window_;
  const int controlRows = w.rowCount(ID_CONTROL_LIST);
  data.records.reserve(static_cast<std::size_t>(controlRows > 1 ? controlRows - 1 : 0));
  for (int row = 1; row < controlRows; ++row)
    data.records.push_back(w.rowText(ID_CONTROL_LIST, row));

  // The header row tells the layout of the lines under it.
  const int resultRows = w.rowCount(ID_RESULT_LIST);
  data.resultMode = resultRows > 0 && w.rowView(ID_RESULT_LIST, 0) == SETTING_OUT_HEADER
                        ? SettingOut
                        : Coordinates;
  data.hasStation = data.resultMode == SettingOut && resultRows > 1;
  if (data.hasStation) data.station = planStation_;
  data.stakes.reserve(static_cast<std::size_t>(resultRows > 1 ? resultRows - 1 : 0));
  PlanStake stake{};
  for (int row = 1; row < resultRows; ++row)
    if (ReadPlanStake(w.rowView(ID_RESULT_LIST, row), data.resultMode, planStation_, stake))
      data.stakes.push_back(stake);

  data.findings = planFindings_;
  data.reversePoints = planReversePoints_;
  return data;
}

void StakeDialog::onPlanView() {
  toolkit_.showPlanView(planData());
}

void StakeDialog::refreshPlanView() {
  if (toolkit_.planViewShown()) toolkit_.updatePlanView(planData());
}

void StakeDialog::setPlanFindings(std::vector<PlanFinding> findings) {
  planFindings_ = std::move(findings);
  refreshPlanView();
}

void StakeDialog::setPlanReversePoints(std::vector<PlanReversePoint> points) {
  planReversePoints_ = std::move(points);
  refreshPlanView();
}

void StakeDialog::centrePlanOnSelection(int listId) {
  if (!toolkit_.planViewShown()) return;
  const int row = window_->selectedRow(listId);
  if (row < 1) return;
  if (listId == ID_CONTROL_LIST) {
    const ControlRecord::Fields f = ControlRecord::split(window_->rowView(ID_CONTROL_LIST, row));
    toolkit_.centrePlanView(ScanDouble(f.x), ScanDouble(f.y));
    return;
  }
  const int mode =
      window_->rowView(ID_RESULT_LIST, 0) == SETTING_OUT_HEADER ? SettingOut : Coordinates;
  PlanStake stake{};
  if (ReadPlanStake(window_->rowView(ID_RESULT_LIST, row), mode, planStation_, stake))
    toolkit_.centrePlanView(stake.x, stake.y);
}

}  // namespace kelvane
