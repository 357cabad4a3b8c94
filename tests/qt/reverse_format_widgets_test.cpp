// The reverse dialog's point file format and design columns through the real widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QListView>

#include "app/ReverseDialog.hpp"
#include "control/ControlRecord.hpp"
#include "road/Profile.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

// Opens the reverse dialog once for each point format from 0 to 4 and checks that the format box
// shows the matching entry's text and that the list header ends with the design columns. The
// session carries the format in, the profile supplies the design, and the modal callback copies
// both texts out before it rejects the dialog.
TEST(QtReverseFormat, TheKeptFormatIsShownByItsTextAndTheListHasTheDesignColumns) {
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  Profile profile;
  ASSERT_TRUE(profile.assign({{0, 100, 0}, {150, 103, 0}}).message.empty());
  for (int format = 0; format < 5; ++format) {
    ReverseSession session;
    session.pointsFormat = format;
    ReverseDialog dialog(toolkit,
                         {ControlRecord::compose("0", "直线", "∞", "1000", "2000"),
                          ControlRecord::compose("100", "终点", "∞", "1100", "2000")},
                         session);
    dialog.setDesign(&profile, nullptr);
    QString shown, header;
    // Set up before runModal, which blocks until the callback has rejected the dialog. A widget
    // that is not found leaves its string empty instead of being dereferenced.
    testing::OnModal<QDialog>([&](QDialog* w) {
      if (auto* box = w->findChild<QComboBox*>(QString::number(ID_REVERSE_FORMAT)))
        shown = box->currentText();
      if (auto* view = w->findChild<QListView*>(QString::number(ID_REVERSE_LIST)))
        header = view->model()->index(0, 0).data().toString();
      w->reject();
    });
    toolkit.runModal(ui::REVERSE_DIALOG, dialog);
    EXPECT_EQ(shown, ui::qt::FromGbk(REVERSE_FORMAT_ENTRIES[format]));
    EXPECT_TRUE(header.endsWith(QString::fromUtf16(u"填挖        超限"))) << header.toStdString();
  }
}

}  // namespace
}  // namespace kelvane
