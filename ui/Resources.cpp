#include "ui/Resources.hpp"

namespace kelvane::ui {
namespace {

using K = ControlKind;

ControlResource Label(const char* text, int x, int y, int width) {
  return {STATIC_ID, K::Label, text, x, y, width, 8, NoStyle, 0};
}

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
        {1006, K::ListBox, "", 122, 23, 250, 113, TabStop, 0},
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
        {1022, K::ListBox, "", 122, 166, 237, 121, TabStop, 0},
        {1023, K::Edit, "", 172, 154, 40, 12, TabStop | ReadOnly | NoBorder, 0},
        {1024, K::Edit, "", 38, 269, 42, 14, TabStop, 0},
        {1029, K::ProgressBar, "", 363, 166, 9, 121, Vertical, 0},
        {1030, K::RadioButton, "逐桩坐标", 226, 153, 48, 10, FirstOfGroup, 0},
        {1031, K::RadioButton, "放样元素", 281, 153, 48, 10, NoStyle, 0},
        {1032, K::Edit, "", 222, 11, 150, 12, ReadOnly | NoBorder, 0},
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
        {STATIC_ID, K::GroupBox, "控制数据", 5, 2, 371, 140, TitleRight, 0},
        {STATIC_ID, K::GroupBox, "计算结果", 5, 145, 371, 148, TitleRight, 0},
        {STATIC_ID, K::GroupBox, "******说明******", 379, 2, 85, 291, TitleCentre, 0},
        Label("里程：是指线型变换点", 381, 20, 81),
        Label("的桩号。", 381, 32, 81),
        Label("线型：是指过了该变换", 381, 44, 81),
        Label("点的线型。", 381, 56, 81),
        Label("半径：是指该变换点处", 381, 68, 81),
        Label("的曲率半径，线路即将", 381, 80, 81),
        Label("左转时半径为负值（当", 381, 92, 81),
        Label("线型是\"直线\"时，半径", 381, 104, 81),
        Label("只能是\"∞\"）。", 381, 116, 81),
        Label("X、Y：变换点处的坐标", 381, 128, 81),
        Label("偏移量：偏离中线的距", 381, 140, 81),
        Label("离，中线左边为负。", 381, 152, 81),
        Label("偏向角：与路线前进方", 381, 164, 81),
        Label("向的夹角，顺时针为正", 381, 176, 81),
        {STATIC_ID, K::GroupBox, "", 379, 184, 85, 43, NoStyle, 0},
        Label("版本信息  V1.1", 393, 193, 60),
    }};

const DialogResource kStation{
    STATION_DIALOG,
    "设站点与定向点",
    148,
    80,
    "System",
    10,
    {
        {1, K::DefaultPushButton, "确定", 14, 61, 50, 14, TabStop, 0},
        {1032, K::Edit, "", 27, 12, 41, 12, TabStop, 10},
        {1033, K::Edit, "", 20, 26, 48, 12, TabStop, 0},
        {1034, K::Edit, "", 20, 40, 48, 12, TabStop, 0},
        {1038, K::Edit, "", 102, 12, 41, 12, TabStop, 10},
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

const DialogResource kReverse{
    REVERSE_DIALOG,
    "坐标反算",
    300,
    206,
    "宋体",
    9,
    {
        Label("X", 7, 10, 8),
        {1111, K::Edit, "", 17, 7, 68, 14, TabStop, 0},
        Label("Y", 91, 10, 8),
        {1112, K::Edit, "", 101, 7, 68, 14, TabStop, 0},
        {1113, K::PushButton, "反算", 175, 7, 44, 14, TabStop, 0},
        {1114, K::PushButton, "导入点文件…", 225, 7, 68, 14, TabStop, 0},
        {1115, K::ListBox, "", 7, 27, 286, 152, TabStop, 0},
        {1116, K::PushButton, "导出…", 7, 185, 50, 14, TabStop, 0},
        {1117, K::PushButton, "清除", 63, 185, 50, 14, TabStop, 0},
        {2, K::PushButton, "关闭", 243, 185, 50, 14, TabStop, 0},
    }};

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

}  // namespace

const DialogResource* FindDialog(int id) {
  switch (id) {
    case ABOUT_DIALOG: return &kAbout;
    case MAIN_DIALOG: return &kMain;
    case STATION_DIALOG: return &kStation;
    case CHECK_DIALOG: return &kCheck;
    case REVERSE_DIALOG: return &kReverse;
    case ALIGNMENT_DIALOG: return &kAlignment;
    default: return nullptr;
  }
}

const std::vector<MenuResource>& FindMenuBar(int id) {
  static const std::vector<MenuResource> none;
  // Items of later features go into their menus here; 工具 sits between 文件 and 帮助.
  static const std::vector<MenuResource> main{
      {"文件(&F)",
       {
           {1, "打开/创建(&O)…", "Ctrl+O", "actionOpenCreate"},
           {1011, "保存控制数据(&S)", "Ctrl+S", "actionSaveControl"},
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
           {MENU_STATION_NOTATION, "桩号以K格式显示(&K)", "", "actionStationNotation", true},
       }},
      {"帮助(&H)",
       {
           {MENU_ABOUT, "关于(&A)…", "", "actionAbout"},
       }},
  };
  return id == MAIN_DIALOG ? main : none;
}

const char* AboutMenuText() { return "关于 Kelvane(&A)..."; }

const char* const MESSAGE_CAPTION = "温馨提示!";
const char* const OUT_OF_MEMORY_MESSAGE = "内存不足，操作已停止!";

}  // namespace kelvane::ui
