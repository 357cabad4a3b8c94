#pragma once
// The toolkit on Qt 6 Widgets.

#include <QList>
#include <QPointer>
#include <QString>

#include "ui/Toolkit.hpp"

class QWidget;

namespace kelvane::ui::qt {

class QtDialog;
class PlanView;
class ProfileView;

class QtToolkit : public Toolkit {
 public:
  /// `title` is the program file's name without extension, the caption of the toolkit's own
  /// messages.
  explicit QtToolkit(QString title);

  int runModal(int resourceId, DialogHandler& handler) override;
  int messageBox(std::string_view text, std::string_view caption, Buttons buttons,
                 Window* owner) override;
  FileChoice fileDialog(const FileDialogRequest& request) override;
  std::time_t now() const override;
  std::string appTitle() const override;
  /// Kept with QSettings, in the user's configuration folder (Kelvane/kelvane.conf).
  std::string setting(std::string_view key) const override;
  void setSetting(std::string_view key, std::string_view value) override;
  void showPlanView(const PlanData& data) override;
  bool planViewShown() const override;
  void updatePlanView(const PlanData& data) override;
  void centrePlanView(double x, double y) override;
  void fitPlanView() override;
  void showProfileView(const ProfileViewData& data) override;
  bool profileViewShown() const override;
  void updateProfileView(const ProfileViewData& data) override;

  /// The open profile view, or nullptr.
  ProfileView* profileView() const;

  /// The open plan view, or nullptr.
  PlanView* planView() const;

  /// The dialog running modally on top, or nullptr.
  QtDialog* topDialog() const;

 private:
  QString title_;
  QList<QPointer<QtDialog>> open_;  ///< dialogs running modally, outermost first
  QPointer<PlanView> plan_;         ///< the modeless plan view, a child window of the main one
  QPointer<ProfileView> profile_;   ///< the modeless profile view, likewise
};

/// `path` as the file dialogs return it when it is chosen: its folder becomes the current
/// folder.
FileChoice ChooseFile(const QString& path);

/// Sets the C library's number and time formatting back to the C locale; QApplication takes
/// the whole locale from the environment when it starts.
void UseCLocaleForNumbersAndTime();

}  // namespace kelvane::ui::qt
