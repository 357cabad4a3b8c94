// The equation file reader and the station text readers on any bytes: a file that is read
// and in order is written out and reads back to the same equations; every line is also typed
// as a station, and a place read from it is written and read back to the same place.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.hpp"
#include "road/Station.hpp"
#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"

namespace {

// Stations of real roads: within 100,000 km, where a double keeps far below a micrometre.
bool RoadSized(double v) {
  return std::fabs(v) < 1e8;
}

// Written with at most six decimals, a station comes back within half of the sixth.
bool Close(double a, double b) {
  return std::fabs(a - b) <= 0.0000005 + 1e-8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<StationEquation> equations;
  std::string why;
  const bool read = ParseEquationFile(bytes, equations, why);
  FUZZ_CHECK(read || (!why.empty() && equations.empty()));

  StationEquations model;
  if (read) {
    for (const StationEquation& e : equations) {
      FUZZ_CHECK(std::isfinite(e.back) && std::isfinite(e.ahead));
      FUZZ_CHECK(RoadSized(e.back) && RoadSized(e.ahead));
    }
    std::vector<StationEquation> again;
    std::string whyAgain;
    FUZZ_CHECK(ParseEquationFile(FormatEquationFile(equations), again, whyAgain));
    FUZZ_CHECK(again.size() == equations.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
      FUZZ_CHECK(Close(again[i].back, equations[i].back));
      FUZZ_CHECK(Close(again[i].ahead, equations[i].ahead));
    }
    if (!model.assign(equations, why)) FUZZ_CHECK(!why.empty() && model.empty());
  }

  // Every line as a typed station, at most 64 of them.
  std::size_t start = 0;
  for (int n = 0; n < 64 && start <= bytes.size(); ++n) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;

    StationValue value;
    if (ParseStation(line, value)) {
      FUZZ_CHECK(std::isfinite(value.metres));
      if (RoadSized(value.metres)) {
        StationValue back;
        FUZZ_CHECK(ParseStation(FormatStation(value.metres, 6, "K"), back));
        FUZZ_CHECK(Close(back.metres, value.metres));
      }
    }
    double length = 0;
    std::string message;
    if (model.parseLength(line, length, message)) {
      FUZZ_CHECK(std::isfinite(length));
      if (RoadSized(length)) {
        for (const std::string& text : {model.format(length, 4), model.formatStation(length, 4)}) {
          double again = 0;
          FUZZ_CHECK(model.parseLength(text, again, message));
          FUZZ_CHECK(std::fabs(again - length) <= 0.00005 + 1e-6);
        }
      }
    } else {
      FUZZ_CHECK(!message.empty());
    }
  }
  return 0;
}
