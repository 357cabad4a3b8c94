// The reverse computation over the control records of the window.
#include "app/ReverseDialog.hpp"
#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
void StakeDialog::onReverse() {
  std::vector<std::string> records;
  const int rows = window().rowCount(ID_CONTROL_LIST);
  for (int row = 1; row < rows; ++row) records.push_back(window().rowText(ID_CONTROL_LIST, row));
  ReverseDialog dialog(toolkit_, std::move(records), reverse);
  dialog.setStations(chainageLabels());
  // The profile and cross-section read with the control data (their status lines say why
  // one was refused).
  dialog.setDesign(stakeProfile(), stakeCrossSection());
  toolkit_.runModal(ui::REVERSE_DIALOG, dialog);

  std::vector<PlanReversePoint> marks;
  marks.reserve(reverse.points.size());
  for (const ReversePoint& p : reverse.points) {
    const bool onLine = p.result.status == ReverseStatus::Ok;
    marks.push_back({p.name, p.point.x, p.point.y, onLine, p.result.foot.x, p.result.foot.y});
  }
  setPlanReversePoints(std::move(marks));
}

}  // namespace kelvane
