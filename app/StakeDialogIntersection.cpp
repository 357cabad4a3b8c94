// 工具 → 交点法: the JD table's dialog, and the control list replaced by its records.
#include <string>
#include <vector>

#include "app/FileStem.hpp"
#include "app/IntersectionDialog.hpp"
#include "app/StakeDialog.hpp"
#include "control/ControlFile.hpp"
#include "road/JdFile.hpp"
#include "text/NumberText.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

void StakeDialog::onIntersectionPoints() {
  transfer(ui::Direction::ToMembers);
  IntersectionDialog dialog(toolkit_, intersection, [this](const std::vector<std::string>& records) {
    const std::string stem =
        intersection.fileName.empty() ? std::string("交点") : FileStem(intersection.fileName);
    if (!replaceControlRecords(records, "交点法生成的", stem + CONTROL_FILE_EXTENSION))
      return false;
    // The plan view marks the JDs and their tangent lines while these records stand.
    for (const IntersectionPoint& p : intersection.table.points)
      planIntersections_.push_back({p.name, PlanePoint(p.x, p.y)});
    return true;
  });
  dialog.setStations(&equations);
  toolkit_.runModal(ui::INTERSECTION_DIALOG, dialog);
}

bool StakeDialog::replaceControlRecords(const std::vector<std::string>& records,
                                        const std::string& source,
                                        const std::string& defaultName) {
  const std::string question = "将用" + source +
                               FormatInt(static_cast<long long>(records.size())) +
                               "条记录替换控制数据，是否继续?";
  if (message(question.c_str(), ui::Buttons::YesNo) != ui::IDYES) return false;
  if (!offerToSaveEdits()) return false;
  // Without an open control data file the records need one to be saved into later.
  if (controlPath.empty()) {
    ui::FileDialogRequest target;
    target.open = false;
    target.filter = CONTROL_SAVE_FILTER;
    target.defaultExtension = "kvd";
    target.defaultName = defaultName;
    const ui::FileChoice kvd = toolkit_.fileDialog(target);
    if (kvd.path.empty()) return false;
    controlPath = kvd.path;
    fileName = kvd.name;
  }
  showControlFile(records, controlPath, fileName);
  controlSaved = 0;
  window_->setEnabled(ID_SAVE_CONTROL, true);
  window_->setEnabled(ID_DELETE, false);
  showTitle();
  return true;
}

}  // namespace kelvane
