// The main window as a desktop program: its icon, menu bar, frames, lists, faces, Qt's own
// texts and the wheel, with the real widgets offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <filesystem>
#include <functional>

#include "app/StakeDialog.hpp"
#include "tests/qt/QtTestSupport.hpp"
#include "tests/support/TestFiles.hpp"
#include "ui/Resources.hpp"
#include "ui/qt/Application.hpp"
#include "ui/qt/Fonts.hpp"
#include "ui/qt/Frame.hpp"
#include "ui/qt/QtDialog.hpp"
#include "ui/qt/QtToolkit.hpp"

namespace kelvane {
namespace {

using testing::AnswerMessage;
using testing::Control;
using testing::OnModal;
using testing::RunMainWindow;
using testing::Screen;

namespace fs = std::filesystem;

// Finds the action by its object name among the descendants of w. A missing one is a non-fatal
// failure and returns null, so a test that wants to go on after that has to check the pointer.
QAction* Action(QWidget* w, const char* name) {
  auto* action = w->findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(action, nullptr) << name;
  return action;
}

// Answers every message box with `button` while it lives, recording the texts in turn.
class Answerer {
 public:
  // Unlike OnModal, the timer keeps running after a click, so a chain of questions is answered one
  // by one as each box opens. The boxes must have the given button.
  explicit Answerer(QMessageBox::StandardButton button) {
    QObject::connect(&timer_, &QTimer::timeout, [this, button] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        box->button(button)->click();
      }
    });
    timer_.start(5);
  }
  QStringList texts;

 private:
  // Declared after texts, so it is destroyed first: the timer and its connection are gone before
  // the list the slot writes to.
  QTimer timer_;
};

// The icon's own colours: grass, road, stake and its flag, sampled at fractions of the side.
void ExpectIconPixels(const QImage& image, const QRect& at) {
  // A fatal assertion leaves only this function; the calling test goes on.
  ASSERT_FALSE(image.isNull());
  struct Sample {
    double fx, fy;
    QColor colour;
  } const samples[] = {{0.04, 0.5, QColor(0x3a, 0x7d, 0x2c)},
                       {0.17, 0.62, QColor(0xd0, 0x30, 0x20)},
                       {0.17, 0.19, QColor(0xf0, 0xd0, 0x20)},
                       {0.84, 0.9, QColor(0x55, 0x55, 0x55)}};
  for (const Sample& s : samples) {
    // The fractions become whole pixels inside `at`. With a side of 16, the sample at 0.17, 0.62
    // is pixel (2, 9), since 2.72 and 9.92 are cut off; with 32 it is (5, 19).
    const QPoint p(at.x() + int(s.fx * at.width()), at.y() + int(s.fy * at.height()));
    const QColor c = image.pixelColor(p);
    SCOPED_TRACE(QStringLiteral("%1x%2 at %3,%4: %5")
                     .arg(at.width())
                     .arg(at.height())
                     .arg(p.x())
                     .arg(p.y())
                     .arg(c.name())
                     .toStdString());
    // A margin of 40 per channel lets scaled or smoothed edges pass while the four colours still
    // differ by more than that in some channel.
    EXPECT_NEAR(c.red(), s.colour.red(), 40);
    EXPECT_NEAR(c.green(), s.colour.green(), 40);
    EXPECT_NEAR(c.blue(), s.colour.blue(), 40);
  }
}

TEST(QtDesktop, IconShowsAtEverySizeInTheWindowAndTheAboutBox) {
  for (int size : {16, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const QIcon icon = ui::qt::AppIcon();
    // actualSize may be smaller than the size asked for, so equality shows that the icon really
    // reaches this size.
    EXPECT_EQ(icon.actualSize(QSize(size, size)), QSize(size, size));
    ExpectIconPixels(icon.pixmap(size).toImage(), QRect(0, 0, size, size));
  }
  RunMainWindow([](QDialog* w, StakeDialog&) {
    ExpectIconPixels(w->windowIcon().pixmap(32).toImage(), QRect(0, 0, 32, 32));
    ExpectIconPixels(w->windowIcon().pixmap(16).toImage(), QRect(0, 0, 16, 16));
    bool shown = false;
    OnModal<QDialog>(
        [&shown](QDialog* about) {
          // The whole box is grabbed, and the label's geometry, given in its parent's coordinates,
          // says where in that image to sample. This holds for a label that lies directly in the
          // box.
          const QImage image = about->grab().toImage();
          for (const QLabel* label : about->findChildren<QLabel*>()) {
            if (label->pixmap().isNull()) continue;
            ExpectIconPixels(image, label->geometry());
            // Without this flag a box with no picture at all would pass, because the loop would
            // have compared nothing.
            shown = true;
          }
          about->accept();
        },
        w);
    // The trigger returns after the box has closed, so the step above must already be waiting, and
    // `shown` can be read right after it.
    Action(w, "actionAbout")->trigger();
    EXPECT_TRUE(shown);
  });
}

TEST(QtDesktop, MenuBarHoldsTheFileAndHelpMenus) {
  RunMainWindow([](QDialog* w, StakeDialog&) {
    const auto* bar = w->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> menus = bar->actions();
    ASSERT_GE(menus.size(), 2);
    // Other menus may come between 文件 and 帮助, and other items before 退出.
    EXPECT_EQ(menus.first()->text(), QString::fromUtf16(u"文件(&F)"));
    EXPECT_EQ(menus.last()->text(), QString::fromUtf16(u"帮助(&H)"));
    const QList<QAction*> file = menus.first()->menu()->actions();
    const QList<QAction*> help = menus.last()->menu()->actions();
    // Guards the index file.size() - 2 below and leaves room for the four named items and the
    // separator.
    ASSERT_GE(file.size(), 5);
    EXPECT_EQ(file.last()->objectName(), QStringLiteral("actionQuit"));
    EXPECT_TRUE(file[file.size() - 2]->isSeparator());
    ASSERT_FALSE(help.isEmpty());
    EXPECT_EQ(help.last()->objectName(), QStringLiteral("actionAbout"));

    struct Item {
      const char* name;
      const char16_t* text;
      const char* shortcut;
      QMenu* menu;
    } const items[] = {
        {"actionOpenCreate", u"打开/创建(&O)…", "Ctrl+O", menus.first()->menu()},
        {"actionSaveControl", u"保存控制数据(&S)", "Ctrl+S", menus.first()->menu()},
        {"actionSaveResults", u"导出计算结果(&E)…", "", menus.first()->menu()},
        {"actionQuit", u"退出(&X)", "", menus.first()->menu()},
        {"actionAbout", u"关于(&A)…", "", menus.last()->menu()},
    };
    // Starts below the first index, so an item at 0 passes. In the full list further down, the
    // four items of the file menu stand at 0, 1, 3 and 8, so each one is greater than the last
    // even with others in between.
    int previous = -1;
    for (const Item& item : items) {
      SCOPED_TRACE(item.name);
      QAction* action = Action(w, item.name);
      ASSERT_NE(action, nullptr);
      EXPECT_EQ(action->text(), QString::fromUtf16(item.text));
      EXPECT_EQ(action->shortcut().toString(), QString::fromLatin1(item.shortcut));
      EXPECT_TRUE(item.menu->actions().contains(action));
      if (item.menu == menus.first()->menu()) {  // in this order
        const int at = static_cast<int>(file.indexOf(action));
        EXPECT_GT(at, previous);
        previous = at;
      }
    }
    // With every feature in: the 工具 menu between them, LandXML in 文件.
    QStringList titles, all;
    // Flattens the menus into one list: a separator becomes "-", an item its text, a bar and its
    // shortcut, with nothing after the bar when it has none. The expected string is split at
    // commas, so no item text may contain one.
    for (QAction* menu : menus) {
      titles << menu->text();
      for (QAction* item : menu->menu()->actions())
        all << (item->isSeparator() ? QStringLiteral("-")
                                    : item->text() + QLatin1Char('|') + item->shortcut().toString());
    }
    EXPECT_EQ(titles, QString::fromUtf16(u"文件(&F),工具(&T),帮助(&H)").split(QLatin1Char(',')));
    EXPECT_EQ(all, QString::fromUtf16(u"打开/创建(&O)…|Ctrl+O,保存控制数据(&S)|Ctrl+S,"
                                      u"另存为(&A)…|Ctrl+Shift+S,导出计算结果(&E)…|,-,导入LandXML(&I)…|,导出LandXML(&L)…|,-,"
                                      u"退出(&X)|,检查线形(&C)…|F7,坐标反算(&R)…|F8,"
                                      u"线形图(&P)|F9,纵断面图(&V)|,-,交点法(&J)…|,纵断面(&Z)…|,横断面(&X)…|,-,桩号以K格式显示(&K)|,"
                                      u"边桩(&E)|,含主点与终点(&M)|,关于(&A)…|")
                       .split(QLatin1Char(',')));
    // Every control keeps its place below the bar.
    EXPECT_EQ(Control<QPushButton>(w, ID_OPEN_CREATE)->geometry().topLeft(),
              QPoint(17, 158 + bar->height()));
  });
}

TEST(QtDesktop, MenuItemsRunTheirButtonsAndFollowTheirState) {
  const testing::TempFolder temp;
  const fs::path file = temp / "road.kvd";
  // The test saves over the file it opens, so it works on a copy in the temporary folder and
  // leaves the example as it is.
  fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "examples/sample-road.kvd", file);
  const std::string original = testing::ReadFileBytes(file);

  RunMainWindow([&](QDialog* w, StakeDialog&) {
    struct Pair {
      const char* action;
      int button;
    } const pairs[] = {{"actionOpenCreate", ID_OPEN_CREATE},
                       {"actionSaveControl", ID_SAVE_CONTROL},
                       {"actionSaveResults", ID_SAVE_RESULTS}};
    // Compares the enabled state of each menu item with that of its button, at the start and again
    // after a file is opened, when the state of saving has changed.
    auto expectMirrored = [&](const char* when) {
      for (const Pair& p : pairs)
        EXPECT_EQ(Action(w, p.action)->isEnabled(), Control<QPushButton>(w, p.button)->isEnabled())
            << p.action << " " << when;
    };
    expectMirrored("at start");
    EXPECT_FALSE(Action(w, "actionSaveControl")->isEnabled());

    // 打开/创建 from the menu: the open dialog, then the file in the control list.
    OnModal<QFileDialog>(
        [&file](QFileDialog* files) {
          EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
          testing::SelectFile(files, QString::fromStdString(file.string()));
          // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
          // QFileDialog's own accept still runs.
          static_cast<QDialog*>(files)->accept();
        },
        w);
    Action(w, "actionOpenCreate")->trigger();
    EXPECT_EQ(Control<QLineEdit>(w, ID_FILE_NAME)->text(), QStringLiteral("road.kvd"));
    EXPECT_EQ(Control<QListView>(w, ID_CONTROL_LIST)->model()->rowCount(), 7);
    expectMirrored("after opening");
    EXPECT_TRUE(Action(w, "actionSaveControl")->isEnabled());

    // 保存控制数据 writes the header and the records again.
    fs::resize_file(file, 0);
    // The file was cut to zero bytes just before, so the contents compared below can only come
    // from this save. An item that did nothing would leave it empty.
    Action(w, "actionSaveControl")->trigger();
    const std::string saved = testing::ReadFileBytes(file);
    // Fatal, because substr(32) below throws when the saved string is shorter than 32 bytes.
    ASSERT_EQ(saved.size(), original.size());
    // The first 32 bytes are left out of the comparison and may differ; from there on the saved
    // file has to match byte for byte.
    EXPECT_EQ(saved.substr(32), original.substr(32, saved.size() - 32));

    // 导出计算结果 opens the export's save dialog; cancelling it exports nothing.
    bool asked = false;
    OnModal<QFileDialog>(
        [&asked](QFileDialog* files) {
          // Stays false both when no dialog opens and when an open dialog comes up instead of a
          // save dialog.
          asked = files->acceptMode() == QFileDialog::AcceptSave;
          files->reject();
        },
        w);
    Action(w, "actionSaveResults")->trigger();
    EXPECT_TRUE(asked);
  });
}

TEST(QtDesktop, CtrlOOpensTheFileDialog) {
  RunMainWindow([](QDialog* w, StakeDialog&) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    bool opened = false;
    OnModal<QFileDialog>(
        [&opened](QFileDialog* files) {
          opened = files->acceptMode() == QFileDialog::AcceptOpen;
          files->reject();
        },
        w);
    // The key goes to a text field, not to the window, which shows that the shortcut works while
    // the user is typing in a field.
    QTest::keyClick(Control<QLineEdit>(w, ID_CHAINAGE), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(opened);
  });
}

TEST(QtDesktop, QuitTheCloseBoxAndEscAskTheSameQuestions) {
  const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
      {"退出", [](QDialog* w) { Action(w, "actionQuit")->trigger(); }},
      {"close box", [](QDialog* w) { w->close(); }},
      {"Esc", [](QDialog* w) { QTest::keyClick(Control<QLineEdit>(w, ID_START), Qt::Key_Escape); }},
  };
  for (const auto& [name, request] : ways) {
    SCOPED_TRACE(name);
    // Each way of closing gets a fresh main window, as the last request of the step closes it.
    RunMainWindow([&request](QDialog* w, StakeDialog& dialog) {
      // Zero marks both kinds of data as unsaved, which brings the two questions of saving before
      // the one about quitting.
      dialog.controlSaved = 0;
      dialog.resultsSaved = 0;
      {
        // The inner block ends this answerer before the one that says yes is made; two running at
        // once would compete for the same box.
        Answerer no(QMessageBox::No);
        request(w);
        EXPECT_EQ(no.texts,
                  QString::fromUtf16(u"控制数据已经改变，需要保存吗?|计算结果已经改变，需要保存吗?|"
                                     u"确实要退出程序吗?")
                      .split(QLatin1Char('|')));
      }
      // No to saving goes on to the next question, and No to quitting keeps the window open for
      // the second request.
      EXPECT_TRUE(w->isVisible());
      // With both marked as saved, the question about quitting is the only one left.
      dialog.controlSaved = dialog.resultsSaved = 1;
      Answerer yes(QMessageBox::Yes);
      request(w);
      EXPECT_EQ(yes.texts, QStringList{QString::fromUtf16(u"确实要退出程序吗?")});
      EXPECT_FALSE(w->isVisible());
    });
  }
}

TEST(QtDesktop, AboutBoxOpensFromTheHelpMenu) {
  RunMainWindow([](QDialog* w, StakeDialog&) {
    QString title;
    OnModal<QDialog>(
        [&title](QDialog* about) {
          title = about->windowTitle();
          QTest::mouseClick(Control<QPushButton>(about, 1), Qt::LeftButton);
        },
        w);
    Action(w, "actionAbout")->trigger();
    EXPECT_EQ(title, QString::fromUtf16(u"关于 Kelvane"));
  });
}

// Every pixel a frame paints, in the window's coordinates.
QList<QPoint> FramePixels(ui::qt::Frame* frame) {
  // Starts fully transparent, so a pixel with any alpha afterwards is one the frame has painted.
  QImage image(frame->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Empty render flags leave out the window background and the children, which the default flags
  // would draw, so just the frame's own painting remains.
  frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  QList<QPoint> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) pixels << frame->mapToParent(QPoint(x, y));
  return pixels;
}

TEST(QtDesktop, FrameLinesAndTitlesStayOutOfEveryControl) {
  // The style is global to the application, so it is kept here and set again after the loop;
  // otherwise later tests would run in the last style tried.
  const QString original = ui::qt::StyleName();
  for (const QString& style : QStyleFactory::keys()) {
    SCOPED_TRACE(style.toStdString());
    QApplication::setStyle(style);
    RunMainWindow([](QDialog* w, StakeDialog&) {
      const QList<ui::qt::Frame*> frames = w->findChildren<ui::qt::Frame*>();
      ASSERT_EQ(frames.size(), 4);
      QList<QWidget*> controls;
      // Direct children share the coordinates that FramePixels maps to, so their geometry can be
      // compared with the pixels without conversion. Frames and hidden controls are left out.
      for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<ui::qt::Frame*>(c) && c->isVisible()) controls << c;
      for (ui::qt::Frame* frame : frames) {
        SCOPED_TRACE(frame->title().toStdString());
        const QList<QPoint> pixels = FramePixels(frame);
        ASSERT_FALSE(pixels.isEmpty());
        for (const QWidget* c : controls) {
          int inside = 0;
          for (const QPoint& p : pixels) inside += c->geometry().contains(p);
          EXPECT_EQ(inside, 0) << c->metaObject()->className() << " "
                               << c->objectName().toStdString() << " "
                               << (qobject_cast<const QLabel*>(c)
                                       ? qobject_cast<const QLabel*>(c)->text().toStdString()
                                       : std::string());
        }
        // The title sits on the top line, which leaves a gap for it.
        const QRect title = frame->titleRect();
        if (title.isEmpty()) continue;
        // The top line has to run through the height of the title, not above or below it.
        EXPECT_LE(title.top(), frame->topLine());
        EXPECT_GE(title.bottom(), frame->topLine());
        // onLine counts painted pixels on the top line in the two outermost columns at each end of
        // the title. For a title from 10 to 59 these are 10, 11, 58 and 59, and all must stay
        // blank. inTitle shows that the title was drawn at all.
        int onLine = 0, inTitle = 0;
        for (const QPoint& p : pixels) {
          const QPoint local = p - frame->pos();
          // The line stops short of the title on both sides.
          onLine += local.y() == frame->topLine() && title.contains(local) &&
                    (local.x() - title.left() <= 1 || title.right() - local.x() <= 1);
          inTitle += title.contains(local);
        }
        EXPECT_EQ(onLine, 0);
        EXPECT_GT(inTitle, 20);
        // The space to the right of the title. The frame named below has its title centred, with
        // left and right space at most 2 pixels apart; the other titles end less than 16 pixels
        // from the right edge.
        const int room = frame->width() - title.right();
        if (frame->title() == QString::fromUtf16(u"******说明******"))
          EXPECT_LE(std::abs(title.left() - room), 2);
        else
          EXPECT_LT(room, 16);  // at the right end
      }
    });
  }
  QApplication::setStyle(original);
  ui::qt::UseProgramStyle();
}

TEST(QtDesktop, ListDigitsAreDarkAndRowsKeepAGap) {
  RunMainWindow([](QDialog* w, StakeDialog& dialog) {
    ui::Window& window = dialog.window();
    const std::string han = ui::qt::ToGbk(QString::fromUtf16(u"缓和曲线圆曲线直线桩号"));
    window.insertRow(ID_RESULT_LIST, -1, "1234567890.0987654321");
    window.insertRow(ID_RESULT_LIST, -1, han);
    window.insertRow(ID_RESULT_LIST, -1, han);
    QCoreApplication::processEvents();
    auto* view = Control<QListView>(w, ID_RESULT_LIST);
    // Forces the layout now, as visualRect is of use only for rows that have been laid out.
    view->doItemsLayout();
    ASSERT_FALSE(view->visualRect(view->model()->index(3, 0)).isEmpty());
    // Grabbing the viewport gives an image in the same coordinates as visualRect.
    const QImage image = view->viewport()->grab().toImage();
    auto rect = [view](int row) { return view->visualRect(view->model()->index(row, 0)); };
    // Returns the lowest grey value in the rectangle, 0 for black and 255 for white. One dark
    // pixel is enough to lower it, so a high result means that no ink is there.
    auto darkest = [&image](const QRect& r) {
      int d = 255;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) d = std::min(d, qGray(image.pixel(x, y)));
      return d;
    };
    const int digits = darkest(rect(1)), chinese = darkest(rect(2));
    EXPECT_LT(chinese, 80);
    // Digits may be at most 10 grey levels lighter than the Chinese text, so thin digit strokes do
    // not look pale beside it.
    EXPECT_LE(digits, chinese + 10);
    // Between two rows of Chinese at least one pixel row stays blank.
    const QRect upper = rect(2), lower = rect(3);
    // Rows that touch have lower.top() equal to upper.bottom() + 1. With bottom 40 and top 42
    // there is one free pixel row, 41, and the rectangle below is 42 - 40 - 1 = 1 high.
    ASSERT_GT(lower.top(), upper.bottom() + 1);
    EXPECT_GT(darkest(QRect(upper.left(), upper.bottom() + 1, upper.width(),
                            lower.top() - upper.bottom() - 1)),
              200);
    // Columns still line up to the byte: a Chinese character is two digits wide.
    const QFontMetrics metrics(view->font());
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf16(u"缓和")),
              metrics.horizontalAdvance(QStringLiteral("1234")));
  });
}

TEST(QtDesktop, EveryWindowUsesTheDialogFace) {
  // QFontInfo reports the face that is really used, while QFont would just repeat the one
  // requested, even if a substitute took its place.
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), ui::qt::DialogFaceFamily());
  RunMainWindow([](QDialog* w, StakeDialog&) {
    const auto* bar = w->findChild<QMenuBar*>(QStringLiteral("menuBar"));
    EXPECT_EQ(QFontInfo(bar->font()).family(), ui::qt::DialogFaceFamily());
    QFont boxFont;
    OnModal<QMessageBox>(
        [&boxFont](QMessageBox* box) {
          // The font is copied while the box is open, because the box and its label cannot be
          // relied on after the click. The name is the one Qt gives the text label of a message
          // box.
          boxFont = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
          box->button(QMessageBox::Ok)->click();
        },
        w);
    QTest::mouseClick(Control<QPushButton>(w, ID_ADD_MODIFY), Qt::LeftButton);
    EXPECT_EQ(QFontInfo(boxFont).family(), ui::qt::DialogFaceFamily());
    EXPECT_EQ(QFontInfo(boxFont).pixelSize(), 12);
  });
  testing::IdleHandler idle;
  ui::qt::QtDialog station(*ui::FindDialog(ui::STATION_DIALOG), idle, nullptr);
  EXPECT_EQ(QFontInfo(station.font()).family(), ui::qt::DialogFaceFamily());
  EXPECT_EQ(station.font().pointSize(), 10);
}

TEST(QtDesktop, MissingFaceNamesItsPackage) {
  // The argument stands for the installed faces: the notice is empty when the dialog face is among
  // them and otherwise names the package to install.
  EXPECT_TRUE(ui::qt::MissingFaceNotice({QStringLiteral("DejaVu Sans"), ui::qt::DialogFaceFamily()})
                  .isEmpty());
  const QString notice = ui::qt::MissingFaceNotice({QStringLiteral("DejaVu Sans")});
  EXPECT_TRUE(notice.contains(QStringLiteral("fonts-arphic-uming"))) << notice.toStdString();
  EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
}

TEST(QtDesktop, QtsOwnTextsAreChinese) {
  QFileDialog files;
  // A native dialog would not have the Qt labels that are looked up by name below.
  files.setOption(QFileDialog::DontUseNativeDialog);
  QStringList labels;
  for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
    labels << files.findChild<QLabel*>(QString::fromLatin1(name))->text();
  EXPECT_EQ(labels,
            QString::fromUtf16(u"查找范围：,文件名称(&N)：,文件类型：").split(QLatin1Char(',')));
  // No title has been set, so the dialog picks its own by accept mode, and that text comes from
  // the translation.
  files.setAcceptMode(QFileDialog::AcceptOpen);
  EXPECT_EQ(files.windowTitle(), QString::fromUtf16(u"打开"));
  files.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_EQ(files.windowTitle(), QString::fromUtf16(u"另存为"));

  QLineEdit edit;
  // The caller owns the menu that createStandardContextMenu returns.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList items;
  // Qt puts the shortcut after a tab in the text of these items, so the part before the tab is the
  // translated label.
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items << a->text().section(QLatin1Char('\t'), 0, 0);
  EXPECT_EQ(items, QString::fromUtf16(u"撤消(&U),重做(&R),剪切(&T),复制(&C),粘贴(&P),删除,全选")
                       .split(QLatin1Char(',')));

  QStringList buttons;
  OnModal<QMessageBox>([&buttons](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    box->button(QMessageBox::No)->click();
  });
  ui::qt::QtToolkit toolkit(QStringLiteral("kelvane"));
  EXPECT_EQ(toolkit.messageBox("?", "?", ui::Buttons::YesNo, nullptr), ui::IDNO);
  // The order of the buttons depends on the style and platform, so both lists are sorted before
  // they are compared.
  buttons.sort();
  QStringList expected = QString::fromUtf16(u"是(&Y),否(&N)").split(QLatin1Char(','));
  expected.sort();
  EXPECT_EQ(buttons, expected);
}

TEST(QtDesktop, WheelChangesAComboOnlyWithTheFocus) {
  RunMainWindow([](QDialog* w, StakeDialog&) {
    auto* type = Control<QComboBox>(w, ID_LINE_TYPE);
    auto wheel = [type] {
      const QPointF at(type->width() / 2.0, type->height() / 2.0);
      // One notch towards the user, 120 units, sent straight to the combo box whether it has the
      // focus or not.
      QWheelEvent down(at, type->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(type, &down);
    };
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // With the focus in another field the notch must leave the type as it is; once the combo box
    // has the focus, the same notch moves it to the next entry.
    Control<QLineEdit>(w, ID_CHAINAGE)->setFocus();
    wheel();
    EXPECT_EQ(type->currentText(), QString::fromUtf16(u"缓和曲线"));
    type->setFocus();
    wheel();
    EXPECT_EQ(type->currentText(), QString::fromUtf16(u"圆曲线"));
  });
}

// A handler that empties a filled list and steps the progress bar, as a long run does, until
// `atStep` says the run is over.
struct LongRun : ui::DialogHandler {
  ui::Window* window = nullptr;
  // Called before every step of the run: true goes on, false ends it.
  std::function<bool()> atStep;
  bool onInitDialog(ui::Window& w) override {
    window = &w;
    for (int i = 0; i < 200; ++i) w.insertRow(ID_RESULT_LIST, -1, "0.000");
    return true;
  }
  void onCommand(int id) override {
    if (id != ID_COMPUTE) return;
    // Keeps row 0 and drops the rest, so the list goes from filled to nearly empty and has
    // something to repaint.
    window->truncateRows(ID_RESULT_LIST, 1);
    // Progress goes from 1 to 100 and then starts again at 1, since 100 % 100 + 1 = 1, so the run
    // can last as long as atStep wants.
    for (int p = 1; atStep(); p = p % 100 + 1) {
      window->insertRow(ID_RESULT_LIST, -1, "1.000");
      window->setProgress(ID_PROGRESS, p);
      ++appended;
    }
  }
  int appended = 0;
  int closes = 0;
  void onCancel() override {}
  // Just counts the request and does not end the dialog, so the window must still be visible at
  // the end of the test.
  void onClose() override { ++closes; }
};

class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes the event on, so counting does not keep the widget from painting.
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

TEST(QtDesktop, ALongRunRepaintsTheWindowAndHoldsACloseRequestTillItEnds) {
  LongRun run;
  ui::qt::QtDialog dialog(*ui::FindDialog(ui::MAIN_DIALOG), run, nullptr);
  // Sets run.window, which onCommand uses, and fills the list before the button is clicked.
  run.onInitDialog(dialog);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Lets the paints left over from showing the window happen before the counters are installed.
  QCoreApplication::processEvents();
  auto* view = Control<QListView>(&dialog, ID_RESULT_LIST);
  PaintCounter listPaints, windowPaints;
  view->viewport()->installEventFilter(&listPaints);
  dialog.installEventFilter(&windowPaints);
  int step = 0, shownInRun = 0;
  QElapsedTimer clock;
  clock.start();
  run.atStep = [&] {
    ++step;
    if (step == 1) {  // the window goes away and comes back, as when minimised and restored
      dialog.hide();
      dialog.show();
      // Paints from before the window came back do not count; the run has to draw the restored
      // window itself.
      windowPaints.paints = 0;
    }
    if (step == 2) dialog.close();
    // Keeps the largest row count the view's model reports during the run, for the check after it.
    shownInRun = std::max(shownInRun, view->model()->rowCount());
    QThread::msleep(1);  // the stakes between two steps
    // The run goes on until both the emptied list and the restored window were drawn.
    const bool drawn = listPaints.paints > 0 && windowPaints.paints > 0;
    // The time limit of 10 seconds ends the run even if nothing is ever painted, and the
    // expectations below then fail.
    return !drawn && clock.elapsed() < 10000;
  };
  // The click runs the whole command and returns after its last step, so the counts are final
  // here.
  QTest::mouseClick(Control<QPushButton>(&dialog, ID_COMPUTE), Qt::LeftButton);
  EXPECT_GT(listPaints.paints, 0);
  EXPECT_GT(windowPaints.paints, 0);
  // The view learns of the appended rows once, when the command ends.
  EXPECT_EQ(shownInRun, 1);
  EXPECT_GT(run.appended, 0);
  // The row kept by truncateRows plus one for each step.
  EXPECT_EQ(view->model()->rowCount(), 1 + run.appended);
  // The close request made during the run is handled once it is over.
  EXPECT_EQ(run.closes, 0);
  // The command has returned, yet the close is still pending; it reaches the handler with the next
  // round of events.
  QCoreApplication::processEvents();
  EXPECT_EQ(run.closes, 1);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace kelvane
