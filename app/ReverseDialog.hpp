#pragma once
// Dialog 141 "坐标反算": chainage and offset of typed points and of point files on the
// alignment of the main window's control records. Its points live in a list that the caller
// owns, so that they outlive the dialog.

#include <memory>
#include <string>
#include <vector>

#include "road/DesignSurface.hpp"
#include "stakes/Reverse.hpp"
#include "stakes/ReverseTable.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// Control IDs of the reverse dialog.
enum ReverseControl : int {
  ID_REVERSE_CLOSE = 2,
  ID_REVERSE_X = 1111,
  ID_REVERSE_Y = 1112,
  ID_REVERSE_COMPUTE = 1113,
  ID_REVERSE_IMPORT = 1114,
  ID_REVERSE_LIST = 1115,
  ID_REVERSE_EXPORT = 1116,
  ID_REVERSE_CLEAR = 1117,
  ID_REVERSE_FORMAT = 1118,         ///< the point file's format, the guess first
  ID_REVERSE_TARGET_OFFSET = 1119,  ///< metres; empty for none
  ID_REVERSE_TOLERANCE = 1120,      ///< millimetres; empty for no check
  ID_REVERSE_H = 1121,              ///< the typed point's height; empty for none
};

/// Entries of the format list (GBK), in the order of PointsFormat.
extern const char* const REVERSE_FORMAT_ENTRIES[5];

/// "反算" appends the row of the typed point (named P and its row number); "导入点文件…"
/// one row per point of a file; "导出…" writes the list with the result export's title
/// lines; "清除" empties it; "关闭", Esc and the close box end the dialog. Every row stands
/// for one point of the session, in order. Points kept from an earlier opening are computed
/// again when the control records have changed since (and dropped when no element is left).
/// With a profile (setDesign) and with a tolerance the rows gain H, the design elevation at
/// the foot, 填挖 and 超限; a change of the target or tolerance checks every point again.
class ReverseDialog : public ui::DialogHandler {
 public:
  /// `records`: the control rows 1 to n; `session`: the points kept, shown at start.
  ReverseDialog(ui::Toolkit& toolkit, std::vector<std::string> records, ReverseSession& session);

  double pointX = 0.0;  ///< field 1111, northing, metres
  double pointY = 0.0;  ///< field 1112, easting, metres

  /// The design surface of the points; either may be null. Both must outlive the dialog.
  void setDesign(const Profile* profile, const CrossSection* crossSection);

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

  void onCompute();
  void onImport();
  void onExport();
  void onClear();
  /// Chainages of the rows as stations; null (the default) for metres.
  void setStations(const StationLabels* stations) { stations_ = stations; }

 private:
  /// The alignment for one command: refuses fewer than two records, and tells of the
  /// elements left out once per command. nullptr when nothing can be searched.
  const ReverseAlignment* alignment();
  void append(ReversePoint point);
  /// Brings the kept points up to the current records.
  void refresh();
  void message(const std::string& text);
  /// The row of a point and the header row, with the design columns where they are shown.
  std::string row(const ReversePoint& point) const;
  std::string header() const;
  bool showsDesign() const;
  void computeDesign(ReversePoint& point) const;
  /// Reads the target and tolerance fields; a change checks every point again. False (the
  /// field told and selected) when one is no number.
  bool readTarget();
  /// Writes every row again.
  void showRows();

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  std::vector<std::string> records_;
  std::unique_ptr<ReverseAlignment> alignment_;
  ReverseSession& session_;
  std::vector<ui::Binding> bindings_;
  const StationLabels* stations_ = nullptr;
  DesignSurface design_{nullptr, nullptr};
};

}  // namespace kelvane
