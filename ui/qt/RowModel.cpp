/*
 * Keeps two counts in step: the rows stored and the rows the views have been told of. An append
 * only grows the store and queues one announcement for the run. Other changes flush first, because
 * Qt's begin and end calls must speak of rows the views already know.
 */
#include "ui/qt/RowModel.hpp"

#include <QMetaObject>

#include <utility>

#include "ui/qt/Gbk.hpp"

namespace kelvane::ui::qt {

int RowModel::insert(int row, std::string_view text) {
  // A row outside the stored range, -1 included, means append.
  if (row < 0 || row >= store_.size()) {
    store_.append(text);
    if (!flushQueued_) {
      flushQueued_ = true;
      QMetaObject::invokeMethod(this, &RowModel::flushQueued, Qt::QueuedConnection);
    }
    return store_.size() - 1;
  }
  flush();
  beginInsertRows(QModelIndex(), row, row);
  store_.insert(row, text);
  ++shown_;
  endInsertRows();
  return row;
}

void RowModel::remove(int row) {
  if (row < 0 || row >= store_.size()) return;
  flush();
  beginRemoveRows(QModelIndex(), row, row);
  store_.erase(row);
  --shown_;
  endRemoveRows();
}

void RowModel::truncate(int keep) {
  if (keep < 0) keep = 0;
  if (keep >= store_.size()) return;
  flush();
  // After the flush shown_ equals the stored count: with 5 rows and keep 2, rows 2 to 4 go.
  beginRemoveRows(QModelIndex(), keep, shown_ - 1);
  store_.truncate(keep);
  shown_ = keep;
  endRemoveRows();
}

void RowModel::swap(RowStore& rows) {
  beginResetModel();
  std::swap(store_, rows);
  shown_ = store_.size();
  // A call queued earlier still arrives, but flush returns when nothing is pending.
  flushQueued_ = false;
  endResetModel();
}

void RowModel::flushQueued() {
  if (held_) {
    flushQueued_ = false;  // the next append queues again
    return;
  }
  flush();
}

void RowModel::flush() {
  flushQueued_ = false;
  if (store_.size() <= shown_) return;
  beginInsertRows(QModelIndex(), shown_, store_.size() - 1);
  shown_ = store_.size();
  endInsertRows();
}

int RowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant RowModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shown_) return {};
  return FromGbk(store_.row(index.row()));
}

}  // namespace kelvane::ui::qt
