#pragma once
// Dialog 145 "横断面": the stations of the cross-section table with their entry fields,
// 添加/修改/删除 and 保存, and a drawing of the cross-section at a chosen chainage.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "road/CrossSection.hpp"
#include "ui/Picture.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the cross-section dialog.
enum CrossSectionControl : int {
  ID_CS_CLOSE = 2,
  ID_CS_CHAINAGE = 1141,
  ID_CS_LEFT_WIDTH = 1142,
  ID_CS_RIGHT_WIDTH = 1143,
  ID_CS_LEFT_SLOPE = 1144,
  ID_CS_RIGHT_SLOPE = 1145,
  ID_CS_TRANSITION = 1146,
  ID_CS_ADD_MODIFY = 1147,
  ID_CS_DELETE = 1148,
  ID_CS_LIST = 1149,
  ID_CS_STATUS = 1150,
  ID_CS_AT = 1151,
  ID_CS_SHOW = 1152,
  ID_CS_PICTURE = 1153,
  ID_CS_SAVE = 1154,
};

/// One row of the table as the list shows it (GBK).
std::string CrossSectionRowText(const CrossSectionStation& station);

/// The drawing of the cross-section `values` at `chainage`: the carriageway from the left edge
/// through the centre to the right edge, heights drawn ten times their size, each edge with
/// its cross-fall and its elevation (the centre's `centreElevation` carried by the cross-fall)
/// or, without one, its height against the centre.
ui::Picture CrossSectionPicture(double chainage, const CrossSectionValues& values,
                                std::optional<double> centreElevation);

/// Heights of the drawing against widths.
inline constexpr double CROSS_SECTION_PICTURE_EXAGGERATION = 10.0;

class CrossSectionDialog : public ui::DialogHandler {
 public:
  /// The centre line's design elevation at a chainage; false where there is none.
  using CentreElevation = std::function<bool(double chainage, double& elevation)>;

  /// `file`: NAME.kvc beside the open control data file, empty when none is open; `saved`
  /// hears the table each time it is written.
  CrossSectionDialog(ui::Toolkit& toolkit, CrossSection table, std::filesystem::path file,
                     CentreElevation centreElevation,
                     std::function<void(const CrossSection&)> saved);

  const CrossSection& table() const { return table_; }
  bool modified() const { return modified_; }

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

 private:
  void fillList();
  void onSelect();
  void onAddModify();
  void onDelete();
  bool onSave();
  void onShow();
  void draw(double chainage);
  /// Reads the entry fields; false with the message shown and the field focused.
  bool readFields(CrossSectionStation& station);
  void refuse(int id, const char* text);
  void close();

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  CrossSection table_;
  std::filesystem::path file_;
  CentreElevation centreElevation_;
  std::function<void(const CrossSection&)> saved_;
  bool modified_ = false;
};

}  // namespace kelvane
