// The reverse computation over the control records of the window.
#include "app/ReverseDialog.hpp"
#include "app/StakeDialog.hpp"
#include "road/CrossSectionRead.hpp"
#include "ui/Resources.hpp"

namespace kelvane {
namespace {

/// The cross-section NAME.kvc beside the control data file NAME.kvd, read when the dialog
/// opens.
CrossSectionRead ReverseCrossSection(const std::filesystem::path& controlPath) {
  return controlPath.empty() ? CrossSectionRead{}
                             : ReadCrossSectionTable(CrossSectionBeside(controlPath));
}

}  // namespace

void StakeDialog::onReverse() {
  std::vector<std::string> records;
  const int rows = window().rowCount(ID_CONTROL_LIST);
  for (int row = 1; row < rows; ++row) records.push_back(window().rowText(ID_CONTROL_LIST, row));
  ReverseDialog dialog(toolkit_, std::move(records), reverse);
  dialog.setStations(chainageLabels());
  const CrossSectionRead crossSection = ReverseCrossSection(controlPath);
  if (crossSection.state == CrossSectionRead::Refused)
    message(("横断面文件未使用: " + crossSection.message).c_str());
  dialog.setDesign(stakeProfile(),
                   crossSection.state == CrossSectionRead::Loaded ? &crossSection.table : nullptr);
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
