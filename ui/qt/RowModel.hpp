#pragma once
// A list model over GBK rows in compact storage. Rows are converted to text only when a view
// asks for them (that is, when they are painted). Appends are announced to the views in one
// batch when control returns to the event loop, so a run of a million appends costs the
// views one notification.

#include <QAbstractListModel>

#include "ui/RowStore.hpp"

namespace kelvane::ui::qt {

class RowModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  /// All rows, including those not yet announced to the views.
  const RowStore& store() const { return store_; }

  int insert(int row, std::string_view text);
  void remove(int row);
  void truncate(int keep);
  void reserve(std::size_t rows, std::size_t bytesPerRow) { store_.reserve(rows, bytesPerRow); }
  /// Exchanges all rows with `rows`; the views start afresh.
  void swap(RowStore& rows);
  /// Announces pending appends to the views now.
  void flush();
  /// While held, a due announcement of appends is dropped (the next append queues it again):
  /// the window's repaints during a long run do not announce its rows batch by batch.
  void hold(bool held) { held_ = held; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  RowStore store_;
  int shown_ = 0;  ///< rows the views know of
  bool flushQueued_ = false;
  bool held_ = false;

  void flushQueued();
};

}  // namespace kelvane::ui::qt
