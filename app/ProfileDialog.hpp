#pragma once
// Dialog 143 "纵断面": the 变坡点 of the profile file NAME.kvz with entry fields and
// 添加/修改/删除 like the control list, and the 竖曲线要素表 below it, computed again at every
// change. A refusal of the profile shows in the line between the lists and marks the rows of
// the PVIs it names.

#include <filesystem>
#include <string>
#include <vector>

#include "road/Profile.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

class StationEquations;

/// Control IDs of the profile dialog.
enum ProfileControl : int {
  ID_PROFILE_CLOSE = 2,
  ID_PVI_CHAINAGE = 1121,
  ID_PVI_ELEVATION = 1122,
  ID_PVI_RADIUS = 1123,
  ID_PVI_TYPE = 1124,
  ID_PVI_LENGTH_IN = 1125,
  ID_PVI_LENGTH_OUT = 1126,
  ID_PVI_ADD_MODIFY = 1127,
  ID_PVI_DELETE = 1128,
  ID_PVI_LIST = 1129,
  ID_PROFILE_TABLE = 1130,
  ID_PROFILE_CHECK = 1131,
  ID_PROFILE_SAVE = 1132,
  ID_PROFILE_EXPORT = 1133,
};

/// The entries of the type drop list, in order: parabola, circle, unsymmetric.
extern const char* const PVI_TYPE_ENTRIES[3];

/// The header row of the PVI list and one PVI's row (GBK, fixed columns).
std::string PviListHeader();
std::string PviRow(int number, const Pvi& pvi, bool named,
                   const StationEquations* equations = nullptr);
/// The header row of the element table and one element's row (GBK, fixed columns).
std::string ProfileElementHeader();
std::string ProfileElementRow(const ProfileElement& element,
                              const StationEquations* equations = nullptr);

class ProfileDialog : public ui::DialogHandler {
 public:
  /// `pvis`: the PVIs shown at start; `path`: NAME.kvz, empty when no control data file is
  /// open (保存 then refuses).
  ProfileDialog(ui::Toolkit& toolkit, std::vector<Pvi> pvis, std::filesystem::path path);
  /// The road's station equations (may be null or empty; must outlive the dialog): with some
  /// the chainages are shown and typed as stations, and held as lengths along the road.
  void setEquations(const StationEquations* equations) { equations_ = equations; }

  // Fields, as typed.
  std::string chainageText, elevationText, radiusText, typeText, lengthInText, lengthOutText;

  /// The PVIs in chainage order.
  const std::vector<Pvi>& pvis() const { return pvis_; }
  /// True once 保存 wrote the file.
  bool savedOnce() const { return savedOnce_; }
  /// False while there are changes 保存 has not written.
  bool saved() const { return saved_; }
  /// The check of the PVIs as they stand.
  const ProfileRefusal& refusal() const { return refusal_; }

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

  void onAddModify();
  void onSelect();
  void onDelete();
  /// Writes NAME.kvz; false when it could not.
  bool onSave();
  void onExport();

 private:
  /// Fills both lists and the check line from the PVIs.
  void recompute();
  void closeSequence();
  int message(const char* text, ui::Buttons buttons = ui::Buttons::Ok);

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  std::vector<Pvi> pvis_;
  std::filesystem::path path_;
  Profile profile_;
  ProfileRefusal refusal_;
  std::vector<ui::Binding> bindings_;
  bool saved_ = true;
  bool savedOnce_ = false;
  const StationEquations* equations_ = nullptr;
};

}  // namespace kelvane
