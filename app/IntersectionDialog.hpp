#pragma once
// Dialog 144 "交点法": the JD table typed or read from a .kvj file, its 直线、曲线及转角表, and
// the control records made from it. The table lives in a session the caller owns, so that it
// outlives the dialog.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "road/IntersectionPoints.hpp"
#include "ui/DataExchange.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane {

/// The JD table of a run and its file.
struct JdSession {
  JdTable table;
  std::filesystem::path path;  ///< the .kvj it was read from or saved to; empty for none
  std::string fileName;        ///< its name without folder, GBK
  bool modified = false;       ///< changed since it was read or saved
};

/// Control IDs of the dialog.
enum IntersectionControl : int {
  ID_JD_CLOSE = 2,
  ID_JD_NAME = 1201,
  ID_JD_X = 1202,
  ID_JD_Y = 1203,
  ID_JD_RADIUS = 1204,
  ID_JD_LS1 = 1205,
  ID_JD_LS2 = 1206,
  ID_JD_START = 1207,
  ID_JD_ADD = 1208,
  ID_JD_MODIFY = 1209,
  ID_JD_DELETE = 1210,
  ID_JD_OPEN = 1211,
  ID_JD_SAVE = 1212,
  ID_JD_LIST = 1213,
  ID_JD_TABLE = 1214,
  ID_JD_EXPORT = 1215,
  ID_JD_GENERATE = 1216,
};

/// The JD list (row 0 its heads, then the start point, the JDs and the end point) with the
/// entry fields: selecting a row fills them; "添加" inserts the typed point after the selected
/// row (at the end when none is selected), "修改" replaces the selected row, "删除" removes it.
/// The curve table below follows every change (or shows why it cannot be computed).
/// "打开…" reads a .kvj, "保存" writes it (asking for a name the first time), "导出转角表…"
/// writes the table as GBK text, "生成控制数据" hands the control records to `generate`, which
/// returns true when it replaced the control list; the dialog then ends. "关闭", Esc and the
/// close box end it after the save question for a changed table.
class IntersectionDialog : public ui::DialogHandler {
 public:
  using Generate = std::function<bool(const std::vector<std::string>& records)>;
  IntersectionDialog(ui::Toolkit& toolkit, JdSession& session, Generate generate);

  /// The road's station equations (may be null; must outlive the dialog): the curve table and
  /// its export write their chainages as stations through them.
  void setStations(const StationEquations* equations) { equations_ = equations; }

  // Members bound to the fields, as typed (GBK).
  std::string nameText, xText, yText, radiusText, ls1Text, ls2Text, startText;

  // ui::DialogHandler
  bool onInitDialog(ui::Window& window) override;
  void onCommand(int id) override;
  void onCancel() override;
  void onClose() override;

  void onSelect();
  void onAdd();
  void onModify();
  void onDelete();
  void onOpen();
  bool onSave();
  void onExport();
  void onGenerate();

 private:
  /// The typed point; false after a message naming the field at fault.
  bool typedPoint(IntersectionPoint& point);
  /// The start chainage field into the table; false after a message.
  bool readStart();
  /// The lists from the session's table.
  void showTable();
  void showCurves();
  /// The table computed with the start chainage typed; false after a message when refused.
  bool computed(CurveTable& curves);
  void end();
  int message(const std::string& text, ui::Buttons buttons = ui::Buttons::Ok);

  ui::Toolkit& toolkit_;
  ui::Window* window_ = nullptr;
  JdSession& session_;
  Generate generate_;
  const StationEquations* equations_ = nullptr;
  std::vector<ui::Binding> bindings_;
};

/// The JD list's heads and the row of one point, GBK.
std::string JdListHeader();
std::string JdListRow(const IntersectionPoint& point, bool start, bool end);

}  // namespace kelvane
