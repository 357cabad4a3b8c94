// The JD file reader and the road computed from it, on any bytes: a refusal says why; a table
// read is written and read back to the same points; a computed table gives whole control
// records in chainage order ending in 终点, and its table rows and CSV for every JD.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"
#include "text/NumberText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  JdTable table;
  std::string error;
  if (!ParseJdFile(bytes, table, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const IntersectionPoint& p : table.points) {
    FUZZ_CHECK(!p.name.empty());
    FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.radius));
  }
  // Names that the file can hold survive writing and reading back.
  bool writable = std::isfinite(table.startChainage) && std::fabs(table.startChainage) < 1e15;
  for (const IntersectionPoint& p : table.points) writable = writable && IsJdName(p.name);
  if (writable && table.points.size() >= 2) {
    JdTable back;
    std::string again;
    FUZZ_CHECK(ParseJdFile(ComposeJdFile(table), back, again));
    FUZZ_CHECK(back.points.size() == table.points.size());
    for (std::size_t i = 0; i < back.points.size(); ++i)
      FUZZ_CHECK(back.points[i].name == table.points[i].name);
  }

  CurveTable curves;
  const std::vector<std::string> records = JdControlRecords(table, curves);
  if (!curves.error.empty()) {
    FUZZ_CHECK(records.empty());
    return 0;
  }
  FUZZ_CHECK(curves.curves.size() + 2 == table.points.size());
  FUZZ_CHECK(records.size() >= 2);
  double previous = -INFINITY;
  for (const std::string& r : records) {
    FUZZ_CHECK(r.size() == CONTROL_RECORD_SIZE);
    const double chainage = ScanDouble(ControlRecord::split(r).chainage);
    FUZZ_CHECK(chainage >= previous);
    previous = chainage;
  }
  FUZZ_CHECK(ControlRecord::split(records.back()).lineType == "终点");
  for (const JdCurve& c : curves.curves)
    if (c.curve) FUZZ_CHECK(c.zh <= c.hy && c.hy <= c.hz && c.yh <= c.hz && c.t1 > 0 && c.t2 > 0);
  FUZZ_CHECK(CurveTableRows(table, curves).size() >= table.points.size());
  const std::string csv = CurveTableCsv(table, curves);
  std::size_t lines = 0;
  for (char b : csv) lines += b == '\n';
  FUZZ_CHECK(lines == table.points.size() + 1);
  return 0;
}
