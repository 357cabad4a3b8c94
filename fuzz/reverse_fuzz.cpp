// The reverse computation on any control records and points: it always answers, names only
// rows that start an element, and gives a finite foot at a distance that is not negative (and,
// without an element to search, no foot at all).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "stakes/Reverse.hpp"

namespace {

constexpr std::size_t MAX_RECORDS = 8;  // more only repeat the same elements
constexpr std::size_t POINTS = 3;

double Coordinate(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v / 1000.0;
}

}  // namespace

// Input: three points of two 4-byte integers (millimetres) each, then 58-byte records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  constexpr std::size_t head = POINTS * 8;
  if (size < head) return 0;
  std::vector<std::string> records;
  for (std::size_t at = head; at < size && records.size() < MAX_RECORDS; at += CONTROL_RECORD_SIZE)
    records.emplace_back(reinterpret_cast<const char*>(data) + at,
                         std::min(CONTROL_RECORD_SIZE, size - at));
  const ReverseAlignment alignment(records);
  FUZZ_CHECK(records.size() < 2 ? alignment.skippedRows().empty()
                                : alignment.skippedRows().size() <= records.size() - 1);
  for (int row : alignment.skippedRows())
    FUZZ_CHECK(row >= 1 && static_cast<std::size_t>(row) <= records.size());
  for (std::size_t i = 0; i < POINTS; ++i) {
    const PlanePoint p(Coordinate(data + 8 * i), Coordinate(data + 8 * i + 4));
    const ReverseResult r = alignment.locate(p);
    if (!alignment.usable()) {
      FUZZ_CHECK(r.status == ReverseStatus::BeyondStart && std::isinf(r.distance));
      continue;
    }
    FUZZ_CHECK(std::isfinite(r.foot.x) && std::isfinite(r.foot.y));
    FUZZ_CHECK(!(r.distance < 0));
    if (r.status == ReverseStatus::Ok) FUZZ_CHECK(!std::isnan(r.chainage) && !std::isnan(r.offset));
  }
  return 0;
}
