#pragma once
// The dialog toolkit as the logic sees it. Every text crossing this interface is GBK bytes;
// the implementation converts at its own boundary. Controls are addressed by their IDs.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/RowStore.hpp"

namespace kelvane {
struct PlanData;
struct ProfileViewData;
}

namespace kelvane::ui {

/// Results of modal dialogs and message boxes.
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

/// Buttons of a message box. Every message box of the program bears the warning icon.
enum class Buttons { Ok, OkCancel, YesNo };

/// Is handed the rows of a list one after another.
class RowVisitor {
 public:
  virtual ~RowVisitor() = default;
  /// The bytes of one row, valid during the call.
  virtual void row(std::string_view text) = 0;
};

/// One dialog on screen.
class Window {
 public:
  virtual ~Window() = default;

  // Edits and the edit part of combo boxes (a drop-down list gives its selected entry).
  virtual std::string text(int id) const = 0;
  virtual void setText(int id, std::string_view text) = 0;
  /// Puts the focus on the control and selects its whole text.
  virtual void focusAndSelect(int id) = 0;
  virtual void setEnabled(int id, bool enabled) = 0;
  virtual bool isEnabled(int id) const = 0;

  // List boxes, never sorted. Row texts are stored as they are given.
  virtual int rowCount(int id) const = 0;
  virtual std::string rowText(int id, int row) const = 0;
  /// The bytes of a row without a copy; valid until the list next changes. Empty when `row`
  /// is out of range.
  virtual std::string_view rowView(int id, int row) const = 0;
  /// Hands rows `from` to the last to `visitor`, in order, without copies; the list must not
  /// change meanwhile. The default asks for each row by rowView.
  virtual void visitRows(int id, int from, RowVisitor& visitor) const;
  /// Inserts at `row`, or at the end for -1; returns the index of the new row.
  virtual int insertRow(int id, int row, std::string_view text) = 0;
  /// Deletes one row; nothing when `row` is out of range.
  virtual void deleteRow(int id, int row) = 0;
  /// Deletes every row from `keep` on, in one step.
  virtual void truncateRows(int id, int keep) = 0;
  /// Makes room for `rows` more rows of about `bytesPerRow` bytes each.
  virtual void reserveRows(int id, std::size_t rows, std::size_t bytesPerRow) = 0;
  /// Exchanges all rows of the list (row 0 included) with `rows`: a command can take the old
  /// rows out in one step and put them back if it fails. The default moves them one by one.
  virtual void swapRows(int id, RowStore& rows);
  /// The selected row, -1 when none.
  virtual int selectedRow(int id) const = 0;
  /// Selects `row`; -1 clears the selection.
  virtual void selectRow(int id, int row) = 0;

  // Combo boxes; a sorted combo keeps its entries in GBK byte order. setText on a drop-down
  // list without typing changes nothing.
  virtual void addComboEntry(int id, std::string_view text) = 0;
  /// Number of entries; -1 when `id` is not a combo box.
  virtual int comboCount(int id) const = 0;
  virtual std::string comboEntry(int id, int index) const = 0;
  /// Selects entry `index` (its text shows in the edit part); -1 selects none.
  virtual void selectComboEntry(int id, int index) = 0;

  /// First row of a list, or entry of a combo, whose text begins with `prefix`; -1 if none.
  virtual int findPrefix(int id, std::string_view prefix) const = 0;

  // Radio buttons (`id` is one button of a group) and checkable menu items (`id` is the
  // item's command).
  virtual bool isChecked(int id) const = 0;
  virtual void setChecked(int id, bool checked) = 0;

  // Progress bar, range 0 to 100; a new position shows at once (at the screen's frame rate).
  virtual void setProgress(int id, int position) = 0;
  virtual int progress(int id) const = 0;

  /// Appends a separator and an item with `command` to the window menu.
  virtual void appendSystemMenuItem(int command, std::string_view text) = 0;
  /// Sets the window's big and small icon from icon resource `iconId`.
  virtual void setIcon(int iconId) = 0;

  /// Ends the dialog's modal run with `result`.
  virtual void endDialog(int result) = 0;

  /// Sets the text of the window's title bar.
  virtual void setTitle(std::string_view title) { (void)title; }
};

/// The logic of one dialog. The toolkit calls it while the dialog runs modally.
class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  /// The window exists and is valid until the modal run ends. Return true to let the toolkit
  /// put the focus on the first tab stop.
  virtual bool onInitDialog(Window& window) = 0;
  /// A push button was clicked, a radio button was clicked, or a notifying list changed its
  /// selection. The Enter key clicks the default button (ID 1) unless the focus is on another
  /// push button.
  virtual void onCommand(int id) = 0;
  /// The Esc key.
  virtual void onCancel() = 0;
  /// The close box or Alt+F4.
  virtual void onClose() = 0;
  /// A command of the window menu (the about item is ABOUT_COMMAND).
  virtual void onSysCommand(int command) { (void)command; }
};

/// Command number of the about item of the window menu.
inline constexpr int ABOUT_COMMAND = 16;

struct FileDialogRequest {
  bool open = true;              ///< open dialog (true) or save dialog (false)
  std::string filter;            ///< "description|pattern|...||", GBK
  std::string defaultExtension;  ///< without the point; empty for none
  std::string defaultName;       ///< GBK; empty for none
  bool hideReadOnly = true;
  bool overwritePrompt = true;
};

struct FileChoice {
  std::filesystem::path path;  ///< the full path chosen; empty when cancelled
  std::string name;            ///< the name without folder, GBK, for display
  int filterIndex = 1;         ///< 1-based index of the chosen filter entry
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  /// Runs dialog resource `resourceId` modally over the current main window; returns the
  /// value given to Window::endDialog.
  virtual int runModal(int resourceId, DialogHandler& handler) = 0;
  /// Shows a message box with the warning icon, owned by `owner` (the main window when null);
  /// returns the button pressed.
  virtual int messageBox(std::string_view text, std::string_view caption, Buttons buttons,
                         Window* owner = nullptr) = 0;
  virtual FileChoice fileDialog(const FileDialogRequest& request) = 0;
  /// The current time, for the local time texts.
  virtual std::time_t now() const = 0;
  /// The program file's name without extension, GBK.
  virtual std::string appTitle() const = 0;

  /// A value kept for the user from one run of the program to the next (GBK); empty when
  /// none was kept. Without a store these keep nothing.
  virtual std::string setting(std::string_view key) const {
    (void)key;
    return {};
  }
  virtual void setSetting(std::string_view key, std::string_view value) {
    (void)key;
    (void)value;
  }

  // The plan view: a modeless window beside the main window. Without one these do nothing.
  /// Opens the plan view with `data`, or raises it when it is open.
  virtual void showPlanView(const PlanData& data) { (void)data; }
  /// True while the plan view is open; the window then keeps it current.
  virtual bool planViewShown() const { return false; }
  /// Redraws the open plan view from `data`.
  virtual void updatePlanView(const PlanData& data) { (void)data; }
  /// Centres the open plan view on the plane point (x northing, y easting), metres.
  virtual void centrePlanView(double x, double y) { (void)x, (void)y; }
  /// Shows everything the open plan view holds, as its own "全图" does.
  virtual void fitPlanView() {}

  // The profile view "纵断面图": modeless like the plan view. Without one these do nothing.
  /// Opens the profile view with `data`, or raises it when it is open.
  virtual void showProfileView(const ProfileViewData& data) { (void)data; }
  /// True while the profile view is open.
  virtual bool profileViewShown() const { return false; }
  /// Redraws the open profile view from `data`.
  virtual void updateProfileView(const ProfileViewData& data) { (void)data; }
};

}  // namespace kelvane::ui
