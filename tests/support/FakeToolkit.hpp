#pragma once
// A toolkit without windows for the logic's tests: controls live in memory, built from the
// same resource tables as the real windows, and every message box, file dialog and modal
// dialog is answered from a script and recorded in order.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "view/PlanData.hpp"
#include "view/ProfileDrawing.hpp"
#include "ui/Resources.hpp"
#include "ui/RowStore.hpp"
#include "ui/Toolkit.hpp"

namespace kelvane::testing {

class FakeWindow : public ui::Window {
 public:
  explicit FakeWindow(const ui::DialogResource& resource);

  struct Control {
    ui::ControlKind kind;
    unsigned style = 0;
    int maxBytes = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    int position = 0;
    std::vector<std::string> entries;  // combo entries
    int comboSelection = -1;
    ui::RowStore rows;                 // list rows
    int rowSelection = -1;
    int selectCount = 0;               // how often the text was selected (focusAndSelect)
  };

  Control& control(int id);
  const Control& control(int id) const;
  /// Types into an edit or combo as a user would (the input limit applies).
  void type(int id, const std::string& text);
  /// All rows of a list.
  std::vector<std::string> rows(int id) const;
  /// Chooses a menu item as a user would: a checkable one toggles its mark, then `handler`
  /// hears the command.
  void clickMenuItem(int command, ui::DialogHandler& handler);

  int focus = 0;                    ///< control that last got focusAndSelect
  std::vector<int> progressTrail;   ///< every position set, in order
  std::map<int, ui::Picture> pictures;  ///< the last picture given to each picture control
  std::vector<std::pair<int, std::string>> systemMenu;
  int icon = 0;
  std::string title;                ///< as the title bar shows it
  bool ended = false;
  /// Inserts that still succeed before every further one throws std::bad_alloc, as a list
  /// out of memory would; -1 for never.
  int insertsBeforeFailure = -1;
  int result = 0;

  std::string text(int id) const override;
  void setText(int id, std::string_view text) override;
  void focusAndSelect(int id) override;
  void setEnabled(int id, bool enabled) override;
  bool isEnabled(int id) const override;
  int rowCount(int id) const override;
  std::string rowText(int id, int row) const override;
  std::string_view rowView(int id, int row) const override;
  int insertRow(int id, int row, std::string_view text) override;
  void deleteRow(int id, int row) override;
  void truncateRows(int id, int keep) override;
  void reserveRows(int id, std::size_t rows, std::size_t bytesPerRow) override;
  void swapRows(int id, ui::RowStore& rows) override;
  int selectedRow(int id) const override;
  void selectRow(int id, int row) override;
  void addComboEntry(int id, std::string_view text) override;
  int comboCount(int id) const override;
  std::string comboEntry(int id, int index) const override;
  void selectComboEntry(int id, int index) override;
  int findPrefix(int id, std::string_view prefix) const override;
  bool isChecked(int id) const override;
  void setChecked(int id, bool checked) override;
  void setProgress(int id, int position) override;
  int progress(int id) const override;
  void setPicture(int id, const ui::Picture& picture) override { pictures[id] = picture; }
  void appendSystemMenuItem(int command, std::string_view text) override;
  void setIcon(int iconId) override;
  void endDialog(int result) override;
  void setTitle(std::string_view text) override { title = text; }

 private:
  std::map<int, Control> controls_;
  std::map<int, bool> menuChecks_;  ///< checkable menu items by command
};

/// One message box as shown.
struct ShownMessage {
  std::string text;
  std::string caption;
  ui::Buttons buttons;
  bool owned;  ///< shown with an owner window
};

class FakeToolkit : public ui::Toolkit {
 public:
  /// Answers of the next message boxes; when none is queued a box answers OK or Yes.
  std::deque<int> answers;
  std::vector<ShownMessage> shown;

  /// Answers of the next file dialogs; an empty path is a cancelled dialog.
  std::deque<ui::FileChoice> fileChoices;
  std::vector<ui::FileDialogRequest> fileRequests;

  /// Scripts for the next modal dialogs: called with the window after onInitDialog, they act
  /// as the user (type, then call the handler) until the dialog ends.
  using Script = std::function<void(FakeWindow&, ui::DialogHandler&)>;
  std::deque<Script> modalScripts;
  std::vector<int> modalRuns;  ///< resource IDs of the modal dialogs run, in order

  std::time_t clock = 0;

  int runModal(int resourceId, ui::DialogHandler& handler) override;
  int messageBox(std::string_view text, std::string_view caption, ui::Buttons buttons,
                 ui::Window* owner) override;
  ui::FileChoice fileDialog(const ui::FileDialogRequest& request) override;
  std::time_t now() const override { return clock; }
  std::string appTitle() const override { return "kelvane"; }

  /// The user's settings, as a store kept between runs would hold them.
  std::map<std::string, std::string, std::less<>> settings;
  std::string setting(std::string_view key) const override {
    const auto it = settings.find(key);
    return it == settings.end() ? std::string() : it->second;
  }
  void setSetting(std::string_view key, std::string_view value) override {
    settings.insert_or_assign(std::string(key), std::string(value));
  }

  /// The plan view: open from the first showPlanView until a test sets it false.
  bool planOpen = false;
  std::vector<PlanData> planShows;    ///< data of every showPlanView
  std::vector<PlanData> planUpdates;  ///< data of every updatePlanView
  std::vector<PlanePoint> planCentres;
  void showPlanView(const PlanData& data) override {
    planOpen = true;
    planShows.push_back(data);
  }
  bool planViewShown() const override { return planOpen; }
  void updatePlanView(const PlanData& data) override { planUpdates.push_back(data); }
  void centrePlanView(double x, double y) override { planCentres.emplace_back(x, y); }
  /// updatePlanView calls (their count at the time) after which the view was fitted.
  std::vector<std::size_t> planFits;
  void fitPlanView() override { planFits.push_back(planUpdates.size()); }

  /// The profile view: open from the first showProfileView until a test sets it false.
  bool profileOpen = false;
  std::vector<ProfileViewData> profileShows;    ///< data of every showProfileView
  std::vector<ProfileViewData> profileUpdates;  ///< data of every updateProfileView
  void showProfileView(const ProfileViewData& data) override {
    profileOpen = true;
    profileShows.push_back(data);
  }
  bool profileViewShown() const override { return profileOpen; }
  void updateProfileView(const ProfileViewData& data) override { profileUpdates.push_back(data); }

  /// Texts of the message boxes shown so far.
  std::vector<std::string> messages() const;
};

/// A main window opened on a fake toolkit, as the program starts it.
struct MainWindowFixture {
  FakeToolkit toolkit;
  FakeWindow window{*ui::FindDialog(ui::MAIN_DIALOG)};
};

}  // namespace kelvane::testing
