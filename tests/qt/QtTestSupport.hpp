#pragma once
// Driving modal Qt windows from a test: a step runs once the next modal window is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string_view>

#include "ui/qt/Gbk.hpp"

namespace kelvane::testing {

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

/// A GBK text of the logic as the screen shows it.
inline QString Screen(std::string_view gbk) { return ui::qt::FromGbk(gbk); }

}  // namespace kelvane::testing
