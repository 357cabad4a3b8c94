#pragma once
// Dialog 141 "坐标反算": chainage and offset of typed points and of point files on the
// alignment of the main window's control records. Its points live in a list that the caller
// owns, so that they outlive the dialog.

#include <memory>
#include <string>
#include <vector>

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
};

/// "反算" appends the row of the typed point (named P and its row number); "导入点文件…"
/// one row per point of a file; "导出…" writes the list with the result export's title
/// lines; "清除" empties it; "关闭", Esc and the close box end the dialog. Every row stands
/// for one point of the session, in order. Points kept from an earlier opening are computed
/// again when the control records have changed since (and dropped when no element is left).
class ReverseDialog : public ui::DialogHandler {
 public:
  /// `records`: the control rows 1 to n; `session`: the points kept, shown at start.
  ReverseDialog(ui::Toolkit& toolkit, std::vector<std::string> records, ReverseSession& session);

  double pointX = 0.0;  ///< field 1111, northing, metres
  double pointY = 0.0;  ///< field 1112, easting, metres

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

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  std::vector<std::string> records_;
  std::unique_ptr<ReverseAlignment> alignment_;
  ReverseSession& session_;
  std::vector<ui::Binding> bindings_;
  const StationLabels* stations_ = nullptr;
};

}  // namespace kelvane
