#pragma once
// Dialog 146 "超高横断面": the normal crown and the widths with which an imported alignment's
// superelevation becomes the cross-section NAME.kvc.

#include "exchange/LandXmlSuperelevation.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the superelevation dialog.
enum SuperelevationControl : int {
  ID_SE_OK = 1,
  ID_SE_CANCEL = 2,
  ID_SE_CROWN = 1161,
  ID_SE_LEFT_WIDTH = 1162,
  ID_SE_RIGHT_WIDTH = 1163,
};

/// Shows `normal`; "确定" ends with IDOK once the fields hold a crown within ±20 % and widths
/// of at least 0 (then in `normal`); "不导入", Esc and the close box end with IDCANCEL.
class SuperelevationDialog : public ui::DialogHandler {
 public:
  SuperelevationDialog(ui::Toolkit& toolkit, NormalSection normal)
      : toolkit_(toolkit), normal(normal) {}

  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;

 public:
  NormalSection normal;
};

}  // namespace kelvane
