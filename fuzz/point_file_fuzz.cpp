// The point file reader on any bytes: every point has a name without blanks around it and
// finite coordinates, and the lines it refuses are named once each, in order, within the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/PointFile.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PointFileContent c = ParsePointFile(bytes);

  std::size_t lines = 1;
  for (char b : bytes) lines += b == '\n';
  FUZZ_CHECK(c.points.size() + c.badLines.size() <= lines);
  for (const NamedPoint& p : c.points) {
    FUZZ_CHECK(!p.name.empty());
    FUZZ_CHECK(p.name.front() != ' ' && p.name.front() != '\t' && p.name.back() != ' ' &&
               p.name.back() != '\t');
    FUZZ_CHECK(std::isfinite(p.point.x) && std::isfinite(p.point.y));
  }
  for (std::size_t i = 0; i < c.badLines.size(); ++i) {
    FUZZ_CHECK(c.badLines[i] >= 1 && static_cast<std::size_t>(c.badLines[i]) <= lines);
    if (i > 0) FUZZ_CHECK(c.badLines[i - 1] < c.badLines[i]);
  }
  if (!c.badLines.empty()) FUZZ_CHECK(!BadPointLinesMessage(c.badLines).empty());
  return 0;
}
