#pragma once
// A dialog built from its resource table, and the Window operations on its controls.

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <string>
#include <vector>

#include "ui/Resources.hpp"
#include "ui/Toolkit.hpp"
#include "ui/qt/Fonts.hpp"

class QComboBox;
class QListView;
class QAction;
class QMenu;
class QMenuBar;
class QProgressBar;

namespace kelvane::ui::qt {

class RowModel;

class QtDialog : public QDialog, public Window {
  Q_OBJECT

 public:
  /// With `mapEarly`, a window without a parent is placed and shown before its controls are
  /// made, so that the window manager maps it meanwhile; it is painted once they are there.
  QtDialog(const DialogResource& resource, DialogHandler& handler, QWidget* parent,
           bool mapEarly = false);

  /// Runs the dialog modally: onInitDialog, then the event loop until endDialog.
  int run();

  // Window
  std::string text(int id) const override;
  void setText(int id, std::string_view text) override;
  void focusAndSelect(int id) override;
  void setEnabled(int id, bool enabled) override;
  bool isEnabled(int id) const override;
  int rowCount(int id) const override;
  std::string rowText(int id, int row) const override;
  std::string_view rowView(int id, int row) const override;
  void visitRows(int id, int from, RowVisitor& visitor) const override;
  int insertRow(int id, int row, std::string_view text) override;
  void deleteRow(int id, int row) override;
  void truncateRows(int id, int keep) override;
  void reserveRows(int id, std::size_t rows, std::size_t bytesPerRow) override;
  void swapRows(int id, RowStore& rows) override;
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
  void setPicture(int id, const Picture& picture) override;
  void appendSystemMenuItem(int command, std::string_view text) override;
  void setIcon(int iconId) override;
  void endDialog(int result) override;
  void setTitle(std::string_view title) override;

  /// The window menu (on the home platform the system menu).
  QMenu* windowMenu() const { return menu_; }
  const BaseUnits& baseUnits() const { return units_; }
  /// Nanoseconds spent so far repainting at progress steps, for the benchmarks.
  qint64 repaintNanoseconds() const { return repaintTotal_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  struct Combo {
    QComboBox* box;
    std::vector<std::string> entries;  // GBK, in the box's order
    bool sorted = false;               // entries go in GBK byte order, else at the end
  };
  struct List {
    QListView* view;
    RowModel* model;
  };
  /// A widget whose place follows the size of a resizable dialog.
  struct Anchored {
    QWidget* widget;
    QRect place;  ///< at the least size
    unsigned style;
  };

  void buildMenuBar(const std::vector<MenuResource>& menus);
  void build(const DialogResource& resource);
  void placeOnScreen();
  QWidget* widget(int id) const;
  Combo* combo(int id);
  const Combo* combo(int id) const;
  const List* list(int id) const;
  /// Runs a handler call and then lets the lists show what it appended.
  template <typename F>
  void dispatch(F&& call);
  bool handleKey(QKeyEvent* event);

  DialogHandler& handler_;
  BaseUnits units_{};
  QHash<int, QWidget*> widgets_;
  QHash<int, Combo> combos_;
  QHash<int, List> lists_;          ///< complete when the constructor ends
  mutable int lastListId_ = 0;      ///< the list asked for last
  mutable const List* lastList_ = nullptr;
  QMenu* menu_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QHash<int, QAction*> actions_;  ///< menu bar items by command
  std::vector<Anchored> anchored_;
  QSize leastSize_;               ///< the resource's size with the menu bar
  int top_ = 0;                   ///< pixels of the menu bar above the dialog area
  int programmatic_ = 0;          ///< > 0 while the logic changes a list's selection
  int busy_ = 0;                  ///< > 0 while a handler runs
  bool closeRequested_ = false;   ///< a close request came while a handler ran
  static constexpr qint64 FRAME_NS = 33'000'000;  ///< least time between two repaints (30 a second)
  QElapsedTimer sinceRepaint_;    ///< since the last repaint during a command, or its start
  qint64 repaintCost_ = 0;        ///< nanoseconds that repaint took
  qint64 repaintTotal_ = 0;       ///< nanoseconds of every repaint during commands
  bool ended_ = false;
};

}  // namespace kelvane::ui::qt
