#pragma once
// The control rows ordered by chainage, and the two rows that bound a stake's element.

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// One control row: its chainage (metres, the chainage field's leading number, 0 when none)
/// and its row number in the control list (1 to n).
struct ChainageEntry {
  double chainage;
  int row;
};

/// Entries in ascending chainage; equal chainages keep their row order.
using ChainageTable = std::vector<ChainageEntry>;

/// Builds the table from the record texts of control rows 1 to n (`records[0]` is row 1),
/// sorted by chainage with a stable sort: equal chainages keep their row order, which is the
/// order a bubble sort swapping only a strictly greater left neighbour leaves.
ChainageTable BuildChainageTable(const std::vector<std::string_view>& records);
ChainageTable BuildChainageTable(const std::vector<std::string>& records);

/// Control row numbers of the first and second record of a stake's element.
struct BracketRows {
  int first;
  int second;
};

/// The rows bounding `chainage` in a table of at least two entries, for a chainage within
/// [front, back]: the two lowest entries at the smallest chainage, the two highest at the
/// largest, otherwise the last entry not above `chainage` and the one after it. A stake on an
/// inner change point thus lies on the element that begins there. Exact comparisons.
BracketRows FindBracketRows(const ChainageTable& table, double chainage);

}  // namespace kelvane
