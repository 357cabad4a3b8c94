#include "stakes/ChainageTable.hpp"

#include <algorithm>

#include "control/ControlRecord.hpp"
#include "text/NumberText.hpp"
#include "text/PadRight.hpp"

namespace kelvane {

ChainageTable BuildChainageTable(const std::vector<std::string_view>& records) {
  ChainageTable table;
  table.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double chainage = ScanDouble(TrimRight(FieldAt(records[i], 0, CHAINAGE_WIDTH)));
    table.push_back({chainage, static_cast<int>(i) + 1});
  }
  // The chainages are read by the decimal scan, so none is NaN and "<" orders them strictly.
  std::stable_sort(table.begin(), table.end(), [](const ChainageEntry& a, const ChainageEntry& b) {
    return a.chainage < b.chainage;
  });
  return table;
}

ChainageTable BuildChainageTable(const std::vector<std::string>& records) {
  return BuildChainageTable(std::vector<std::string_view>(records.begin(), records.end()));
}

BracketRows FindBracketRows(const ChainageTable& table, double chainage) {
  const std::size_t last = table.size() - 1;
  if (chainage == table.front().chainage) return {table[0].row, table[1].row};
  if (chainage == table.back().chainage) return {table[last - 1].row, table[last].row};
  // The first entry from index 1 on that lies beyond the chainage; the table is sorted, so a
  // binary search finds the same entry as a scan. Out-of-range chainages stay on the ends.
  const auto beyond =
      std::upper_bound(table.begin() + 1, table.end(), chainage,
                       [](double c, const ChainageEntry& e) { return c < e.chainage; });
  const std::size_t i = std::min(static_cast<std::size_t>(beyond - table.begin()), last);
  return {table[i - 1].row, table[i].row};
}

}  // namespace kelvane
