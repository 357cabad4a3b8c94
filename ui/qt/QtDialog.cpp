/*
 * Builds a dialog as Qt widgets from a resource of controls and menus, and carries what the user
 * does to a DialogHandler. The constructor creates the widgets and files them in tables by id;
 * run() lets the handler fill them and then enters the modal loop. From there clicks, selections,
 * keys and close requests reach the handler through dispatch(), which counts running commands and
 * publishes new list rows when one ends. The handler answers through the accessors by id, where an
 * unknown id does nothing or gives a neutral result. A second counter keeps row and selection
 * changes made by code from coming back as commands.
 */
#include "ui/qt/QtDialog.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <exception>

#include "ui/qt/Application.hpp"
#include "ui/qt/Frame.hpp"
#include "ui/qt/Gbk.hpp"
#include "ui/qt/GbkValidator.hpp"
#include "ui/qt/PictureView.hpp"
#include "ui/qt/RowModel.hpp"

namespace kelvane::ui::qt {
namespace {

// Keeps a counter raised for the lifetime of a scope.
struct Raise {
  // Guards both busy_ and programmatic_. The destructor lowers the count on an early return or an
  // exception too, and nested scopes simply add up.
  explicit Raise(int& n) : n(n) { ++n; }
  ~Raise() { --n; }
  int& n;
};

}  // namespace

// The order matters: the font gives the dialog units, the menu bar gives top_, and both must be
// known before any size or place is computed.
QtDialog::QtDialog(const DialogResource& resource, DialogHandler& handler, QWidget* parent,
                   bool mapEarly)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      handler_(handler) {
  // run() turns this name back into the number to find the resource again.
  setObjectName(QString::number(resource.id));
  setWindowTitle(FromGbk(resource.caption));
  const QFont font = WidgetFont(resource.fontFace, resource.pointSize, devicePixelRatio());
  setFont(font);
  units_ = BaseUnitsOf(font);
  buildMenuBar(FindMenuBar(resource.id));
  // The menu bar sits above the dialog area, which keeps its size and places.
  leastSize_ = ToPixels(units_, 0, 0, resource.width, resource.height).size() + QSize(0, top_);
  const bool resizable =
      std::any_of(resource.controls.begin(), resource.controls.end(),
                  [](const ControlResource& c) { return c.style & RESIZE_STYLES; });
  // One control that grows or follows the edge makes the whole window resizable; without any, the
  // size is fixed.
  if (resizable) {
    // Changing a window flag hides a window that is already shown, so this has to come before
    // show() below.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setMinimumSize(leastSize_);
    resize(leastSize_);
  } else {
    setFixedSize(leastSize_);
  }
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), top_);

  menu_ = new QMenu(this);
  QAction* close = menu_->addAction(QStringLiteral(u"关闭(&C)\tAlt+F4"));
  connect(close, &QAction::triggered, this, &QDialog::close);
  auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(menuKey, &QShortcut::activated, this,
          [this] { menu_->popup(mapToGlobal(QPoint(0, 0))); });

  // With a parent the early show is skipped and the window first appears in run(), after the
  // handler has filled it.
  const bool early = mapEarly && !parent;
  if (early) {
    placeOnScreen();
    setAttribute(Qt::WA_ShowModal, true);  // as run() shows it
    show();
  }
  build(resource);
  // Children made under a shown window stay hidden until shown themselves.
  if (early)
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
        child->show();
}

void QtDialog::placeOnScreen() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Without menus there is no bar and top_ stays untouched. Otherwise top_ becomes the bar's height,
// by which build() shifts the controls down.
void QtDialog::buildMenuBar(const std::vector<MenuResource>& menus) {
  if (menus.empty()) return;
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  for (const MenuResource& m : menus) {
    QMenu* menu = menuBar_->addMenu(FromGbk(m.title));
    for (const MenuItemResource& item : m.items) {
      // Command 0 marks a separator; it gets no action and no entry in actions_.
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(FromGbk(item.text));
      action->setObjectName(QString::fromLatin1(item.objectName));
      action->setCheckable(item.checkable);
      if (*item.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      // A copy, because the lambda outlives this loop and its reference to the item.
      const int command = item.command;
      connect(action, &QAction::triggered, this,
              [this, command] { dispatch([this, command] { handler_.onCommand(command); }); });
      // Menu items are filed under the same numbers as controls, so setEnabled(), isChecked() and
      // setChecked() work on both.
      actions_.insert(command, action);
    }
  }
  top_ = menuBar_->sizeHint().height();
}

// Makes the controls in resource order. Kinds that break share the steps after the switch: name,
// place, event filter, tab order and entry in widgets_. Labels, group boxes and icons continue
// instead, so they cannot be reached by id.
void QtDialog::build(const DialogResource& resource) {
  QWidget* previousTabStop = nullptr;
  std::vector<QWidget*> frames;
  for (const ControlResource& c : resource.controls) {
    const QString caption = FromGbk(c.caption);
    const QRect place = ToPixels(units_, c.x, c.y, c.width, c.height).translated(0, top_);
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(caption, this);
        // In a QDialog an auto-default button becomes the default when it gets the focus.
        // handleKey() tells the focused button from the default one, so this must stay off.
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefaultPushButton);
        const int id = c.id;
        connect(button, &QPushButton::clicked, this,
                [this, id] { dispatch([this, id] { handler_.onCommand(id); }); });
        w = button;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setValidator(new GbkValidator(c.maxBytes, edit));
        edit->setReadOnly(c.style & ReadOnly);
        edit->setFrame(!(c.style & NoBorder));
        // A read-only field takes the window's colour as its background, so it does not look like
        // one to type into.
        if (c.style & ReadOnly) {
          QPalette palette = edit->palette();
          palette.setColor(QPalette::Base, palette.color(QPalette::Window));
          edit->setPalette(palette);
        }
        w = edit;
        break;
      }
      case ControlKind::DropList:
      case ControlKind::DropDown: {
        auto* box = new QComboBox(this);
        if (c.kind == ControlKind::DropDown) {
          box->setEditable(true);
          box->setInsertPolicy(QComboBox::NoInsert);
          box->lineEdit()->setValidator(new GbkValidator(c.maxBytes, box->lineEdit()));
          // The inner line edit is a widget of its own; the filter installed on the box below does
          // not see events sent to it.
          box->lineEdit()->installEventFilter(this);
        }
        // The empty list will hold the entries' GBK bytes, index for index with the items of the
        // box.
        combos_.insert(c.id, Combo{box, {}, (c.style & Sorted) != 0});
        w = box;
        break;
      }
      case ControlKind::ListBox: {
        auto* view = new QListView(this);
        auto* model = new RowModel(view);
        view->setModel(model);
        // Lets the view measure one row instead of all of them, which matters for very long lists.
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Digits as dark as the Chinese strokes (antialiased, the thin Ming digits turn grey),
        // and a pixel free above and below every row.
        QFont crisp = font();
        crisp.setStyleStrategy(QFont::NoAntialias);
        view->setFont(crisp);
        view->setSpacing(1);
        const int id = c.id;
        // selectionChanged also fires when code changes the selection; programmatic_ is above 0
        // then and no command goes out.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, id] {
          if (programmatic_ == 0) dispatch([this, id] { handler_.onCommand(id); });
        });
        lists_.insert(c.id, List{view, model});
        w = view;
        break;
      }
      case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(caption, this);
        // A radio button takes the focus by mouse but not by Tab, unless its TabStop style raises
        // the policy below.
        radio->setFocusPolicy(Qt::ClickFocus);
        const int id = c.id;
        // clicked, unlike toggled, is not emitted by setChecked(), so checking a button from code
        // sends no command.
        connect(radio, &QRadioButton::clicked, this,
                [this, id] { dispatch([this, id] { handler_.onCommand(id); }); });
        w = radio;
        break;
      }
      case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(this);
        bar->setOrientation((c.style & Vertical) ? Qt::Vertical : Qt::Horizontal);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFocusPolicy(Qt::NoFocus);
        w = bar;
        break;
      }
      case ControlKind::Label: {
        auto* label = new QLabel(caption, this);
        label->setGeometry(place);
        // Widens a label whose text needs more room in the actual font than the resource gave it,
        // so the caption is not cut off.
        label->resize(std::max(place.width(), label->sizeHint().width()), place.height());
        if (c.style & RESIZE_STYLES) anchored_.push_back({label, label->geometry(), c.style});
        continue;
      }
      case ControlKind::GroupBox: {
        auto* frame = new Frame(caption,
                                (c.style & TitleRight)    ? Qt::AlignRight
                                : (c.style & TitleCentre) ? Qt::AlignHCenter
                                                          : Qt::AlignLeft,
                                this);
        frame->setGeometry(place);
        frames.push_back(frame);
        if (c.style & RESIZE_STYLES) anchored_.push_back({frame, place, c.style});
        continue;
      }
      case ControlKind::Picture: w = new PictureView(this); break;
      case ControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(AppIcon().pixmap(32, 32));
        label->setGeometry(place.x(), place.y(), 32, 32);
        continue;
      }
    }
    w->setObjectName(QString::number(c.id));
    // Combo boxes ignore the resource's height and are made 13 dialog units high.
    if (c.kind == ControlKind::DropList || c.kind == ControlKind::DropDown)
      w->setGeometry(place.x(), place.y(), place.width(), ToPixels(units_, 0, 0, 0, 13).height());
    else
      w->setGeometry(place);
    w->installEventFilter(this);
    // Stores the geometry just set rather than the resource's place, so a combo box keeps its own
    // height when resizeEvent() lays it out again.
    if (c.style & RESIZE_STYLES) anchored_.push_back({w, w->geometry(), c.style});
    if (c.style & TabStop) {
      w->setFocusPolicy(Qt::StrongFocus);
      // Chains the tab stops in resource order; controls without the style are left out of the
      // chain.
      if (previousTabStop) setTabOrder(previousTabStop, w);
      previousTabStop = w;
    } else if (c.kind != ControlKind::RadioButton) {
      w->setFocusPolicy(Qt::NoFocus);
    }
    widgets_.insert(c.id, w);
  }
  // Frames lie under the controls they surround.
  for (QWidget* frame : frames) frame->lower();
}

// Returns the result given to endDialog(). The handler fills the controls first; if it already
// ends the dialog there, the modal loop is not entered.
int QtDialog::run() {
  const bool focusFirst = handler_.onInitDialog(*this);
  // onInitDialog() does not run through dispatch(), so the rows it added have to be flushed here.
  for (List& list : lists_) list.model->flush();
  if (focusFirst) {
    for (const ControlResource& c : FindDialog(objectName().toInt())->controls)
      if (c.style & TabStop) {
        // Disabled tab stops are passed over; the first enabled one gets the focus.
        if (QWidget* w = widget(c.id); w && w->isEnabled()) {
          w->setFocus();
          break;
        }
      }
  }
  if (ended_) return result();
  // A window mapped early was placed by the constructor and is not moved again.
  if (!parentWidget() && !isVisible()) placeOnScreen();
  return exec();
}

// Runs one handler call. A command can start while another is running, so busy_ is a count, and a
// close request waits until the outermost call has ended.
template <typename F>
void QtDialog::dispatch(F&& call) {
  {
    if (busy_ == 0) sinceRepaint_.start();  // a command's first frame is not repainted
    // The inner block lowers the count before the test below; without it busy_ could not read 0
    // there.
    Raise busy(busy_);
    // The handlers stop their own failures; this keeps anything left out of the event loop.
    try {
      call();
      for (List& list : lists_) list.model->flush();
    } catch (const std::exception&) {
      QMessageBox::warning(this, FromGbk(MESSAGE_CAPTION), FromGbk(OUT_OF_MEMORY_MESSAGE));
    }
  }
  // A close request that came while the command ran is handled after it, in its turn.
  if (busy_ == 0 && closeRequested_) {
    closeRequested_ = false;
    // Queued, so that the close starts from the event loop once this command's calls have
    // returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

// Null for an unknown id and for labels, group boxes and icons, which build() does not register.
QWidget* QtDialog::widget(int id) const { return widgets_.value(id, nullptr); }

QtDialog::Combo* QtDialog::combo(int id) {
  auto it = combos_.find(id);
  return it == combos_.end() ? nullptr : &it.value();
}

const QtDialog::Combo* QtDialog::combo(int id) const {
  auto it = combos_.constFind(id);
  return it == combos_.constEnd() ? nullptr : &it.value();
}

const QtDialog::List* QtDialog::list(int id) const {
  // Runs of a million rows ask for the same list each time; the table is complete once built.
  if (id == lastListId_ && lastList_) return lastList_;
  auto it = lists_.constFind(id);
  if (it == lists_.constEnd()) return nullptr;
  // A found list is remembered by address, so nothing may be added to lists_ after build(). A
  // failed lookup leaves the memory as it was.
  lastListId_ = id;
  lastList_ = &it.value();
  return lastList_;
}

// A drop list answers with the stored bytes of its entry, so they make no round trip through
// Unicode; an editable box or a field converts what it shows. With nothing selected the text is
// empty.
std::string QtDialog::text(int id) const {
  if (const Combo* c = combo(id)) {
    if (c->box->isEditable()) return ToGbk(c->box->currentText());
    const int i = c->box->currentIndex();
    return i < 0 ? std::string() : c->entries[static_cast<std::size_t>(i)];
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget(id))) return ToGbk(edit->text());
  return {};
}

// Does nothing for a drop list, whose text changes by selectComboEntry().
void QtDialog::setText(int id, std::string_view text) {
  if (Combo* c = combo(id)) {
    if (c->box->isEditable()) c->box->setEditText(FromGbk(text));
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget(id))) {
    // A field that already shows the text from its start is left alone: a transfer back
    // after every command would otherwise repaint every field.
    const QString shown = FromGbk(text);
    if (edit->text() == shown && edit->cursorPosition() == 0 && !edit->hasSelectedText()) return;
    edit->setText(shown);
    // setText() leaves the cursor at the end. At 0 a long text shows its beginning, and the test
    // above can recognise the field next time.
    edit->setCursorPosition(0);
  }
}

void QtDialog::focusAndSelect(int id) {
  QWidget* w = widget(id);
  if (!w) return;
  w->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  // For a combo box the cast above fails, so its inner line edit is selected here; a drop list has
  // none.
  if (Combo* c = combo(id); c && c->box->lineEdit()) c->box->lineEdit()->selectAll();
}

// One id may belong to a control and a menu item; both are switched together.
void QtDialog::setEnabled(int id, bool enabled) {
  if (QWidget* w = widget(id)) w->setEnabled(enabled);
  if (QAction* action = actions_.value(id, nullptr)) action->setEnabled(enabled);
}

// False also for an id without a widget, which keeps Enter from sending command 1 in a dialog that
// has no such control.
bool QtDialog::isEnabled(int id) const {
  const QWidget* w = widget(id);
  return w && w->isEnabled();
}

int QtDialog::rowCount(int id) const {
  const List* l = list(id);
  return l ? l->model->store().size() : 0;
}

std::string QtDialog::rowText(int id, int row) const { return std::string(rowView(id, row)); }

// The view refers to the list's store, so use it before the rows change; rowText() returns a copy.
// An unknown list or a row out of range gives an empty view.
std::string_view QtDialog::rowView(int id, int row) const {
  const List* l = list(id);
  if (!l || row < 0 || row >= l->model->store().size()) return {};
  return l->model->store().row(row);
}

void QtDialog::visitRows(int id, int from, RowVisitor& visitor) const {
  const List* l = list(id);
  if (!l) return;
  const RowStore& rows = l->model->store();
  // A negative start counts as 0, and one past the end visits nothing.
  for (int row = from < 0 ? 0 : from; row < rows.size(); ++row) visitor.row(rows.row(row));
}

int QtDialog::insertRow(int id, int row, std::string_view text) {
  const List* l = list(id);
  if (!l) return -1;
  // Changing rows can change the selection; the raised counter keeps that from going out as the
  // user's choice. The other row changes below do the same.
  Raise guard(programmatic_);
  return l->model->insert(row, text);
}

void QtDialog::deleteRow(int id, int row) {
  if (const List* l = list(id)) {
    Raise guard(programmatic_);
    l->model->remove(row);
  }
}

void QtDialog::truncateRows(int id, int keep) {
  if (const List* l = list(id)) {
    Raise guard(programmatic_);
    l->model->truncate(keep);
  }
}

void QtDialog::reserveRows(int id, std::size_t rows, std::size_t bytesPerRow) {
  if (const List* l = list(id)) l->model->reserve(rows, bytesPerRow);
}

void QtDialog::swapRows(int id, RowStore& rows) {
  if (const List* l = list(id)) {
    Raise guard(programmatic_);
    l->model->swap(rows);
  }
}

// The row index, or -1 for no selection or an unknown list. The view allows a single selection, so
// the first index is the whole answer.
int QtDialog::selectedRow(int id) const {
  const List* l = list(id);
  if (!l) return -1;
  const QModelIndexList rows = l->view->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void QtDialog::selectRow(int id, int row) {
  const List* l = list(id);
  if (!l) return;
  Raise guard(programmatic_);
  // Rows added earlier in the same command may still be waiting; they must be announced before the
  // model can give an index for them.
  l->model->flush();
  QItemSelectionModel* selection = l->view->selectionModel();
  // A row out of range, such as -1, clears the selection.
  if (row < 0 || row >= l->model->rowCount()) {
    selection->clearSelection();
    return;
  }
  const QModelIndex index = l->model->index(row);
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  l->view->scrollTo(index);
}

// Adds one entry to both the byte list and the box, at the same index. In a sorted box holding A
// and C, B goes to index 1; a second A also goes to 1, after its equal.
void QtDialog::addComboEntry(int id, std::string_view text) {
  Combo* c = combo(id);
  if (!c) return;
  const std::string entry(text);
  // A sorted box orders by GBK bytes (std::string compares as unsigned bytes), as the home
  // platform sorts; any other keeps the order the entries come in.
  const auto at = c->sorted ? std::upper_bound(c->entries.begin(), c->entries.end(), entry)
                            : c->entries.end();
  // Taken before the insert, which may invalidate the iterator.
  const int index = static_cast<int>(at - c->entries.begin());
  c->entries.insert(at, entry);
  // Inserting into an empty box makes the new item current and would overwrite what an editable
  // box shows, so its text is put back.
  const QString shown = c->box->currentText();
  c->box->insertItem(index, FromGbk(entry));
  if (c->box->isEditable()) c->box->setEditText(shown);
}

// -1 tells an unknown box from an empty one, which gives 0.
int QtDialog::comboCount(int id) const {
  const Combo* c = combo(id);
  return c ? static_cast<int>(c->entries.size()) : -1;
}

std::string QtDialog::comboEntry(int id, int index) const {
  const Combo* c = combo(id);
  if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return {};
  return c->entries[static_cast<std::size_t>(index)];
}

void QtDialog::selectComboEntry(int id, int index) {
  if (Combo* c = combo(id)) c->box->setCurrentIndex(index);
}

// Finds the first entry that begins with the prefix, compared byte by byte: K1 matches K12, but
// K12 does not match K1. In a combo box an empty prefix matches entry 0.
int QtDialog::findPrefix(int id, std::string_view prefix) const {
  if (const List* l = list(id)) return l->model->store().findPrefix(prefix);
  if (const Combo* c = combo(id)) {
    for (std::size_t i = 0; i < c->entries.size(); ++i)
      if (std::string_view(c->entries[i]).substr(0, prefix.size()) == prefix)
        return static_cast<int>(i);
  }
  return -1;
}

// A checkable menu item takes precedence over a button with the same id; setChecked() chooses in
// the same order.
bool QtDialog::isChecked(int id) const {
  if (const QAction* action = actions_.value(id, nullptr); action && action->isCheckable())
    return action->isChecked();
  const auto* button = qobject_cast<QAbstractButton*>(widget(id));
  return button && button->isChecked();
}

void QtDialog::setChecked(int id, bool checked) {
  if (QAction* action = actions_.value(id, nullptr); action && action->isCheckable())
    return action->setChecked(checked);
  auto* button = qobject_cast<QAbstractButton*>(widget(id));
  if (!button || button->isChecked() == checked) return;
  if (checked) return button->setChecked(true);  // an exclusive one unchecks its siblings
  // An exclusive radio button cannot be unchecked directly.
  const bool exclusive = button->autoExclusive();
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(exclusive);
}

void QtDialog::setPicture(int id, const Picture& picture) {
  if (auto* view = dynamic_cast<PictureView*>(widget(id))) view->setPicture(picture);
}

// Moves the bar, and during a long command also lets the window repaint. A position outside the
// range is clamped, and an unchanged value returns before any of this.
void QtDialog::setProgress(int id, int position) {
  if (auto* bar = qobject_cast<QProgressBar*>(widget(id))) {
    const int value = std::clamp(position, bar->minimum(), bar->maximum());
    if (value == bar->value()) return;
    bar->setUpdatesEnabled(false);  // setValue would paint the bar at once
    bar->setValue(value);
    bar->setUpdatesEnabled(true);   // leaves it to the next paint
    // A long run does not return to the event loop: at a step let the window repaint
    // (exposure after a restore, the emptied or growing lists, the bar), never user input.
    // Not within a frame of the command's start or of the last repaint, and after a repaint
    // that took t not before 99 t, so repainting takes at most a hundredth of the run however
    // much there is to draw, and a short command none.
    const qint64 wait = std::max(FRAME_NS, 99 * repaintCost_);
    // A repaint that took 2 ms holds off the next for 198 ms, or for FRAME_NS if that is longer.
    // Before the first command the timer has not been started, and there is no wait.
    if (sinceRepaint_.isValid() && sinceRepaint_.nsecsElapsed() < wait) return;
    QElapsedTimer cost;
    cost.start();
    // The rows appended so far wait for the end of the command: announcing them batch by
    // batch would cost the view more than the run.
    for (List& list : lists_) list.model->hold(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Releases the hold, so that the flush at the end of the command can announce the rows.
    for (List& list : lists_) list.model->hold(false);
    repaintCost_ = cost.nsecsElapsed();
    repaintTotal_ += repaintCost_;
    // Restarted after the repaint, so the wait counts from its end and does not include its cost.
    sinceRepaint_.start();
  }
}

int QtDialog::progress(int id) const {
  const auto* bar = qobject_cast<QProgressBar*>(widget(id));
  return bar ? bar->value() : 0;
}

// The item joins the menu that Alt+Space and the right mouse button open, and reports through
// onSysCommand() rather than onCommand().
void QtDialog::appendSystemMenuItem(int command, std::string_view text) {
  menu_->addSeparator();
  QAction* item = menu_->addAction(FromGbk(text));
  connect(item, &QAction::triggered, this,
          [this, command] { dispatch([this, command] { handler_.onSysCommand(command); }); });
}

void QtDialog::setIcon(int /*iconId*/) { setWindowIcon(AppIcon()); }

void QtDialog::setTitle(std::string_view title) {
  const QString shown = FromGbk(title);
  if (windowTitle() != shown) setWindowTitle(shown);
}

void QtDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // What the dialog gains over its least size goes to the controls that grow; the others
  // keep their places, or keep their distance from the right edge.
  const int dw = std::max(0, width() - leastSize_.width());
  const int dh = std::max(0, height() - leastSize_.height());
  // Starts from the stored place each time, so repeated resizing adds up no error. With 60 pixels
  // gained, a control that follows the right edge moves from x 300 to 360, and one that grows goes
  // from 200 to 260 wide.
  for (const Anchored& a : anchored_) {
    QRect r = a.place;
    if (a.style & FollowRight) r.translate(dw, 0);
    if (a.style & GrowWidth) r.setWidth(r.width() + dw);
    if (a.style & GrowHeight) r.setHeight(r.height() + dh);
    a.widget->setGeometry(r);
  }
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), top_);
}

// ended_ is set first, so a close or reject from here on no longer asks the handler. While the
// window is not visible, as during onInitDialog(), the result is just stored and run() returns it.
void QtDialog::endDialog(int result) {
  ended_ = true;
  setResult(result);
  if (isVisible()) done(result);
}

// Handles Enter and Escape for the dialog and its controls; true means the key is used up.
bool QtDialog::handleKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = event->key();
  // Enter on the keypad carries this modifier and would otherwise not count as a plain key.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    // Enter presses a focused button that is not the default one; anywhere else it stands for
    // command 1.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && !button->isDefault()) {
      button->click();
      return true;
    }
    if (isEnabled(1)) dispatch([this] { handler_.onCommand(1); });
    // Used up even when command 1 is disabled, or QDialog would press the default button itself.
    return true;
  }
  if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
    dispatch([this] { handler_.onCancel(); });
    return true;
  }
  return false;
}

bool QtDialog::eventFilter(QObject* watched, QEvent* event) {
  // A combo box takes the wheel only when it has the focus: the pointer passing over the
  // line type list must not change it.
  if (event->type() == QEvent::Wheel) {
    if (auto* box = qobject_cast<QComboBox*>(watched); box && !box->hasFocus()) {
      event->ignore();
      return true;
    }
  }
  // Sees keys before the focused control does, so an edit field cannot swallow Enter or Escape.
  // Keys for a widget in another window are left alone.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    if (handleKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void QtDialog::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event)) QDialog::keyPressEvent(event);
}

void QtDialog::closeEvent(QCloseEvent* event) {
  // A close request that arrives while a command runs (its progress lets the window system's
  // events through) waits for the command to end: one command at a time.
  if (busy_ > 0 && !ended_) {
    closeRequested_ = true;
    return event->ignore();
  }
  // The handler decides: the window closes if onClose() called endDialog(), and otherwise stays
  // open.
  if (!ended_) dispatch([this] { handler_.onClose(); });
  if (ended_)
    event->accept();
  else
    event->ignore();
}

void QtDialog::contextMenuEvent(QContextMenuEvent* event) { menu_->popup(event->globalPos()); }

// QDialog's own way of cancelling is turned into a question to the handler, so the dialog stays
// until endDialog() is called.
void QtDialog::reject() {
  if (!ended_) dispatch([this] { handler_.onCancel(); });
}

}  // namespace kelvane::ui::qt
