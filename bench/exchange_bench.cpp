// Speed of the exchange formats: LandXML export and import of a long alignment, and the DXF
// drawing and point list of many stakes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "exchange/PointList.hpp"
#include "exchange/xml/LandXmlXml.hpp"
#include "geometry/Constants.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"
#include "ui/qt/Gbk.hpp"

namespace kelvane {
namespace {

// The loop runs to i == ELEMENTS inclusive: 10,001 records, the last being the end point at
// 1,000,000 m.
constexpr int ELEMENTS = 10000;         // of the LandXML alignment
constexpr double LENGTH = 100.0;        // metres of each element
constexpr double RADIUS = 600.0;        // metres of each arc
constexpr int DRAWING_STAKES = 100000;  // of the DXF and the point list

// UTF-16 literals keep the Chinese text independent of the compiler's execution charset; the
// records need it in GBK.
std::string Gbk(const char16_t* text) {
  return ui::qt::ToGbk(QString::fromUtf16(text));
}

// Straights and arcs in turn, the arcs turning right and left in turn, with exact points.
std::vector<std::string> LongAlignment() {
  std::vector<std::string> records;
  const std::string straight = Gbk(u"直线"), arc = Gbk(u"圆曲线"), end = Gbk(u"终点");
  const std::string infinite = Gbk(u"∞");
  double x = 3000000.0, y = 500000.0, heading = 0.3;
  for (int i = 0; i <= ELEMENTS; ++i) {
    const bool isArc = i % 2 == 1;
    // Integer division pairs each arc with the straight before it: i = 1 gives 0 and +1, i = 3
    // gives 1 and -1, i = 5 gives 2 and +1. The sign goes into both the radius and the turn, which
    // must agree.
    const double s = (i / 2) % 2 == 0 ? 1.0 : -1.0;
    const std::string type = i == ELEMENTS ? end : isArc ? arc : straight;
    const std::string radius = isArc && i != ELEMENTS ? FormatFixed(s * RADIUS, 3) : infinite;
    // Composed before the point moves on, so each record holds the start of its element. Only the
    // text is rounded to 3 decimals; x and y keep full precision and rounding does not build up.
    records.push_back(ControlRecord::compose(FormatFixed(i * LENGTH, 3), type, radius,
                                             FormatFixed(x, 3), FormatFixed(y, 3)));
    if (isArc) {
      // An arc of 100 m at radius 600 turns 0.1667 rad and has a chord of about 99.884 m. The
      // chord points along the heading plus half the turn; the heading then takes the whole turn,
      // so the next straight leaves on the tangent.
      const double delta = LENGTH / RADIUS;
      const double chord = 2 * RADIUS * std::sin(delta / 2);
      x += chord * std::cos(heading + s * delta / 2);
      y += chord * std::sin(heading + s * delta / 2);
      heading += s * delta;
    } else {
      x += LENGTH * std::cos(heading);
      y += LENGTH * std::sin(heading);
    }
  }
  return records;
}

std::string LongLandXml() {
  const LandXmlExport exported = ExportLandXmlAlignment(LongAlignment(), "bench");
  return xml::WriteLandXml(LandXmlDocumentFor(exported.alignment, 0));
}

// Centre stakes every LENGTH * ELEMENTS / DRAWING_STAKES metres along the long alignment.
std::vector<std::string> Stakes() {
  const std::vector<std::string> records = LongAlignment();
  const ChainageTable table = BuildChainageTable(records);
  std::vector<std::string> rows;
  rows.reserve(DRAWING_STAKES);
  for (int k = 0; k < DRAWING_STAKES; ++k) {
    // The step is 100 * 10000 / 100000 = 10 m, so the last stake lies at 999,990 m, short of the
    // end point. Multiplying by k avoids the drift of a running sum.
    const double c = k * (LENGTH * ELEMENTS / DRAWING_STAKES);
    const BracketRows b = FindBracketRows(table, c);
    // Bracket rows count from 1 and the records from 0, hence the subtraction.
    rows.push_back(ComputeStakeLine(c, records[static_cast<std::size_t>(b.first - 1)],
                                    records[static_cast<std::size_t>(b.second - 1)], 0.0, PI * 0.5,
                                    Coordinates, {}, {}, "", ""));
  }
  return rows;
}

void BM_ExportLandXml(benchmark::State& state) {
  // Built before the loop, so that only the export and the writing of the XML are timed.
  const std::vector<std::string> records = LongAlignment();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const LandXmlExport exported = ExportLandXmlAlignment(records, "bench");
    const std::string file = xml::WriteLandXml(LandXmlDocumentFor(exported.alignment, 0));
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ImportLandXml(benchmark::State& state) {
  // The file is exported once, untimed; each iteration then parses it anew into an empty document.
  const std::string file = LongLandXml();
  std::size_t records = 0;
  for (auto _ : state) {
    LandXmlDocument document;
    std::string error;
    if (!xml::ReadLandXml(file, document, error)) state.SkipWithError("unreadable");
    const LandXmlImport imported = ImportLandXmlAlignment(document, document.alignments.at(0));
    records = imported.records.size();
    benchmark::DoNotOptimize(imported.records.data());
  }
  state.counters["records"] = static_cast<double>(records);
}

void BM_DxfOfStakes(benchmark::State& state) {
  const std::vector<std::string> records = LongAlignment();
  // Stakes lays out the same alignment again by itself, so the rows match the records passed with
  // them.
  const std::vector<std::string> rows = Stakes();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string dxf = DxfFromResults(rows, records);
    bytes = dxf.size();
    benchmark::DoNotOptimize(dxf.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PointListOfStakes(benchmark::State& state) {
  const std::vector<std::string> rows = Stakes();
  for (auto _ : state) {
    const std::string list = PointListFromResults(rows);
    // Keeps the optimizer from dropping a list that nothing else uses.
    benchmark::DoNotOptimize(list.data());
  }
}

// The fixed count of 3 replaces the library's own search for an iteration count, which keeps these
// long runs short.
BENCHMARK(BM_ExportLandXml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportLandXml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfOfStakes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PointListOfStakes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelvane
