// The export line of any result row in every layout: the tables copy the row whole, the CAD
// form writes one "X,Y" pair; every line ends with CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.hpp"
#include "stakes/ResultExport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view row(reinterpret_cast<const char*>(data), size);
  for (ResultLayout layout :
       {ResultLayout::SettingOutTable, ResultLayout::CoordinateTable, ResultLayout::Cad}) {
    std::string out = "head";
    AppendResultExportLine(out, layout, row);
    FUZZ_CHECK(out.size() >= 6 && out.compare(out.size() - 2, 2, "\r\n") == 0);
    FUZZ_CHECK(out.compare(0, 4, "head") == 0);
    const std::string_view line = std::string_view(out).substr(4, out.size() - 6);
    if (layout == ResultLayout::Cad) {
      FUZZ_CHECK(line.find(',') != std::string_view::npos);
      FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    } else {
      FUZZ_CHECK(line == row);
    }
  }
  return 0;
}
