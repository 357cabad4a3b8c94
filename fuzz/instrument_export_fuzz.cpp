// Any result rows to the instrument files: the rows' points (name, coordinates, height where
// the row has one, element text) written as GSI-16 and GSI-8 in both units and as PNEZD. A GSI
// file that is written reads back to the same names and to the values within half a unit;
// a refusal says why and leaves the output alone; PNEZD of finite points reads back whole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/StakeExport.hpp"
#include "exchange/SurveyPoints.hpp"
#include "fuzz/FuzzCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  if (size > 4096) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> rows;
  for (std::size_t pos = 0; pos <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
    rows.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  const std::vector<SurveyPoint> points = StakeSurveyPoints(rows);
  FUZZ_CHECK(points.size() == rows.size());
  bool finite = true;
  for (const SurveyPoint& p : points) {
    FUZZ_CHECK(!p.name.empty());
    FUZZ_CHECK(!p.hasHeight || std::isfinite(p.height));
    finite = finite && std::isfinite(p.x) && std::isfinite(p.y) &&
             p.description.find_first_of("\r\n") == std::string::npos;
  }
  for (InstrumentForm form : {InstrumentForm::Gsi16, InstrumentForm::Gsi8}) {
    for (GsiUnit unit : {GsiUnit::Millimetre, GsiUnit::TenthMillimetre}) {
      std::string text = "old", error;
      if (!InstrumentFileFromResults(rows, form, unit, text, error)) {
        FUZZ_CHECK(!error.empty() && text == "old");
        continue;
      }
      const double half = (unit == GsiUnit::Millimetre ? 5e-4 : 5e-5) * (1 + 1e-9);
      const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Guess);
      FUZZ_CHECK(back.format == PointsFormat::Gsi);
      FUZZ_CHECK(back.badLines.empty() && back.points.size() == points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        const MeasuredPoint& m = back.points[i];
        FUZZ_CHECK(m.name == points[i].name);
        FUZZ_CHECK(std::fabs(m.x - points[i].x) <=
                   half * std::fmax(1, std::fabs(points[i].x) * 1e-12));
        FUZZ_CHECK(std::fabs(m.y - points[i].y) <=
                   half * std::fmax(1, std::fabs(points[i].y) * 1e-12));
        FUZZ_CHECK(m.hasHeight == points[i].hasHeight);
      }
    }
  }
  std::string pnezd, error;
  FUZZ_CHECK(
      InstrumentFileFromResults(rows, InstrumentForm::Pnezd, GsiUnit::Millimetre, pnezd, error));
  if (finite) {
    const MeasuredPoints back = ParseMeasuredPoints(pnezd, PointsFormat::Pnezd);
    FUZZ_CHECK(back.badLines.empty() && back.points.size() == points.size());
  }
  return 0;
}
