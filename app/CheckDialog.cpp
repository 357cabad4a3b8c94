/*
 * Checks alignment records against two tolerances, lists the findings and exports that list as
 * text. runCheck is the centre: it rebuilds findings_ and the list together, on opening and on
 * each accepted recheck. The tolerance members always belong to the list on show, because
 * onRecheck puts the old values back when the new ones are refused.
 */
#include "app/CheckDialog.hpp"

#include <cmath>
#include <utility>

#include "control/FileSave.hpp"
#include "stakes/EquationCheck.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

constexpr const char* FINDING_FILE_FILTER = "文本文件 (*.txt)|*.txt||";
constexpr const char* FINDING_FILE_NAME = "线形检查.txt";
constexpr const char* FINDING_FILE_EXTENSION = "txt";
constexpr const char* LINE_END = "\r\n";

}  // namespace

CheckDialog::CheckDialog(ui::Toolkit& toolkit, std::vector<std::string> records,
                         std::string controlName, std::function<void(int row)> selectRecord)
    : toolkit_(toolkit),
      records_(std::move(records)),
      controlName_(std::move(controlName)),
      selectRecord_(std::move(selectRecord)) {
  bindings_ = {
      ui::BindNumber(ID_GAP_TOLERANCE, gapTolerance),
      ui::BindNumber(ID_KINK_TOLERANCE, kinkTolerance),
  };
}

bool CheckDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  ui::Exchange(toolkit_, window, bindings_, ui::Direction::ToWindow);
  runCheck();
  return true;
}

void CheckDialog::onCommand(int id) {
  switch (id) {
    case ID_FINDING_LIST: return onSelectFinding();
    case ID_RECHECK: return onRecheck();
    case ID_EXPORT_FINDINGS: return onExport();
    case ID_CHECK_CLOSE: return window_->endDialog(ui::IDCANCEL);
    default: return;
  }
}

void CheckDialog::onCancel() {
  window_->endDialog(ui::IDCANCEL);
}

void CheckDialog::onClose() {
  window_->endDialog(ui::IDCANCEL);
}

void CheckDialog::runCheck() {
  // Equation findings follow the alignment findings, and the rows are inserted in that same order,
  // so row i shows findings_[i] and onSelectFinding can index by row.
  findings_ = CheckAlignment(records_, {gapTolerance, kinkTolerance});
  for (Finding& f : EquationFindings(records_, equations_)) findings_.push_back(std::move(f));
  window_->truncateRows(ID_FINDING_LIST, 0);
  // This row has no entry in findings_, so selecting it fails the range test in onSelectFinding
  // and does nothing.
  if (findings_.empty()) window_->insertRow(ID_FINDING_LIST, -1, NO_FINDING_TEXT);
  for (const Finding& f : findings_) window_->insertRow(ID_FINDING_LIST, -1, FindingLine(f));
}

void CheckDialog::onRecheck() {
  // The members keep the tolerances of the list shown until new ones are accepted.
  const double gap = gapTolerance;
  const double kink = kinkTolerance;
  const auto keep = [&] {
    gapTolerance = gap;
    kinkTolerance = kink;
  };
  if (!ui::Exchange(toolkit_, *window_, bindings_, ui::Direction::ToMembers, ui::MESSAGE_CAPTION))
    return keep();
  for (const auto& [id, value] :
       {std::pair{ID_GAP_TOLERANCE, gapTolerance}, std::pair{ID_KINK_TOLERANCE, kinkTolerance}})
    if (!std::isfinite(value) || value < 0) {
      // Both members go back even if only one entry is bad: with 5 and 2 on show, entering 6 and
      // -1 restores 5 and 2. Zero is accepted.
      keep();
      toolkit_.messageBox("容许值必须是不小于0的数字!", ui::MESSAGE_CAPTION, ui::Buttons::Ok,
                          window_);
      window_->focusAndSelect(id);
      return;
    }
  runCheck();
}

void CheckDialog::onSelectFinding() {
  const int index = window_->selectedRow(ID_FINDING_LIST);
  if (index < 0 || index >= static_cast<int>(findings_.size())) return;
  const int row = findings_[static_cast<std::size_t>(index)].row;
  // Control rows count from 1, so a finding with row 0 has no record to select.
  if (selectRecord_ && row > 0) selectRecord_(row);
}

void CheckDialog::onExport() {
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = FINDING_FILE_FILTER;
  request.defaultExtension = FINDING_FILE_EXTENSION;
  request.defaultName = FINDING_FILE_NAME;
  request.hideReadOnly = true;
  request.overwritePrompt = true;
  const ui::FileChoice choice = toolkit_.fileDialog(request);
  if (choice.path.empty()) return;

  // The heading takes the members, not the field texts, so it names the tolerances the listed
  // findings were made with even if the user has typed others since.
  std::string text = "线形检查：" + controlName_ + LINE_END;
  text += "端点偏差容许值：" + FormatGeneral(gapTolerance) + "米  折角容许值：" +
          FormatGeneral(kinkTolerance) + "秒" + LINE_END;
  text += std::string(FINDING_HEADS) + LINE_END;
  // Reading the list instead of findings_ also exports the single row that stands for an empty
  // result.
  const int rows = window_->rowCount(ID_FINDING_LIST);
  for (int row = 0; row < rows; ++row) {
    text += window_->rowView(ID_FINDING_LIST, row);
    text += LINE_END;
  }
  if (!SaveFileReplacing(choice.path, text))
    toolkit_.messageBox("文件保存失败!", ui::MESSAGE_CAPTION, ui::Buttons::Ok, window_);
}

}  // namespace kelvane
