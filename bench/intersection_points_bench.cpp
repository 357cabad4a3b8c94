// The road from 10,000 intersection points: the curve table and the control records, as
// 生成控制数据 and import-jd make them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Constants.hpp"
#include "road/IntersectionPoints.hpp"
#include "road/JdFile.hpp"

namespace kelvane {
namespace {

// JDs 600 m apart turning right and left by turns (20° and 35°), R 800 with 120 m and 90 m
// transitions, every fourth a circular curve alone.
JdTable TableOfJds(int jds) {
  JdTable t;
  t.startChainage = 0;
  double x = 3400000, y = 500000, azimuth = 0.3;
  t.points.push_back({"QD", x, y, 0, 0, 0});
  for (int i = 0; i < jds + 1; ++i) {
    x += 600 * std::cos(azimuth);
    y += 600 * std::sin(azimuth);
    if (i == jds) break;
    const bool circular = i % 4 == 3;
    t.points.push_back({"JD" + std::to_string(i + 1), x, y, 800, circular ? 0.0 : 120.0,
                        circular ? 0.0 : 90.0});
    azimuth += (i % 2 == 0 ? 20.0 : -35.0) * PI / 180.0 * (i % 3 == 0 ? 1.0 : 0.8);
  }
  t.points.push_back({"ZD", x, y, 0, 0, 0});
  return t;
}

void BM_JdTableToControlRecords(benchmark::State& state) {
  const JdTable table = TableOfJds(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CurveTable curves;
    std::vector<std::string> records = JdControlRecords(table, curves);
    if (!curves.error.empty()) state.SkipWithError(curves.error.c_str());
    benchmark::DoNotOptimize(records.data());
  }
}

void BM_JdFileReadAndRecords(benchmark::State& state) {
  const std::string bytes = ComposeJdFile(TableOfJds(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    JdTable table;
    std::string error;
    if (!ParseJdFile(bytes, table, error)) state.SkipWithError("the JD file was refused");
    CurveTable curves;
    std::vector<std::string> records = JdControlRecords(table, curves);
    if (!curves.error.empty()) state.SkipWithError(curves.error.c_str());
    benchmark::DoNotOptimize(records.data());
  }
}

}  // namespace
}  // namespace kelvane

BENCHMARK(kelvane::BM_JdTableToControlRecords)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(kelvane::BM_JdFileReadAndRecords)->Arg(10000)->Unit(benchmark::kMillisecond);
