/*
 * Converts StaEquation texts to back and ahead stations in metres, and writes equations back with
 * their length along the road. The import first collects the readable elements, then puts them in
 * order, then walks them one by one, since a back station can depend on the equation before it.
 * The finished list passes EquationOrderProblem as a whole or is dropped as a whole.
 * ReadLandXmlStationEquations runs this on the shared import state, taking document and alignment
 * from it and leaving equations and warnings in its result.
 */
#include "exchange/LandXmlStations.hpp"

#include <algorithm>
#include <cmath>

#include "exchange/LandXmlAlignment.hpp"
#include "exchange/LandXmlImportSteps.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

/// A staBack may differ from the station its staInternal gives by its rounding.
constexpr double BACK_TOLERANCE = 0.001;
constexpr int MESSAGE_DECIMALS = 3;

// One usable element, held until the order is settled; `index` survives the sorting, so warnings
// still name the place in the file.
struct Read {
  bool hasBack = false, hasInternal = false;
  double back = 0, ahead = 0, internal = 0;
  std::size_t index = 0;  ///< in file order
};

// A station attribute in metres; `present` false for an empty text.
bool ReadStation(const std::string& text, double metres, bool& present, double& value) {
  // A blank text succeeds with `present` false; failure is kept for text that is there but gives
  // no finite number of metres.
  const std::string_view t = TrimBlanks(text);
  present = !t.empty();
  if (!present) return true;
  double v = 0;
  if (!ParseDouble(t, v) || !std::isfinite(v * metres)) return false;
  value = v * metres;
  return true;
}

std::string Name(std::size_t index) {
  return "第" + FormatInt(static_cast<long long>(index + 1)) + "处断链(StaEquation)";
}

}  // namespace

std::vector<StationEquation> ImportLandXmlStations(const LandXmlDocument& document,
                                                   const LandXmlAlignment& alignment,
                                                   std::vector<std::string>& warnings) {
  std::vector<StationEquation> equations;
  const double metres = LandXmlMetresPerUnit(document);
  if (metres == 0 || alignment.staEquations.empty()) return equations;

  std::vector<Read> reads;
  for (std::size_t i = 0; i < alignment.staEquations.size(); ++i) {
    const LandXmlStaEquation& q = alignment.staEquations[i];
    Read r;
    r.index = i;
    bool hasAhead = false;
    if (!ReadStation(q.staBack, metres, r.hasBack, r.back) ||
        !ReadStation(q.staAhead, metres, hasAhead, r.ahead) ||
        !ReadStation(q.staInternal, metres, r.hasInternal, r.internal)) {
      warnings.push_back(Name(i) + "的桩号无法读取，已忽略。");
      continue;
    }
    // The ahead station cannot be derived from the others, whereas either of staBack and
    // staInternal is enough to place the equation.
    if (!hasAhead || (!r.hasBack && !r.hasInternal)) {
      warnings.push_back(Name(i) + "缺少staAhead或staBack/staInternal，已忽略。");
      continue;
    }
    reads.push_back(r);
  }
  // In the order of travel: by internal station where every one has it.
  if (std::all_of(reads.begin(), reads.end(), [](const Read& r) { return r.hasInternal; }))
    std::stable_sort(reads.begin(), reads.end(),
                     [](const Read& a, const Read& b) { return a.internal < b.internal; });

  double at = 0;  // length of the previous equation
  for (std::size_t k = 0; k < reads.size(); ++k) {
    const Read& r = reads[k];
    StationEquation e;
    e.ahead = r.ahead;
    if (r.hasInternal) {
      // Up to the first equation, station and length along the road coincide. After that the
      // distance travelled is added to the previous ahead station: internal 1000 with ahead 1200,
      // then internal 1500, gives back 1200 + 500 = 1700.
      e.back = k == 0 ? r.internal : equations.back().ahead + (r.internal - at);
      if (r.hasBack && !(std::fabs(e.back - r.back) <= BACK_TOLERANCE))
        warnings.push_back(Name(r.index) + "的staBack " + FormatFixed(r.back, MESSAGE_DECIMALS) +
                           "与staInternal所在的桩号" + FormatFixed(e.back, MESSAGE_DECIMALS) +
                           "不符，按staInternal导入。");
      at = r.internal;
    } else {
      e.back = r.back;
      // The reverse step recovers the length from the stations: after length 1000 with ahead 1200,
      // a back station of 1700 lies at 1000 + 500 = 1500. Keeping `at` current in both branches
      // lets elements with and without staInternal be mixed.
      at = k == 0 ? r.back : at + (r.back - equations.back().ahead);
    }
    equations.push_back(e);
  }
  // Runs after the loop because it judges the equations against each other; a problem empties the
  // list instead of removing single entries.
  if (const std::string why = EquationOrderProblem(equations); !why.empty()) {
    warnings.push_back(why + "断链未导入。");
    equations.clear();
  }
  return equations;
}

std::vector<LandXmlStaEquation> ExportLandXmlStations(const StationEquations& equations) {
  std::vector<LandXmlStaEquation> out;
  out.reserve(equations.size());
  for (std::size_t i = 0; i < equations.size(); ++i) {
    const StationEquation& e = equations.equations()[i];
    // The order is positional: staBack, staAhead, staInternal.
    out.push_back({FormatGeneral(e.back), FormatGeneral(e.ahead),
                   FormatGeneral(equations.equationLength(i))});
  }
  return out;
}

// Returns true whatever was found; problems show only in the warnings.
bool ReadLandXmlStationEquations(LandXmlImportState& state) {
  state.result.staEquations =
      ImportLandXmlStations(state.document, state.alignment, state.result.warnings);
  return true;
}

}  // namespace kelvane
