// Edge coverage for libFuzzer from GCC's -fsanitize-coverage=trace-pc: every instrumented
// block calls __sanitizer_cov_trace_pc, which counts its return address in a table that
// libFuzzer reads as inline 8-bit counters. GCC's comparison tracing (trace-cmp) goes to
// libFuzzer's own hooks. This file itself is built without coverage.
#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);

namespace {

constexpr std::size_t COUNTERS = std::size_t{1} << 16;
alignas(64) std::uint8_t counters[COUNTERS];

struct Registration {
  Registration() { __sanitizer_cov_8bit_counters_init(counters, counters + COUNTERS); }
} registration;

}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) void __sanitizer_cov_trace_pc() {
  const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  std::uint8_t& counter = counters[(pc ^ (pc >> 16)) & (COUNTERS - 1)];
  counter = static_cast<std::uint8_t>(counter + 1);
}

// GCC also traces floating-point comparisons, which libFuzzer has no hooks for.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}
