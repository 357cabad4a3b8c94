/*
 * Supplies the row operations that a Window need not override, built from its calls for single
 * rows.
 */
#include "ui/Toolkit.hpp"

#include <utility>

namespace kelvane::ui {

void Window::visitRows(int id, int from, RowVisitor& visitor) const {
  const int n = rowCount(id);
  for (int row = from < 0 ? 0 : from; row < n; ++row) visitor.row(rowView(id, row));
}

void Window::swapRows(int id, RowStore& rows) {
  RowStore mine;
  const int n = rowCount(id);
  for (int row = 0; row < n; ++row) mine.append(rowView(id, row));
  // The old rows are already copied, as this ends the views into the list.
  truncateRows(id, 0);
  for (int row = 0; row < rows.size(); ++row) insertRow(id, -1, rows.row(row));
  rows = std::move(mine);
}

}  // namespace kelvane::ui
