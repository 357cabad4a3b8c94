// The measured point readers on any bytes, in every format and the guess: every point has a
// name and finite coordinates (and a finite height where it has one), the refused lines are
// named once each, in order; the GSI points written as GSI-16 read back to as many points, their
// coordinates within half a millimetre and with a height where they had one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/SurveyPoints.hpp"
#include "fuzz/FuzzCheck.hpp"

namespace {

// Written to the millimetre, a value reads back within half of one, give or take the rounding of
// the doubles on either side (a few units in the last place).
bool WithinHalfMillimetre(double back, double value) {
  return std::fabs(back - value) <= 5e-4 * (1 + 1e-12) + std::fabs(value) * 1e-15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (char b : bytes) lines += b == '\n';
  for (PointsFormat format : {PointsFormat::Guess, PointsFormat::NameXY, PointsFormat::PointList,
                              PointsFormat::Gsi, PointsFormat::Pnezd}) {
    const MeasuredPoints m = ParseMeasuredPoints(bytes, format);
    FUZZ_CHECK(format == PointsFormat::Guess || m.format == format);
    FUZZ_CHECK(m.points.size() + m.badLines.size() <= lines);
    for (const MeasuredPoint& p : m.points) {
      FUZZ_CHECK(!p.name.empty() && std::isfinite(p.x) && std::isfinite(p.y));
      FUZZ_CHECK(!p.hasHeight || std::isfinite(p.height));
    }
    for (std::size_t i = 1; i < m.badLines.size(); ++i) FUZZ_CHECK(m.badLines[i - 1] < m.badLines[i]);
    if (format != PointsFormat::Gsi) continue;
    std::vector<SurveyPoint> points;
    for (const MeasuredPoint& p : m.points) {
      points.push_back({p.name, p.x, p.y, p.hasHeight, p.height, ""});
    }
    std::string text, error;
    if (FormatGsi(points, GsiWordSize::Gsi16, GsiUnit::Millimetre, text, error)) {
      const MeasuredPoints back = ParseMeasuredPoints(text, PointsFormat::Gsi);
      FUZZ_CHECK(back.points.size() == points.size() && back.badLines.empty());
      for (std::size_t i = 0; i < points.size(); ++i) {
        FUZZ_CHECK(WithinHalfMillimetre(back.points[i].x, points[i].x));
        FUZZ_CHECK(WithinHalfMillimetre(back.points[i].y, points[i].y));
        FUZZ_CHECK(back.points[i].hasHeight == points[i].hasHeight);
      }
    }
  }
  return 0;
}
