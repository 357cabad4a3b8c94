#pragma once
// What the program sets up once on its QApplication: the icon, Qt's own Chinese texts, the
// dialog face for every window, and the C locale for numbers and times.

#include <QIcon>
#include <QString>
#include <QStringList>

class QApplication;

namespace kelvane::ui::qt {

/// The application icon at every size it is drawn in (16 to 256 pixels).
QIcon AppIcon();

/// Puts the program's style over the application's: the same look, with the menu bar's
/// extension arrow read when it is first drawn. Done by SetUpApplication; again after a change
/// of style.
void UseProgramStyle();

/// The name of the style the program's style draws with (as QStyleFactory knows it).
QString StyleName();

/// Sets `app` up for the program's windows; returns the line to print on standard error when
/// the dialog face is missing (empty when it is installed).
QString SetUpApplication(QApplication& app);

/// The notice for a missing dialog face among the installed `families`; empty when present.
QString MissingFaceNotice(const QStringList& families);

}  // namespace kelvane::ui::qt
