/*
 * Finds a row between the end of the row before it and its own end, so each change to the bytes
 * must be matched in the offsets of later rows.
 */
#include "ui/RowStore.hpp"

namespace kelvane::ui {

// The view points into bytes_, so it is good only until the rows change.
std::string_view RowStore::row(int i) const {
  const std::size_t b = begin(i);
  return std::string_view(bytes_).substr(b, ends_[static_cast<std::size_t>(i)] - b);
}

void RowStore::append(std::string_view text) {
  bytes_.append(text);
  ends_.push_back(bytes_.size());
}

void RowStore::insert(int i, std::string_view text) {
  if (i >= size()) return append(text);
  const std::size_t at = begin(i);
  bytes_.insert(at, text);
  ends_.insert(ends_.begin() + i, at);
  // Ends 2, 5 with one byte inserted as row 1: the new entry starts as 2, giving 2, 2, 5, and this
  // makes it 2, 3, 6.
  for (std::size_t k = static_cast<std::size_t>(i); k < ends_.size(); ++k) ends_[k] += text.size();
}

void RowStore::erase(int i) {
  const std::size_t b = begin(i);
  const std::size_t n = ends_[static_cast<std::size_t>(i)] - b;
  bytes_.erase(b, n);
  ends_.erase(ends_.begin() + i);
  for (std::size_t k = static_cast<std::size_t>(i); k < ends_.size(); ++k) ends_[k] -= n;
}

void RowStore::truncate(int keep) {
  if (keep >= size()) return;
  if (keep <= 0) {
    // Swapping with an empty temporary frees the memory, which clear() need not do.
    std::string().swap(bytes_);
    std::vector<std::uint64_t>().swap(ends_);
    return;
  }
  bytes_.resize(begin(keep));
  ends_.resize(static_cast<std::size_t>(keep));
  // Give the memory of a large result back.
  bytes_.shrink_to_fit();
  ends_.shrink_to_fit();
}

void RowStore::reserve(std::size_t rows, std::size_t bytesPerRow) {
  ends_.reserve(ends_.size() + rows);
  bytes_.reserve(bytes_.size() + rows * bytesPerRow);
}

// An empty prefix matches row 0 if there is one.
int RowStore::findPrefix(std::string_view prefix) const {
  for (int i = 0; i < size(); ++i)
    if (row(i).substr(0, prefix.size()) == prefix) return i;
  return -1;
}

}  // namespace kelvane::ui
