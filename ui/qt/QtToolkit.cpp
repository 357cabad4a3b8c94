/*
 * Carries the toolkit interface over to Qt widgets: modal dialogs, message boxes, file choice,
 * settings and two modeless views. Callers pass and receive GBK text, which is converted to and
 * from QString here. runModal keeps a stack of the running dialogs; its top becomes the parent of
 * new dialogs and file dialogs, its bottom the parent of the views. A view is created when first
 * shown and held by a QPointer, so after its destruction the pointer reads null and the next show
 * creates another.
 */
#include "ui/qt/QtToolkit.hpp"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

#include <clocale>
#include <memory>

#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/PlanView.hpp"
#include "ui/qt/ProfileView.hpp"
#include "ui/qt/QtDialog.hpp"

namespace kelvane::ui::qt {

QtToolkit::QtToolkit(QString title) : title_(std::move(title)) {}

// Searches from the innermost dialog outwards and passes over entries whose dialog is gone, as a
// QPointer is then null.
QtDialog* QtToolkit::topDialog() const {
  for (auto it = open_.crbegin(); it != open_.crend(); ++it)
    if (*it) return it->data();
  return nullptr;
}

int QtToolkit::runModal(int resourceId, DialogHandler& handler) {
  const DialogResource* resource = FindDialog(resourceId);
  // For the caller an unknown resource looks the same as a cancelled dialog.
  if (!resource) return IDCANCEL;
  // topDialog() is asked before this dialog joins the list, so the parent is the dialog below it
  // and not the dialog itself.
  QtDialog dialog(*resource, handler, topDialog(), /*mapEarly=*/true);
  open_.append(&dialog);
  const int result = dialog.run();
  // Dialogs opened while this one ran have returned from their own runModal by now, so the last
  // entry is this dialog.
  open_.removeLast();
  return result;
}

int QtToolkit::messageBox(std::string_view text, std::string_view caption, Buttons buttons,
                          Window* owner) {
  // An owner that is not a QtDialog casts to null and leaves the box without a parent; the top
  // dialog stands in only when no owner is given.
  QWidget* parent = owner ? dynamic_cast<QtDialog*>(owner) : topDialog();
  QMessageBox box(QMessageBox::Warning, FromGbk(caption), FromGbk(text), QMessageBox::NoButton,
                  parent);
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
  }
}

FileChoice QtToolkit::fileDialog(const FileDialogRequest& request) {
  // "description|pattern|description|pattern||" to Qt's name filters.
  QStringList filters;
  const QStringList parts = FromGbk(request.filter).split(QLatin1Char('|'));
  // Takes the parts in pairs and stops at the empty description that the closing "||" leaves.
  // "Data|*.dat;*.txt||" splits into "Data", "*.dat;*.txt" and two empty parts, and gives the one
  // filter "Data (*.dat *.txt)". A description that already has a parenthesis is used unchanged,
  // because Qt reads the patterns from there.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i]
                                                    : parts[i] + QStringLiteral(" (") + pattern +
                                                          QLatin1Char(')'));
  }
  QFileDialog dialog(topDialog());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setNameFilters(filters);
  dialog.setDirectory(QDir::current());
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(FromGbk(request.defaultExtension));
  if (!request.defaultName.empty()) dialog.selectFile(FromGbk(request.defaultName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};

  FileChoice choice = ChooseFile(dialog.selectedFiles().first());
  // The index counts from 1; a filter not found gives -1 + 1 = 0, which the next line raises to 1.
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1) choice.filterIndex = 1;
  return choice;
}

FileChoice ChooseFile(const QString& path) {
  const QFileInfo chosen(path);
  // This changes the folder for the whole process, and the next fileDialog opens in it.
  QDir::setCurrent(chosen.absolutePath());
  FileChoice choice;
  // The path keeps the file system's own encoding so that it can be opened; only the bare name
  // becomes GBK.
  const QByteArray native = QFile::encodeName(chosen.absoluteFilePath());
  choice.path = std::filesystem::path(std::string(native.constData(), native.size()));
  choice.name = ToGbk(chosen.fileName());
  return choice;
}

std::time_t QtToolkit::now() const { return std::time(nullptr); }

std::string QtToolkit::appTitle() const { return ToGbk(title_); }

namespace {

// The user's settings of the program; made for each use, so that they follow the location
// QStandardPaths gives at the time.
std::unique_ptr<QSettings> Settings() {
  return std::make_unique<QSettings>(QStringLiteral("Kelvane"), QStringLiteral("kelvane"));
}

}  // namespace

std::string QtToolkit::setting(std::string_view key) const {
  // A key that was never stored yields an empty text, just as a stored empty value does.
  return ToGbk(Settings()->value(FromGbk(key)).toString());
}

void QtToolkit::setSetting(std::string_view key, std::string_view value) {
  const std::unique_ptr<QSettings> settings = Settings();
  settings->setValue(FromGbk(key), FromGbk(value));
  settings->sync();
}

void QtToolkit::showPlanView(const PlanData& data) {
  if (!plan_) {
    // A child window of the main window: the modal main window does not block it, the
    // dialogs the main window runs do, and it closes with the main window.
    QWidget* main = open_.isEmpty() ? nullptr : open_.first().data();
    plan_ = new PlanView(main);
    // The view is placed only on creation, so showing it again does not move it back beside the
    // main window.
    if (main) plan_->placeBeside(*main);
  }
  plan_->setData(data);
  plan_->show();
  plan_->raise();
  plan_->activateWindow();
}

PlanView* QtToolkit::planView() const { return plan_.data(); }

bool QtToolkit::planViewShown() const { return plan_ && plan_->isVisible(); }

void QtToolkit::updatePlanView(const PlanData& data) {
  // A hidden view takes the new data too; without a view the call does nothing.
  if (plan_) plan_->setData(data);
}

void QtToolkit::centrePlanView(double x, double y) {
  if (plan_) plan_->centreOn(x, y);
}

void QtToolkit::fitPlanView() {
  if (plan_) plan_->canvas()->fit();
}

void QtToolkit::showProfileView(const ProfileViewData& data) {
  if (!profile_) {
    // As the plan view: a child window of the main window, opened beside it, on the other
    // side from the plan view where that has room.
    QWidget* main = open_.isEmpty() ? nullptr : open_.first().data();
    profile_ = new ProfileView(main);
    // A hidden plan view takes up no side, so its frame is left out and null is passed.
    const QRect plan = planViewShown() ? plan_->frameGeometry() : QRect();
    if (main) profile_->placeBeside(*main, plan.isNull() ? nullptr : &plan);
  }
  profile_->setData(data);
  profile_->show();
  profile_->raise();
  profile_->activateWindow();
}

bool QtToolkit::profileViewShown() const { return profile_ && profile_->isVisible(); }

void QtToolkit::updateProfileView(const ProfileViewData& data) {
  if (profile_) profile_->setData(data);
}

ProfileView* QtToolkit::profileView() const { return profile_.data(); }

void UseCLocaleForNumbersAndTime() {
  // Must run after the QApplication is constructed, or its start would undo this. Under a locale
  // with a decimal comma, printf would write 1.5 as "1,5".
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
}

}  // namespace kelvane::ui::qt
