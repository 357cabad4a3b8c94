// One stake line from two record texts and any numbers (NaN and infinities included): the
// line is built and is never shorter than its layout.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "control/ControlRecord.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"

namespace {

/// Reads the next bytes of the input, zeros once it is used up.
struct Input {
  std::string_view rest;
  std::string_view take(std::size_t n) {
    const std::string_view part = rest.substr(0, n);
    rest.remove_prefix(part.size());
    return part;
  }
  double number() {
    unsigned char bytes[sizeof(double)] = {};
    const std::string_view part = take(sizeof bytes);
    std::memcpy(bytes, part.data(), part.size());
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvane;
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  const std::string_view first = in.take(CONTROL_RECORD_SIZE);
  const std::string_view second = in.take(CONTROL_RECORD_SIZE);
  const double chainage = in.number();
  const double offset = in.number();
  const double deflection = in.number();
  const std::string_view modeByte = in.take(1);
  const int mode = modeByte.empty() ? Coordinates : static_cast<unsigned char>(modeByte[0]) % 3;
  const PlanePoint station{in.number(), in.number()};
  const PlanePoint orientation{in.number(), in.number()};
  const std::string_view stationName = in.take(10);
  const std::string_view orientationName = in.take(10);
  const std::string line = ComputeStakeLine(chainage, first, second, offset, deflection, mode,
                                            station, orientation, stationName, orientationName);
  FUZZ_CHECK(line.size() >= (mode == SettingOut ? SETTING_OUT_LINE_SIZE : COORDINATE_LINE_SIZE));
  return 0;
}
