#pragma once
// Rows of a list box as GBK bytes in one buffer: about the row's bytes plus eight per row.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::ui {

class RowStore {
 public:
  int size() const { return static_cast<int>(ends_.size()); }
  std::string_view row(int i) const;
  /// Inserts at `i` (0..size()); appending is amortised constant time.
  void insert(int i, std::string_view text);
  void append(std::string_view text);
  void erase(int i);
  /// Keeps the first `keep` rows.
  void truncate(int keep);
  void reserve(std::size_t rows, std::size_t bytesPerRow);
  /// First row from 0 that begins with `prefix`, -1 when none.
  int findPrefix(std::string_view prefix) const;

 private:
  std::size_t begin(int i) const { return i == 0 ? 0 : ends_[static_cast<std::size_t>(i) - 1]; }
  std::string bytes_;
  std::vector<std::uint64_t> ends_;  ///< end offset of each row in bytes_
};

}  // namespace kelvane::ui
