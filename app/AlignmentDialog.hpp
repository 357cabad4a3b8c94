#pragma once
// Dialog 142 "选择线路": one alignment of a LandXML file that holds several.

#include <string>
#include <vector>

#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the alignment dialog.
enum AlignmentControl : int {
  ID_ALIGNMENT_OK = 1,
  ID_ALIGNMENT_CANCEL = 2,
  ID_ALIGNMENT_LIST = 1101,
};

/// Lists `names` (GBK) with the first one selected. "确定" ends with IDOK when a row is
/// selected and sets `chosen`; "取消", Esc and the close box end with IDCANCEL.
class AlignmentDialog : public ui::DialogHandler {
 public:
  explicit AlignmentDialog(std::vector<std::string> names) : names_(std::move(names)) {}

  int chosen = -1;  ///< index into the names, -1 until confirmed

  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  std::vector<std::string> names_;
  ui::Window* window_ = nullptr;
};

}  // namespace kelvane
