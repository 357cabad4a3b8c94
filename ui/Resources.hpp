#pragma once
// The dialog resources 100, 102 and 132 as data: the toolkit builds each window from its
// table. Places and sizes are dialog units; captions are GBK.

#include <vector>

namespace kelvane::ui {

enum class ControlKind {
  PushButton,
  DefaultPushButton,
  Edit,
  DropList,      ///< combo box without typing
  DropDown,      ///< combo box with an edit field
  ListBox,
  RadioButton,
  ProgressBar,
  Label,
  GroupBox,
  Icon,
  Picture,  ///< a drawing the handler gives as a ui::Picture
};

/// Style bits of a control.
enum Style : unsigned {
  NoStyle = 0,
  TabStop = 1u << 0,
  ReadOnly = 1u << 1,
  NoBorder = 1u << 2,
  Sorted = 1u << 3,
  FirstOfGroup = 1u << 4,
  TitleRight = 1u << 5,
  TitleCentre = 1u << 6,
  Vertical = 1u << 7,
  // In a dialog that may be resized (one whose controls carry any of these), the place of a
  // control follows the dialog's size: its right edge, its bottom edge, or the whole control
  // moves with the dialog's right edge. The resource's size is the least size.
  GrowWidth = 1u << 8,
  GrowHeight = 1u << 9,
  FollowRight = 1u << 10,
};

/// Style bits that make a dialog resizable.
inline constexpr unsigned RESIZE_STYLES = GrowWidth | GrowHeight | FollowRight;

inline constexpr int STATIC_ID = -1;  ///< ID of labels, frames and icons

struct ControlResource {
  int id;
  ControlKind kind;
  const char* caption;  ///< GBK; the label, frame title or button text
  int x, y, width, height;
  unsigned style;
  int maxBytes;  ///< input limit of an edit in GBK bytes, 0 for none
};

struct DialogResource {
  int id;
  const char* caption;  ///< GBK
  int width, height;
  const char* fontFace;  ///< GBK face name as the resource gives it
  int pointSize;
  std::vector<ControlResource> controls;  ///< resource order, which is also the tab order
};

inline constexpr int ABOUT_DIALOG = 100;
inline constexpr int MAIN_DIALOG = 102;
inline constexpr int STATION_DIALOG = 132;
inline constexpr int CHECK_DIALOG = 140;  ///< 线形检查
inline constexpr int REVERSE_DIALOG = 141;  ///< 坐标反算
inline constexpr int ALIGNMENT_DIALOG = 142;  ///< choice of one alignment of a LandXML file
inline constexpr int PROFILE_DIALOG = 143;  ///< 纵断面: the PVIs and the 竖曲线要素表
inline constexpr int INTERSECTION_DIALOG = 144;  ///< 交点法
inline constexpr int CROSS_SECTION_DIALOG = 145;  ///< 横断面: the table and its drawing
inline constexpr int SUPERELEVATION_DIALOG = 146;  ///< crown and widths of a LandXML superelevation
inline constexpr int APP_ICON = 128;

/// The resource of dialog `id`; nullptr when there is none.
const DialogResource* FindDialog(int id);

/// One item of a menu: `command` goes to the window's handler as onCommand(command). An item
/// whose command is also a push button's ID is enabled exactly when that button is.
/// `command` 0 is a separator.
struct MenuItemResource {
  int command;
  const char* text;        ///< GBK, with its "&" mnemonic
  const char* shortcut;    ///< QKeySequence-style text such as "Ctrl+O", or ""
  const char* objectName;  ///< name of the item's action, for tests and automation
  /// A check mark that the item toggles before its command runs; Window::isChecked and
  /// setChecked address it by `command`.
  bool checkable = false;
};

struct MenuResource {
  const char* title;  ///< GBK, with its "&" mnemonic
  std::vector<MenuItemResource> items;
};

/// Menu commands that are not buttons' IDs.
inline constexpr int MENU_QUIT = 40001;              ///< 退出: the close sequence
inline constexpr int MENU_ABOUT = 40002;             ///< 关于: the about box
inline constexpr int MENU_CHECK_ALIGNMENT = 40101;   ///< 工具 → 检查线形
inline constexpr int MENU_REVERSE = 40102;           ///< 工具 → 坐标反算
inline constexpr int MENU_PLAN_VIEW = 40103;         ///< 工具 → 线形图
inline constexpr int MENU_INCLUDE_MAIN_POINTS = 40104;  ///< 工具 → 含主点与终点 (checkable)
inline constexpr int MENU_INTERSECTION_POINTS = 40105;  ///< 工具 → 交点法
inline constexpr int MENU_PROFILE = 40106;           ///< 工具 → 纵断面
inline constexpr int MENU_PROFILE_VIEW = 40107;      ///< 工具 → 纵断面图
inline constexpr int MENU_CROSS_SECTION = 40110;     ///< 工具 → 横断面
inline constexpr int MENU_EDGE_STAKES = 40111;       ///< 工具 → 边桩 (checkable)
inline constexpr int MENU_STATION_NOTATION = 40108;  ///< 工具 → 桩号以K格式显示 (checkable)
inline constexpr int MENU_IMPORT_LANDXML = 40201;    ///< 文件 → 导入LandXML
inline constexpr int MENU_EXPORT_LANDXML = 40202;    ///< 文件 → 导出LandXML
inline constexpr int MENU_SAVE_CONTROL_AS = 40203;   ///< 文件 → 另存为: the control data

/// The menu bar of dialog `id`, left to right; empty when it has none.
const std::vector<MenuResource>& FindMenuBar(int id);

/// String 101: the about item of the window menu.
const char* AboutMenuText();

/// Caption of every message box of the program but the create question.
extern const char* const MESSAGE_CAPTION;
/// The message of a command stopped by an exception (out of memory above all).
extern const char* const OUT_OF_MEMORY_MESSAGE;

}  // namespace kelvane::ui
