#pragma once
// Dialog 140 "线形检查": the findings of the alignment check over the control records, with
// its two tolerances, run again on request and exported as a text file.

#include <functional>
#include <string>
#include <vector>

#include "road/StationEquations.hpp"
#include "stakes/AlignmentCheck.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the check dialog.
enum CheckControl : int {
  ID_CHECK_CLOSE = 2,
  ID_FINDING_LIST = 1101,
  ID_GAP_TOLERANCE = 1102,
  ID_KINK_TOLERANCE = 1103,
  ID_RECHECK = 1104,
  ID_EXPORT_FINDINGS = 1105,
};

/// The check runs when the dialog opens and on "重新检查" with the tolerances in the fields
/// (metres and arc seconds, finite and not negative). Selecting a finding hands its control
/// row to `selectRecord`. "关闭", Esc and the close box end the dialog.
class CheckDialog : public ui::DialogHandler {
 public:
  /// `records`: the texts of control rows 1 to n; `controlName`: the control data file's
  /// name for the export's title, GBK.
  CheckDialog(ui::Toolkit& toolkit, std::vector<std::string> records, std::string controlName,
              std::function<void(int row)> selectRecord);

  // Members bound to the tolerance fields.
  double gapTolerance = CheckTolerances{}.gap;    ///< metres
  double kinkTolerance = CheckTolerances{}.kink;  ///< arc seconds

  /// The findings of the last check, in list order.
  const std::vector<Finding>& findings() const { return findings_; }
  /// Station equations of the road, checked with it.
  void setEquations(std::vector<StationEquation> equations) { equations_ = std::move(equations); }

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  void runCheck();
  void onRecheck();
  void onSelectFinding();
  void onExport();

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  std::vector<std::string> records_;
  std::string controlName_;
  std::function<void(int)> selectRecord_;
  std::vector<ui::Binding> bindings_;
  std::vector<Finding> findings_;
  std::vector<StationEquation> equations_;
};

}  // namespace kelvane
