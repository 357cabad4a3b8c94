// 工具 → 检查线形: the alignment check of the control list.
#include <string>
#include <vector>

#include "app/CheckDialog.hpp"
#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

void StakeDialog::onCheckAlignment() {
  const int rows = window_->rowCount(ID_CONTROL_LIST);
  if (rows < 2) {
    message("请检查是否打开控制文件!");
    return;
  }
  std::vector<std::string> records;
  records.reserve(static_cast<std::size_t>(rows - 1));
  for (int row = 1; row < rows; ++row) records.push_back(window_->rowText(ID_CONTROL_LIST, row));

  // A finding selects its record as a click in the control list would.
  CheckDialog check(toolkit_, std::move(records), fileName, [this](int row) {
    window_->selectRow(ID_CONTROL_LIST, row);
    onControlSelChange();
  });
  check.setEquations(equationFile_);
  toolkit_.runModal(ui::CHECK_DIALOG, check);

  std::vector<PlanFinding> marks;
  marks.reserve(check.findings().size());
  for (const Finding& f : check.findings())
    if (f.row > 0) marks.push_back({f.row, FindingKindText(f.kind)});
  setPlanFindings(std::move(marks));
}

}  // namespace kelvane
