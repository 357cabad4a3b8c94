#pragma once
// Driving modal Qt windows from a test: a step runs once the next modal window is up, the main
// window run with steps; and reading what a view drew.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "app/StakeDialog.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane::testing {

/// A handler that does nothing, for a dialog made only to be looked at.
struct IdleHandler : ui::DialogHandler {
  bool onInitDialog(ui::Window&) override { return true; }
  void onCommand(int) override {}
  void onCancel() override {}
  void onClose() override {}
};

/// Runs `step` once the active modal window is a `T` other than `notThis`.
template <typename T = QWidget>
void OnModal(std::function<void(T*)> step, QWidget* notThis = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, step, notThis] {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || w == notThis) return;
    timer->stop();
    timer->deleteLater();
    step(w);
  });
  timer->start();
}

/// Answers the next message box with `button`, recording its text.
inline void AnswerMessage(QMessageBox::StandardButton button, QString* text = nullptr,
                          QWidget* notThis = nullptr) {
  OnModal<QMessageBox>(
      [button, text](QMessageBox* box) {
        if (text) *text = box->text();
        box->button(button)->click();
      },
      notThis);
}

/// Runs the main window modally; `steps` acts on it. A window the steps leave open is closed
/// without questions of saving, so that a failed step does not leave the test waiting.
inline void RunMainWindow(const std::function<void(QDialog*, StakeDialog&)>& steps) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  StakeDialog dialog(toolkit);
  bool ran = false;
  OnModal<QDialog>([&](QDialog* w) {
    steps(w, dialog);
    ran = true;
    if (w->isVisible()) {
      dialog.controlSaved = dialog.resultsSaved = 1;
      AnswerMessage(QMessageBox::Yes, nullptr, w);
      w->close();
    }
  });
  toolkit.runModal(ui::MAIN_DIALOG, dialog);
  EXPECT_TRUE(ran);
}

/// Puts `path` (absolute) into an open file dialog as a user would: selectFile (its folder, no
/// entry selected), then its name in the name field. QFileDialog::selectFile leaves the name
/// field as it is while the field has the focus, which it gets once the dialog's window is
/// active; a step that runs only after the activation (a late timer under load) would then
/// accept the dialog's own proposal instead.
inline void SelectFile(QFileDialog* dialog, const QString& path) {
  const QFileInfo info(path);
  dialog->selectFile(path);
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(info.fileName());
  const QFileInfo selected(dialog->selectedFiles().value(0));
  EXPECT_EQ(selected.absolutePath(), info.absolutePath());
  EXPECT_TRUE(selected.fileName().startsWith(info.fileName())) << selected.fileName().toStdString();
}

/// Types text one key event per character (QTest::keyClicks cannot type Chinese).
inline void TypeText(QWidget* target, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
}

/// True when a pixel within `reach` pixels of `at` has exactly the colour.
inline bool ColourNear(const QImage& image, QPointF at, QRgb colour, int reach = 1) {
  const int cx = static_cast<int>(std::floor(at.x()));
  const int cy = static_cast<int>(std::floor(at.y()));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p(cx + dx, cy + dy);
      if (image.rect().contains(p) && (image.pixel(p) | 0xff000000u) == (colour | 0xff000000u))
        return true;
    }
  return false;
}

/// True when a pixel within one pixel of `at` is the colour blended over white with at least
/// a third of its strength, as an antialiased thin line leaves it.
inline bool Tinted(const QImage& image, QPointF at, QRgb colour) {
  const QColor c = QColor::fromRgb(colour);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
      if (!image.rect().contains(p)) continue;
      const QColor q = image.pixelColor(p);
      // Over white each channel is 255 - t * (255 - channel) for one strength t.
      const double t = (255.0 - q.red() + 255.0 - q.green() + 255.0 - q.blue()) /
                       (3 * 255.0 - c.red() - c.green() - c.blue());
      if (t < 0.33) continue;
      auto fits = [t](int seen, int full) {
        return std::abs(seen - (255 - t * (255 - full))) < 24;
      };
      if (fits(q.red(), c.red()) && fits(q.green(), c.green()) && fits(q.blue(), c.blue()))
        return true;
    }
  return false;
}

/// The control `id` of a dialog as a `T`; a test failure when it has none.
template <typename T>
T* Control(QWidget* dialog, int id) {
  T* w = dialog->findChild<T*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

/// The rows of the list control `id` of a dialog; none when it has no such list.
inline QStringList ListRows(QWidget* dialog, int id) {
  QStringList rows;
  auto* view = dialog->findChild<QListView*>(QString::number(id));
  if (!view) return rows;
  for (int i = 0; i < view->model()->rowCount(); ++i)
    rows << view->model()->index(i, 0).data().toString();
  return rows;
}

/// A GBK text of the logic as the screen shows it.
inline QString Screen(std::string_view gbk) { return ui::qt::FromGbk(gbk); }

}  // namespace kelvane::testing
