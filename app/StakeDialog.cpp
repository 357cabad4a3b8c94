/*
 * Runs the main window: fills it at start, routes each control or menu ID to its command handler,
 * and keeps the title and the two views in step afterwards. Fields and members are joined by one
 * binding table, which transfer() runs in either direction. Control commands pass through
 * guarded(), which can put the control list back after an exception, then runCommand() picks the
 * handler. The window pointer is set in onInitDialog, so the handlers here need that call first.
 * Row 0 of both lists is the header, and records start at row 1.
 */
#include "app/StakeDialog.hpp"

#include <exception>

#include "app/AboutDialog.hpp"
#include "control/ControlRecord.hpp"
#include "stakes/ResultHeaders.hpp"
#include "ui/Resources.hpp"

namespace kelvane {

StakeDialog::StakeDialog(ui::Toolkit& toolkit) : toolkit_(toolkit) {
  using namespace ui;
  // The three chainage bindings also take stationFields_, since their fields show stations while
  // the members hold lengths along the road.
  bindings_ = {
      BindText(ID_LINE_TYPE, lineTypeText),
      BindText(ID_FILE_NAME, fileName),
      BindListSelection(ID_CONTROL_LIST, selectedControlRow),
      BindInteger(ID_SEGMENT_COUNT, segmentCount),
      BindText(ID_CHAINAGE, chainageText),
      BindText(ID_X, xText),
      BindText(ID_Y, yText),
      BindText(ID_RADIUS, radiusText),
      BindChainage(ID_START, startChainage, &stationFields_),
      BindChainage(ID_END, endChainage, &stationFields_),
      BindChainage(ID_STAKE, stakeChainage, &stationFields_),
      BindInteger(ID_RESULT_COUNT, resultCount),
      BindNumber(ID_OFFSET, lateralOffset),
      BindNumber(ID_INTERVAL, stakeInterval),
      BindListSelection(ID_RESULT_LIST, selectedResultRow),
      BindText(ID_DEFLECTION, deflectionAngleText),
      BindRadioGroup(ID_COORDINATES_MODE, ID_SETTING_OUT_MODE, resultMode),
  };
}

// Dereferences window_, so it must not run before onInitDialog has stored the window.
bool StakeDialog::transfer(ui::Direction direction) {
  return ui::Exchange(toolkit_, *window_, bindings_, direction);
}

int StakeDialog::message(const char* text, ui::Buttons buttons) {
  return toolkit_.messageBox(text, ui::MESSAGE_CAPTION, buttons, window_);
}

bool StakeDialog::onInitDialog(ui::Window& window) {
  window_ = &window;
  transfer(ui::Direction::ToWindow);
  if (const char* about = ui::AboutMenuText(); about && *about)
    window.appendSystemMenuItem(ui::ABOUT_COMMAND, about);
  window.setIcon(ui::APP_ICON);
  // Both buttons start disabled: deleting needs a selected record, and saving needs a list with at
  // least one.
  window.setEnabled(ID_DELETE, false);
  window.setEnabled(ID_SAVE_CONTROL, false);
  restoreIncludeMainPoints();
  for (const char* type : {"终点", "直线", "圆曲线", "缓和曲线"}) window.addComboEntry(ID_LINE_TYPE, type);
  window.selectComboEntry(ID_LINE_TYPE, 0);
  window.addComboEntry(ID_RADIUS, "∞");
  // These headers must go in before any file is opened, because loading keeps row 0 and replaces
  // what follows it.
  window.insertRow(ID_RESULT_LIST, -1, COORDINATE_HEADER);
  window.insertRow(ID_CONTROL_LIST, -1, CONTROL_HEADER);
  stationNotation = toolkit_.setting(STATION_NOTATION_SETTING) == "1";
  window.setChecked(ui::MENU_STATION_NOTATION, stationNotation);
  transfer(ui::Direction::ToWindow);
  // A start file is opened last, when lists and fields are ready. The fields are read into the
  // members first, as onOpenCreate does.
  if (!startChoice_.path.empty()) {
    transfer(ui::Direction::ToMembers);
    openChosen(startChoice_);
  }
  showTitle();
  return true;
}

void StakeDialog::showTitle() {
  // Starts from the dialog's own caption each time, not from the current title, so names and marks
  // do not pile up. With unsaved edits in a.kvd the result is "a.kvd* - " and the caption.
  std::string title = ui::FindDialog(ui::MAIN_DIALOG)->caption;
  if (!fileName.empty()) title = fileName + (controlSaved == 0 ? "*" : "") + " - " + title;
  window_->setTitle(title);
}

namespace {

// Commands that change the control list in place; it is copied before they run.
bool ChangesControlList(int id) {
  return id == ID_OPEN_CREATE || id == ID_ADD_MODIFY || id == ID_DELETE ||
         id == ui::MENU_IMPORT_LANDXML || id == ui::MENU_INTERSECTION_POINTS;
}

// Commands that may change what the profile view shows: the results, the profile, the
// cross-section, the station equations or the file's name.
bool ChangesProfileView(int id) {
  switch (id) {
    case ID_OPEN_CREATE:
    case ID_COMPUTE:
    case ID_ADD_STAKE:
    case ID_COORDINATES_MODE:
    case ID_SETTING_OUT_MODE:
    case ui::MENU_PROFILE:
    case ui::MENU_CROSS_SECTION:
    case ui::MENU_IMPORT_LANDXML:
    case ui::MENU_SAVE_CONTROL_AS:
    case ui::MENU_INTERSECTION_POINTS:
      return true;
    default: return false;
  }
}

}  // namespace

template <typename Command>
void StakeDialog::guarded(int id, Command&& command) {
  // The stake commands put the result list back themselves, without a copy.
  ui::RowStore control;
  // Set only after the last row is copied. If the copying itself throws, the window's list is
  // still whole and must not be exchanged for a partial copy.
  bool copied = false;
  try {
    if (ChangesControlList(id)) {
      // The count includes the header, because a restore exchanges the entire list.
      const int n = window_->rowCount(ID_CONTROL_LIST);
      control.reserve(static_cast<std::size_t>(n), CONTROL_RECORD_SIZE);
      for (int row = 0; row < n; ++row) control.append(window_->rowView(ID_CONTROL_LIST, row));
      copied = true;
    }
    command();
  } catch (const std::exception&) {
    // The old rows return before the message appears, so the user sees the restored list behind
    // it.
    if (copied) window_->swapRows(ID_CONTROL_LIST, control);
    message(ui::OUT_OF_MEMORY_MESSAGE);
  }
}

void StakeDialog::onCommand(int id) {
  guarded(id, [this, id] { runCommand(id); });
  // Runs after a failed command too, since fileName or controlSaved may have changed before the
  // exception.
  showTitle();
  if (ChangesProfileView(id)) refreshProfileView();
  // The plan view follows the lists.
  switch (id) {
    case ID_OPEN_CREATE:
    case ID_ADD_MODIFY:
    case ID_DELETE:
    case ID_COMPUTE:
    case ID_ADD_STAKE:
    case ID_COORDINATES_MODE:
    case ID_SETTING_OUT_MODE:
    case ui::MENU_IMPORT_LANDXML:
    case ui::MENU_SAVE_CONTROL_AS:
    case ui::MENU_INTERSECTION_POINTS:
    case ui::MENU_CROSS_SECTION:
      return refreshPlanView();
    case ID_CONTROL_LIST:
    case ID_RESULT_LIST:
      return centrePlanOnSelection(id);
    default: return;
  }
}

void StakeDialog::runCommand(int id) {
  switch (id) {
    case ID_OPEN_CREATE: return onOpenCreate();
    case ID_ADD_MODIFY: return onAddModify();
    case ID_DELETE: return onDeleteRecord();
    case ID_SAVE_CONTROL: return onSaveControl();
    case ID_CONTROL_LIST: return onControlSelChange();
    case ID_COMPUTE: return onCompute();
    case ID_SAVE_RESULTS: return onSaveResults();
    case ID_ADD_STAKE: return onAddStake();
    case ID_COORDINATES_MODE: return onCoordinatesMode();
    case ID_SETTING_OUT_MODE: return onSettingOutMode();
    case ui::MENU_QUIT: return closeSequence();
    case ui::MENU_ABOUT: return onSysCommand(ui::ABOUT_COMMAND);
    case ui::MENU_CHECK_ALIGNMENT: return onCheckAlignment();
    case ui::MENU_REVERSE: return onReverse();
    case ui::MENU_PLAN_VIEW: return onPlanView();
    case ui::MENU_INCLUDE_MAIN_POINTS: return onIncludeMainPoints();
    case ui::MENU_PROFILE: return onProfile();
    case ui::MENU_PROFILE_VIEW: return onProfileView();
    case ui::MENU_CROSS_SECTION: return onCrossSection();
    case ui::MENU_EDGE_STAKES: return onEdgeStakes();
    case ui::MENU_IMPORT_LANDXML: return onImportLandXml();
    case ui::MENU_EXPORT_LANDXML: return onExportLandXml();
    case ui::MENU_SAVE_CONTROL_AS: return onSaveControlAs();
    case ui::MENU_INTERSECTION_POINTS: return onIntersectionPoints();
    case ui::MENU_STATION_NOTATION: return onStationNotation();
    default: return;
  }
}

// Esc is a close request like the close box, so a stray key press cannot drop unsaved work.
void StakeDialog::onCancel() { onClose(); }

void StakeDialog::onClose() {
  guarded(ui::MENU_QUIT, [this] { closeSequence(); });
  showTitle();
}

void StakeDialog::closeSequence() {
  // A failed save leaves its flag at 0 but does not stop the sequence; answering No to the last
  // question keeps the window open.
  if (controlSaved == 0 && message("控制数据已经改变，需要保存吗?", ui::Buttons::YesNo) == ui::IDYES)
    onSaveControl();
  if (resultsSaved == 0 && message("计算结果已经改变，需要保存吗?", ui::Buttons::YesNo) == ui::IDYES)
    onSaveResults();
  if (message("确实要退出程序吗?", ui::Buttons::YesNo) != ui::IDNO) window_->endDialog(ui::IDCANCEL);
}

void StakeDialog::onSysCommand(int command) {
  // The low four bits of a system command ID are reserved by Windows, so they are masked off
  // before comparing.
  if ((command & ~0xF) == ui::ABOUT_COMMAND) {
    AboutDialog about;
    toolkit_.runModal(ui::ABOUT_DIALOG, about);
  }
}

void StakeDialog::stepDownProgress(long long from, long long to, long long divisor) {
  int last = -1;
  for (long long k = from; k >= to; --k) {
    // Integer division makes neighbouring rows share a position. From 3 to 0 with divisor 3 the
    // bar shows 100, 66, 33, 0; with 200 rows, k = 199 and 198 both give 99 and it is set once.
    const int position = static_cast<int>(k * 100 / divisor);
    if (position != last) window_->setProgress(ID_PROGRESS, position);
    last = position;
  }
}

void StakeDialog::resetResults(const char* header) {
  // Row by row, n + 1 passes would show k * 100 / n for k = n down to 0; the rows go at once,
  // exchanged for the header alone, so that nothing is lost if making the new list fails.
  const int n = window_->rowCount(ID_RESULT_LIST);
  // An empty list has divisor 1, which avoids dividing by zero and shows position 0.
  stepDownProgress(n, 0, n > 0 ? n : 1);
  ui::RowStore fresh;
  fresh.append(header);
  window_->swapRows(ID_RESULT_LIST, fresh);
}

// The mode handlers only replace the rows and header; resultMode follows the radio buttons at the
// next transfer to the members.
void StakeDialog::onCoordinatesMode() { resetResults(COORDINATE_HEADER); }

void StakeDialog::onSettingOutMode() { resetResults(SETTING_OUT_HEADER); }

}  // namespace kelvane
