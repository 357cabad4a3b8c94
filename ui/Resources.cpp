/*
 * Holds the layout of each window and the menu bar as constant data and hands it out by ID;
 * nothing here draws or runs a command. The toolkit gets a table from FindDialog, and a handler
 * then reaches the controls by the IDs written there. An ID has to be unique only within its own
 * dialog, STATIC_ID aside: 1032 is a read-only edit in the main window and a name field in the
 * station dialog. The literals are plain char, so the build's execution character set must give
 * the GBK bytes that ui/Resources.hpp promises.
 */
#include "ui/Resources.hpp"

namespace kelvane::ui {
namespace {

using K = ControlKind;

// Builds a static text 8 units high with no input limit. Labels share STATIC_ID, so a handler
// can't single one out; a text that changes while the dialog is up is therefore a read-only,
// borderless edit with an ID of its own, such as 1010 in the main table.
ControlResource Label(const char* text, int x, int y, int width, unsigned style = NoStyle) {
  return {STATIC_ID, K::Label, text, x, y, width, 8, style, 0};
}

/// A line of the help panel, which keeps its distance from the window's right edge.
ControlResource HelpLine(const char* text, int x, int y, int width) {
  // FollowRight is one of RESIZE_STYLES, so a single help line is enough to make the dialog that
  // holds it resizable.
  return Label(text, x, y, width, FollowRight);
}

// The button is the one tab stop here, and its ID 1 makes it the button that Enter clicks. The
// version text stands here and again in the last help line of the main table, so a new version
// number has to go into both.
const DialogResource kAbout{
    ABOUT_DIALOG,
    "关于 Kelvane",
    235,
    55,
    "宋体",
    9,
    {
        {STATIC_ID, K::Icon, "", 11, 17, 20, 20, NoStyle, 0},
        Label("Kelvane 1.1 版", 40, 10, 119),
        Label("版权所有 (C) 2026", 40, 25, 119),
        {1, K::DefaultPushButton, "确定", 178, 7, 50, 14, TabStop | FirstOfGroup, 0},
    }};

// The one table with resize styles, so 467 by 297 is its least size. Both lists widen, but only
// the result list 1022 gets taller. Progress bar 1029 must keep matching styles: the list ends at
// 122 + 237 = 359, the bar starts at 363, and the gap of 4 holds at any size. A combo's height
// counts its open list: 1002 at y 27 is 63 high, yet the next field starts at y 41. Entry order is
// tab order, so 1013, on screen between 1002 and 1004, is reached only after button 1011.
const DialogResource kMain{
    MAIN_DIALOG,
    "道路中/边桩计算",
    467,
    297,
    "宋体",
    9,
    {
        {1, K::DefaultPushButton, "打开/创建", 11, 105, 50, 14, TabStop, 0},
        {1001, K::Edit, "", 32, 11, 86, 14, TabStop, 12},
        {1002, K::DropList, "", 32, 27, 86, 63, TabStop | Sorted, 0},
        {1004, K::Edit, "", 32, 55, 86, 14, TabStop, 12},
        {1005, K::Edit, "", 32, 71, 86, 14, TabStop, 12},
        {1006, K::ListBox, "", 122, 23, 250, 103, TabStop | GrowWidth, 0},
        {1007, K::Edit, "", 32, 87, 86, 14, TabStop | ReadOnly, 0},
        {1008, K::PushButton, "添加/修改", 68, 105, 50, 14, TabStop, 0},
        {1009, K::PushButton, "删除", 11, 123, 50, 14, TabStop, 0},
        {1010, K::Edit, "", 172, 11, 40, 12, TabStop | ReadOnly | NoBorder, 0},
        {1011, K::PushButton, "保存", 68, 123, 50, 14, TabStop, 0},
        {1013, K::DropDown, "", 32, 41, 86, 40, TabStop | Sorted, 12},
        {1014, K::Edit, "", 46, 156, 72, 14, TabStop, 0},
        {1015, K::Edit, "", 46, 172, 72, 14, TabStop, 0},
        {1016, K::Edit, "", 46, 188, 72, 14, TabStop, 0},
        {1017, K::Edit, "", 46, 204, 72, 14, TabStop, 0},
        {1018, K::PushButton, "计算", 11, 228, 50, 14, TabStop, 0},
        {1019, K::PushButton, "保存", 68, 228, 50, 14, TabStop, 0},
        {1020, K::Edit, "", 31, 252, 49, 14, TabStop, 0},
        {1021, K::PushButton, "加桩", 85, 253, 33, 26, TabStop, 0},
        {1022, K::ListBox, "", 122, 166, 237, 121, TabStop | GrowWidth | GrowHeight, 0},
        {1023, K::Edit, "", 172, 154, 40, 12, TabStop | ReadOnly | NoBorder, 0},
        {1024, K::Edit, "", 38, 269, 42, 14, TabStop, 0},
        {1029, K::ProgressBar, "", 363, 166, 9, 121, Vertical | FollowRight | GrowHeight, 0},
        {1030, K::RadioButton, "逐桩坐标", 226, 153, 48, 10, FirstOfGroup, 0},
        {1031, K::RadioButton, "放样元素", 281, 153, 48, 10, NoStyle, 0},
        {1032, K::Edit, "", 222, 11, 150, 12, ReadOnly | NoBorder, 0},
        {1050, K::Edit, "", 122, 128, 123, 10, ReadOnly | NoBorder, 0},
        {1051, K::Edit, "", 247, 128, 125, 10, ReadOnly | NoBorder, 0},
        Label("里程", 11, 15, 18),
        Label("线型", 11, 30, 18),
        Label("半径", 11, 45, 18),
        Label("X", 18, 59, 8),
        Label("Y", 18, 76, 8),
        Label("文件", 11, 92, 18),
        Label("线段总个数：", 123, 11, 48),
        Label("起始里程", 11, 159, 34),
        Label("终止里程", 11, 176, 34),
        Label("桩 间 距", 11, 191, 34),
        Label("偏 移 量", 11, 206, 34),
        Label("桩号", 11, 254, 18),
        Label("结果总个数：", 123, 154, 48),
        Label("偏向角", 11, 271, 26),
        {STATIC_ID, K::GroupBox, "控制数据", 5, 2, 371, 140, TitleRight | GrowWidth, 0},
        {STATIC_ID, K::GroupBox, "计算结果", 5, 145, 371, 148,
         TitleRight | GrowWidth | GrowHeight, 0},
        {STATIC_ID, K::GroupBox, "******说明******", 379, 2, 85, 291,
         TitleCentre | FollowRight | GrowHeight, 0},
        HelpLine("里程：是指线型变换点", 381, 20, 81),
        HelpLine("的桩号。", 381, 32, 81),
        HelpLine("线型：是指过了该变换", 381, 44, 81),
        HelpLine("点的线型。", 381, 56, 81),
        HelpLine("半径：是指该变换点处", 381, 68, 81),
        HelpLine("的曲率半径，线路即将", 381, 80, 81),
        HelpLine("左转时半径为负值（当", 381, 92, 81),
        HelpLine("线型是\"直线\"时，半径", 381, 104, 81),
        HelpLine("只能是\"∞\"）。", 381, 116, 81),
        HelpLine("X、Y：变换点处的坐标", 381, 128, 81),
        HelpLine("偏移量：偏离中线的距", 381, 140, 81),
        HelpLine("离，中线左边为负。", 381, 152, 81),
        HelpLine("偏向角：与路线前进方", 381, 164, 81),
        HelpLine("向的夹角，顺时针为正", 381, 176, 81),
        {STATIC_ID, K::GroupBox, "", 379, 184, 85, 43, FollowRight, 0},
        HelpLine("版本信息  V1.1", 393, 193, 60),
    }};

// The right-hand group repeats the left one 75 units further on with IDs 6 higher: 1032 at x 27
// pairs with 1038 at x 102. A change to one side has to be made on the other to keep them alike.
// As 确定 is the first entry, it and not a name field is the first tab stop, which gets the focus
// when onInitDialog returns true.
const DialogResource kStation{
    STATION_DIALOG,
    "设站点与定向点",
    148,
    80,
    "System",
    10,
    {
        {1, K::DefaultPushButton, "确定", 14, 61, 50, 14, TabStop, 0},
        // The names take any length; the dialog refuses one beyond 10 bytes with a message.
        {1032, K::Edit, "", 27, 12, 41, 12, TabStop, 0},
        {1033, K::Edit, "", 20, 26, 48, 12, TabStop, 0},
        {1034, K::Edit, "", 20, 40, 48, 12, TabStop, 0},
        {1038, K::Edit, "", 102, 12, 41, 12, TabStop, 0},
        {1039, K::Edit, "", 95, 26, 48, 12, TabStop, 0},
        {1040, K::Edit, "", 95, 40, 48, 12, TabStop, 0},
        {2, K::PushButton, "退出", 84, 61, 50, 14, TabStop, 0},
        Label("点名", 9, 14, 17),
        Label("X", 9, 28, 8),
        Label("Y", 9, 42, 8),
        Label("点名", 84, 14, 17),
        Label("X", 84, 28, 8),
        Label("Y", 84, 42, 8),
        {STATIC_ID, K::GroupBox, "设站点", 3, 2, 70, 54, NoStyle, 0},
        {STATIC_ID, K::GroupBox, "定向点", 78, 2, 70, 54, NoStyle, 0},
    }};

// The column heading is a single label whose columns are set by spaces alone. It starts at x 7
// like list 1101 below it, so its spacing has to change together with the layout of the row texts.
// There is no button with ID 1, so Enter in a tolerance field has no default button to click; the
// new values are taken up through 1104.
const DialogResource kCheck{
    CHECK_DIALOG,
    "线形检查",
    286,
    198,
    "宋体",
    9,
    {
        {1101, K::ListBox, "", 7, 18, 272, 128, TabStop, 0},
        {1102, K::Edit, "", 83, 153, 40, 14, TabStop, 0},
        {1103, K::Edit, "", 197, 153, 40, 14, TabStop, 0},
        {1104, K::PushButton, "重新检查", 7, 177, 50, 14, TabStop, 0},
        {1105, K::PushButton, "导出…", 62, 177, 50, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 229, 177, 50, 14, TabStop, 0},
        Label("行号  里程        问题      数值        容许值", 9, 7, 270),
        Label("端点偏差容许值(米)", 7, 156, 74),
        Label("折角容许值(秒)", 137, 156, 58),
    }};

// The entries run row by row as on screen, which gives the tab order X, Y, H, 反算. Field H
// therefore stands among the first entries although its ID, 1121, is the highest here. Drop list
// 1118 is 80 high at y 25 and so reaches past the top of list 1115 at y 45, but only while it is
// open.
const DialogResource kReverse{
    REVERSE_DIALOG,
    "坐标反算",
    440,
    206,
    "宋体",
    9,
    {
        Label("X", 7, 10, 8),
        {1111, K::Edit, "", 17, 7, 68, 14, TabStop, 0},
        Label("Y", 91, 10, 8),
        {1112, K::Edit, "", 101, 7, 68, 14, TabStop, 0},
        Label("H", 175, 10, 8),
        {1121, K::Edit, "", 185, 7, 50, 14, TabStop, 0},
        {1113, K::PushButton, "反算", 241, 7, 44, 14, TabStop, 0},
        {1114, K::PushButton, "导入点文件…", 291, 7, 68, 14, TabStop, 0},
        Label("点文件格式", 7, 28, 46),
        {1118, K::DropList, "", 55, 25, 96, 80, TabStop, 0},
        Label("目标偏距", 157, 28, 36),
        {1119, K::Edit, "", 195, 25, 48, 14, TabStop, 0},
        Label("限差(毫米)", 249, 28, 46),
        {1120, K::Edit, "", 297, 25, 40, 14, TabStop, 0},
        {1115, K::ListBox, "", 7, 45, 426, 134, TabStop, 0},
        {1116, K::PushButton, "导出…", 7, 185, 50, 14, TabStop, 0},
        {1117, K::PushButton, "清除", 63, 185, 50, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 383, 185, 50, 14, TabStop, 0},
    }};

// Buttons 1 and 2 have the values of IDOK and IDCANCEL, but a click only reaches the handler's
// onCommand; runModal returns what the handler passes to endDialog. The pair is centred: 50 + 8 +
// 50 = 108 units leave 36 on each side of the width of 180.
const DialogResource kAlignment{
    ALIGNMENT_DIALOG,
    "选择线路",
    180,
    122,
    "宋体",
    9,
    {
        Label("文件中有多条线路，请选择要导入的一条：", 7, 7, 166),
        {1101, K::ListBox, "", 7, 19, 166, 78, TabStop, 0},
        {1, K::DefaultPushButton, "确定", 36, 102, 50, 14, TabStop, 0},
        {2, K::PushButton, "取消", 94, 102, 50, 14, TabStop, 0},
    }};

// No control grows here, so places have to be moved by hand when a height changes. The upper list
// ends at 45 + 86 = 131 and its successor's heading stands at 136; the lower list ends at 147 +
// 126 = 273 and the buttons at 279 + 14 = 293, which leaves a margin of 7. The start station 1207
// comes after buttons 1208 to 1210 in the tab order, as it stands to their right.
const DialogResource kIntersection{
    INTERSECTION_DIALOG,
    "交点法",
    520,
    300,
    "宋体",
    9,
    {
        Label("交点", 7, 9, 18),
        {1201, K::Edit, "", 27, 7, 44, 14, TabStop, 0},
        Label("X", 77, 9, 8),
        {1202, K::Edit, "", 87, 7, 66, 14, TabStop, 0},
        Label("Y", 159, 9, 8),
        {1203, K::Edit, "", 169, 7, 66, 14, TabStop, 0},
        Label("半径", 241, 9, 18),
        {1204, K::Edit, "", 261, 7, 46, 14, TabStop, 0},
        Label("Ls1", 313, 9, 14),
        {1205, K::Edit, "", 329, 7, 40, 14, TabStop, 0},
        Label("Ls2", 375, 9, 14),
        {1206, K::Edit, "", 391, 7, 40, 14, TabStop, 0},
        {1208, K::PushButton, "添加", 7, 26, 40, 14, TabStop, 0},
        {1209, K::PushButton, "修改", 51, 26, 40, 14, TabStop, 0},
        {1210, K::PushButton, "删除", 95, 26, 40, 14, TabStop, 0},
        Label("起点桩号", 149, 29, 34),
        {1207, K::Edit, "", 185, 26, 66, 14, TabStop, 0},
        {1211, K::PushButton, "打开…", 408, 26, 50, 14, TabStop, 0},
        {1212, K::PushButton, "保存", 463, 26, 50, 14, TabStop, 0},
        {1213, K::ListBox, "", 7, 45, 506, 86, TabStop, 0},
        Label("直线、曲线及转角表", 7, 136, 80),
        {1214, K::ListBox, "", 7, 147, 506, 126, TabStop, 0},
        {1215, K::PushButton, "导出转角表…", 7, 279, 60, 14, TabStop, 0},
        {1216, K::PushButton, "生成控制数据", 72, 279, 60, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 463, 279, 50, 14, TabStop, 0},
    }};

// Edit 1131 is a message line under the upper list: it has no TabStop, so Tab passes it by, and
// only the handler writes to it. Drop list 1124 lacks the Sorted bit that 1002 and 1013 of the
// main table have, so its entries are not put into GBK byte order and an index can stand for a
// type.
const DialogResource kProfile{
    PROFILE_DIALOG,
    "纵断面",
    570,
    288,
    "宋体",
    9,
    {
        Label("变坡点桩号", 7, 9, 40),
        {1121, K::Edit, "", 48, 7, 70, 12, TabStop, 0},
        Label("高程", 124, 9, 18),
        {1122, K::Edit, "", 144, 7, 56, 12, TabStop, 0},
        Label("竖曲线半径", 206, 9, 42),
        {1123, K::Edit, "", 250, 7, 56, 12, TabStop, 0},
        Label("类型", 7, 25, 18),
        {1124, K::DropList, "", 48, 23, 70, 60, TabStop, 0},
        Label("前长", 124, 25, 18),
        {1125, K::Edit, "", 144, 23, 56, 12, TabStop, 0},
        Label("后长", 206, 25, 18),
        {1126, K::Edit, "", 250, 23, 56, 12, TabStop, 0},
        {1127, K::PushButton, "添加/修改", 318, 7, 50, 14, TabStop, 0},
        {1128, K::PushButton, "删除", 318, 23, 50, 14, TabStop, 0},
        {1129, K::ListBox, "", 7, 41, 556, 90, TabStop, 0},
        {1131, K::Edit, "", 7, 135, 556, 10, ReadOnly | NoBorder, 0},
        Label("竖曲线要素表", 7, 148, 80),
        {1130, K::ListBox, "", 7, 158, 556, 104, TabStop, 0},
        {1132, K::PushButton, "保存", 7, 268, 50, 14, TabStop, 0},
        {1133, K::PushButton, "导出要素表…", 62, 268, 60, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 513, 268, 50, 14, TabStop, 0},
    }};

// The tab order follows the two input rows, so 添加/修改 (1147) is reached before the transition and
// crossfall fields of the second row. The heading above list 1149 is one label spaced by hand and
// has to match the row texts. Control 1153 holds no drawing itself: the handler supplies a
// ui::Picture, which is fitted whole into the 315 by 110 area.
const DialogResource kCrossSection{
    CROSS_SECTION_DIALOG,
    "横断面",
    330,
    300,
    "宋体",
    9,
    {
        Label("桩号", 7, 7, 18),
        {1141, K::Edit, "", 28, 5, 70, 12, TabStop, 0},
        Label("左幅宽", 104, 7, 26),
        {1142, K::Edit, "", 132, 5, 40, 12, TabStop, 0},
        Label("右幅宽", 178, 7, 26),
        {1143, K::Edit, "", 206, 5, 40, 12, TabStop, 0},
        {1147, K::PushButton, "添加/修改", 262, 4, 60, 14, TabStop, 0},
        Label("渐变", 7, 23, 18),
        {1146, K::DropList, "", 28, 21, 70, 40, TabStop, 0},
        Label("左横坡%", 104, 23, 30),
        {1144, K::Edit, "", 136, 21, 36, 12, TabStop, 0},
        Label("右横坡%", 178, 23, 30),
        {1145, K::Edit, "", 210, 21, 36, 12, TabStop, 0},
        {1148, K::PushButton, "删除", 262, 20, 60, 14, TabStop, 0},
        Label("桩号             左幅宽   右幅宽  左横坡%  右横坡%  渐变", 7, 40, 315),
        {1149, K::ListBox, "", 7, 50, 315, 80, TabStop, 0},
        {1150, K::Edit, "", 7, 133, 315, 10, ReadOnly | NoBorder, 0},
        Label("断面桩号", 7, 149, 34),
        {1151, K::Edit, "", 44, 147, 72, 12, TabStop, 0},
        {1152, K::PushButton, "显示", 122, 146, 40, 14, TabStop, 0},
        {1153, K::Picture, "", 7, 164, 315, 110, NoStyle, 0},
        {1154, K::PushButton, "保存", 7, 279, 50, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 272, 279, 50, 14, TabStop, 0},
    }};

// Button 2 has the value of IDCANCEL but is captioned 不导入, as it declines the import that the
// first label announces. The table gives the three fields no starting values and no input limit,
// so filling them and checking what was typed is left to the handler.
const DialogResource kSuperelevation{
    SUPERELEVATION_DIALOG,
    "超高横断面",
    180,
    96,
    "宋体",
    9,
    {
        Label("线路含超高，将写入横断面文件：", 7, 7, 166),
        Label("路拱横坡%", 7, 24, 44),
        {1161, K::Edit, "", 60, 22, 50, 12, TabStop, 0},
        Label("左幅宽", 7, 40, 44),
        {1162, K::Edit, "", 60, 38, 50, 12, TabStop, 0},
        Label("右幅宽", 7, 56, 44),
        {1163, K::Edit, "", 60, 54, 50, 12, TabStop, 0},
        {1, K::DefaultPushButton, "确定", 36, 76, 50, 14, TabStop, 0},
        {2, K::PushButton, "不导入", 94, 76, 50, 14, TabStop, 0},
    }};

}  // namespace

// A new dialog needs a case here as well as its table and ID, or the lookup gives nullptr, as it
// does for APP_ICON (128). The pointer refers to a constant of this file, so it stays valid while
// the program runs and the caller must not delete it. The tables hold vectors that are filled
// during static initialisation, so calls belong after main has begun.
const DialogResource* FindDialog(int id) {
  switch (id) {
    case ABOUT_DIALOG: return &kAbout;
    case MAIN_DIALOG: return &kMain;
    case STATION_DIALOG: return &kStation;
    case CHECK_DIALOG: return &kCheck;
    case REVERSE_DIALOG: return &kReverse;
    case ALIGNMENT_DIALOG: return &kAlignment;
    case INTERSECTION_DIALOG: return &kIntersection;
    case PROFILE_DIALOG: return &kProfile;
    case CROSS_SECTION_DIALOG: return &kCrossSection;
    case SUPERELEVATION_DIALOG: return &kSuperelevation;
    default: return nullptr;
  }
}

// Commands 1, 1011 and 1019 are the IDs of main window buttons, so these items run the same
// command and are enabled with their button; renumbering a button means changing its item too.
// Items written with four values leave `checkable` false; the three with a fifth value toggle
// their mark before the command arrives. Keep the letter after "&" unique within a menu, and keep
// the object names when a caption changes, since tests look items up by them.
const std::vector<MenuResource>& FindMenuBar(int id) {
  // Shared by the dialogs without a menu bar, so a caller can loop over the result without testing
  // for null.
  static const std::vector<MenuResource> none;
  // Items of later features go into their menus here; 工具 sits between 文件 and 帮助.
  static const std::vector<MenuResource> main{
      {"文件(&F)",
       {
           {1, "打开/创建(&O)…", "Ctrl+O", "actionOpenCreate"},
           {1011, "保存控制数据(&S)", "Ctrl+S", "actionSaveControl"},
           {MENU_SAVE_CONTROL_AS, "另存为(&A)…", "Ctrl+Shift+S", "actionSaveControlAs"},
           {1019, "导出计算结果(&E)…", "", "actionSaveResults"},
           {0, "", "", ""},
           {MENU_IMPORT_LANDXML, "导入LandXML(&I)…", "", "actionImportLandXml"},
           {MENU_EXPORT_LANDXML, "导出LandXML(&L)…", "", "actionExportLandXml"},
           {0, "", "", ""},
           {MENU_QUIT, "退出(&X)", "", "actionQuit"},
       }},
      {"工具(&T)",
       {
           {MENU_CHECK_ALIGNMENT, "检查线形(&C)…", "F7", "actionCheckAlignment"},
           {MENU_REVERSE, "坐标反算(&R)…", "F8", "actionReverse"},
           {MENU_PLAN_VIEW, "线形图(&P)", "F9", "actionPlanView"},
           {MENU_PROFILE_VIEW, "纵断面图(&V)", "", "actionProfileView"},
           {0, "", "", ""},
           {MENU_INTERSECTION_POINTS, "交点法(&J)…", "", "actionIntersectionPoints"},
           {MENU_PROFILE, "纵断面(&Z)…", "", "actionProfile"},
           {MENU_CROSS_SECTION, "横断面(&X)…", "", "actionCrossSection"},
           {0, "", "", ""},
           {MENU_STATION_NOTATION, "桩号以K格式显示(&K)", "", "actionStationNotation", true},
           {MENU_EDGE_STAKES, "边桩(&E)", "", "actionEdgeStakes", true},
           {MENU_INCLUDE_MAIN_POINTS, "含主点与终点(&M)", "", "actionIncludeMainPoints", true},
       }},
      {"帮助(&H)",
       {
           {MENU_ABOUT, "关于(&A)…", "", "actionAbout"},
       }},
  };
  // Both vectors are built once, on the first call, so the returned reference stays valid for
  // later use.
  return id == MAIN_DIALOG ? main : none;
}

// This item sits in the window menu and arrives as onSysCommand(ABOUT_COMMAND), 16, while 关于 in
// the menu bar arrives as onCommand(MENU_ABOUT), 40002. A handler has to answer both.
const char* AboutMenuText() { return "关于 Kelvane(&A)..."; }

// A const pointer at namespace scope would be local to this file; the extern declaration in the
// header gives it external linkage, so that include must stay.
const char* const MESSAGE_CAPTION = "温馨提示!";
// A literal needs no allocation of its own, which matters for a text that is shown when memory has
// run out.
const char* const OUT_OF_MEMORY_MESSAGE = "内存不足，操作已停止!";

}  // namespace kelvane::ui
