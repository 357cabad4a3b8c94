/*
 * Maps lengths along the road to stations and back. The n equations cut the road into n + 1
 * stretches, numbered in travel order, and inside a stretch station and length grow together. From
 * length to station there is one answer, found by binary search in at_; from station to length
 * there may be none or several, found with a tree over the stretches' station ranges. assign
 * builds all of these tables together, and the const methods only read them. Texts are written and
 * parsed on top of the two lookups.
 */
#include "road/StationEquations.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int MESSAGE_DECIMALS = 3;
constexpr int MAX_DECIMALS = 6;

// Equations read from a file are named by their line, others by their place in the list counted
// from 1.
std::string EquationName(const std::vector<StationEquation>& equations, std::size_t i) {
  const StationEquation& e = equations[i];
  if (e.line > 0) return "第" + FormatInt(e.line) + "行的断链";
  return "第" + FormatInt(static_cast<long long>(i + 1)) + "个断链";
}

std::string EquationText(const StationEquation& e, int decimals) {
  return FormatStation(e.back, decimals, e.backPrefix) + "=" +
         FormatStation(e.ahead, decimals, e.aheadPrefix);
}

// Decimals typed after the point of a station or number text (0 without a point).
int TypedDecimals(std::string_view text) {
  const std::size_t point = text.rfind('.');
  if (point == std::string_view::npos) return 0;
  int decimals = 0;
  for (std::size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    ++decimals;
  return decimals;
}

// Index of the place nearest to `length`; the first of equally near ones.
std::size_t Nearest(const std::vector<double>& places, double length) {
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < places.size(); ++k)
    if (std::fabs(places[k] - length) < std::fabs(places[nearest] - length)) nearest = k;
  return nearest;
}

}  // namespace

namespace {

// Why equation `i` cannot follow the one before it; empty when it can.
std::string OrderProblemOf(const std::vector<StationEquation>& equations, std::size_t i) {
  const StationEquation& e = equations[i];
  if (!std::isfinite(e.back) || !std::isfinite(e.ahead))
    return EquationName(equations, i) + "的桩号无效!";
  if (e.back == e.ahead) return EquationName(equations, i) + "的断前桩号与断后桩号相同!";
  // The back station is compared with the previous ahead station, not its back station: after
  // 3100=3080 a back station of 3090 is in order, since the stations run on from 3080. Equality is
  // refused, so the lengths of the equations strictly increase by the rule.
  if (i > 0 && !(e.back > equations[i - 1].ahead)) {
    return EquationName(equations, i) + "的断前桩号" +
           FormatStation(e.back, MESSAGE_DECIMALS, e.backPrefix) + "不在上一个断链的断后桩号" +
           FormatStation(equations[i - 1].ahead, MESSAGE_DECIMALS, equations[i - 1].aheadPrefix) +
           "之后，断链顺序有误!";
  }
  return {};
}

}  // namespace

std::string EquationOrderProblem(const std::vector<StationEquation>& equations) {
  for (std::size_t i = 0; i < equations.size(); ++i)
    if (std::string why = OrderProblemOf(equations, i); !why.empty()) return why;
  return {};
}

std::vector<EquationProblem> EquationFitProblems(const std::vector<StationEquation>& equations,
                                                 double roadStart, double roadEnd) {
  std::vector<EquationProblem> problems;
  StationEquations model;
  std::string why;
  for (std::size_t i = 0; i < equations.size(); ++i) {
    // Lengths are defined only for equations in order, so an order problem ends the check before
    // the model is built; assign repeats this test and accepts the list.
    if (std::string order = OrderProblemOf(equations, i); !order.empty()) {
      problems.push_back({static_cast<int>(i), order});
      return problems;
    }
  }
  model.assign(equations, why);
  const std::string start = model.format(roadStart, MESSAGE_DECIMALS);
  const std::string end = model.format(roadEnd, MESSAGE_DECIMALS);
  for (std::size_t i = 0; i < equations.size(); ++i) {
    const double at = model.equationLength(i);
    // The bounds are lengths, not stations, and an equation exactly on either end of the road
    // fits.
    if (at >= roadStart && at <= roadEnd) continue;
    problems.push_back({static_cast<int>(i),
                        EquationName(equations, i) + EquationText(equations[i], MESSAGE_DECIMALS) +
                            "不在路线上（里程" + FormatFixed(at, MESSAGE_DECIMALS) + "，路线为" +
                            start + "至" + end + "）!"});
  }
  return problems;
}

// For stations 0 to 6000 with the equations 3100=3080 and 5000=5030 the result is 6000 - 0 + 20 -
// 30 = 5990.
double RoadLengthBetween(double start, double end, const std::vector<StationEquation>& equations) {
  double longChains = 0;
  double shortChains = 0;
  for (const StationEquation& e : equations) {
    if (e.isLong())
      longChains += e.back - e.ahead;
    else
      shortChains += e.ahead - e.back;
  }
  return end - start + longChains - shortChains;
}

// The order is tested before any member changes. After that equations_ and at_ must be set first,
// because the sorting and the tree below read the stretch ends from equations_.
bool StationEquations::assign(std::vector<StationEquation> equations, std::string& why) {
  why = EquationOrderProblem(equations);
  if (!why.empty()) return false;
  const std::size_t n = equations.size();
  std::vector<double> at(n);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Between two equations the road is as long as the stations run from the earlier ahead station
    // to the later back station. For 3100=3080 and 5000=5030 the lengths are 3100 and 3100 + (5000
    // - 3080) = 5020; the chain sum is 20 - 30 = -10.
    at[i] = i == 0 ? equations[0].back : at[i - 1] + (equations[i].back - equations[i - 1].ahead);
    sum += equations[i].back - equations[i].ahead;
  }
  equations_ = std::move(equations);
  at_ = std::move(at);
  chainSum_ = sum;
  prefix_ = equations_.empty() || equations_[0].backPrefix.empty() ? std::string("K")
                                                                   : equations_[0].backPrefix;

  byStart_.resize(n + 1);
  for (std::size_t s = 0; s <= n; ++s) byStart_[s] = s;
  // Travel order is not always station order: with 3100=3080 and 3090=2000 the stretches begin at
  // -INF, 3080 and 2000, which sorts them as 0, 2, 1.
  std::stable_sort(byStart_.begin(), byStart_.end(), [this](std::size_t a, std::size_t b) {
    return stretchFrom(a) < stretchFrom(b);
  });
  starts_.resize(n + 1);
  for (std::size_t k = 0; k <= n; ++k) starts_[k] = stretchFrom(byStart_[k]);
  // The leaf count is rounded up to a power of two, so the children of a node are 2 * node and 2 *
  // node + 1 and the root is 1. Three stretches give 4 leaves; the spare one stays at -INF and
  // matches no finite station.
  leaves_ = 1;
  while (leaves_ < n + 1) leaves_ *= 2;
  reach_.assign(2 * leaves_, -INF);
  for (std::size_t k = 0; k <= n; ++k) reach_[leaves_ + k] = stretchTo(byStart_[k]);
  // Filled from the highest inner node down, so both children are final before their parent takes
  // the greater.
  for (std::size_t node = leaves_ - 1; node >= 1; --node)
    reach_[node] = std::max(reach_[2 * node], reach_[2 * node + 1]);
  return true;
}

double StationEquations::stretchFrom(std::size_t s) const {
  return s == 0 ? -INF : equations_[s - 1].ahead;
}

double StationEquations::stretchTo(std::size_t s) const {
  return s == equations_.size() ? INF : equations_[s].back;
}

// The inverse of stationIn. After 3100=3080, station 3090 in stretch 1 lies at 3100 + (3090 -
// 3080) = 3110; in stretch 0 station and length are the same number.
double StationEquations::lengthIn(std::size_t s, double station) const {
  return s == 0 ? station : at_[s - 1] + (station - equations_[s - 1].ahead);
}

std::size_t StationEquations::stretchAt(double length) const {
  // upper_bound counts an equation lying exactly at `length`, so that point belongs to the stretch
  // after it and gets the ahead station.
  return static_cast<std::size_t>(std::upper_bound(at_.begin(), at_.end(), length) - at_.begin());
}

double StationEquations::stationIn(std::size_t s, double length) const {
  return s == 0 ? length : equations_[s - 1].ahead + (length - at_[s - 1]);
}

double StationEquations::stationAt(double length) const {
  return stationIn(stretchAt(length), length);
}

void StationEquations::collect(std::size_t node, std::size_t lo, std::size_t hi, std::size_t limit,
                               double station, std::vector<std::size_t>& out) const {
  // Leaves from `limit` on begin beyond the station, and a node whose greatest end is below the
  // station holds no match. A leaf that passes both tests therefore contains the station, ends
  // included.
  if (lo >= limit || !(reach_[node] >= station)) return;
  if (hi - lo == 1) {
    out.push_back(byStart_[lo]);
    return;
  }
  const std::size_t mid = lo + (hi - lo) / 2;
  collect(2 * node, lo, mid, limit, station, out);
  collect(2 * node + 1, mid, hi, limit, station, out);
}

std::vector<std::size_t> StationEquations::stretchesOf(double station) const {
  std::vector<std::size_t> out;
  if (!std::isfinite(station)) return out;
  // A default-constructed model has no tree, so the single unbounded stretch is answered without
  // it.
  if (equations_.empty()) {
    out.push_back(0);
    return out;
  }
  // starts_ is sorted, so this is the number of stretches that begin at or before the station.
  const std::size_t limit = static_cast<std::size_t>(
      std::upper_bound(starts_.begin(), starts_.end(), station) - starts_.begin());
  collect(1, 0, leaves_, limit, station, out);
  // The tree gives matches in order of start station; occurrences are counted in travel order,
  // which is the order of the indices.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<double> StationEquations::lengthsOf(double station) const {
  std::vector<double> lengths;
  for (std::size_t s : stretchesOf(station)) {
    lengths.push_back(lengthIn(s, station));
  }
  return lengths;
}

StationLabel StationEquations::labelAt(double length) const {
  StationLabel label;
  const std::size_t s = stretchAt(length);
  label.station = stationIn(s, length);
  // An exact comparison: a length just beside an equation is not on it. The index is s - 1 because
  // equation s - 1 begins stretch s.
  if (s > 0 && at_[s - 1] == length) label.equation = static_cast<int>(s - 1);
  const std::vector<double> places = lengthsOf(label.station);
  // The nearest place is taken because turning the station back into a length can differ from
  // `length` in the last bits. On the equation 3100=3080 station 3080 has the places 3080 and
  // 3100, so length 3100 is occurrence 2.
  if (places.size() > 1) label.occurrence = static_cast<int>(Nearest(places, length) + 1);
  return label;
}

std::string StationEquations::stationText(double station, int decimals, int occurrence) const {
  std::string text = FormatStation(station, decimals, prefix_);
  if (occurrence > 0) text += "#" + FormatInt(occurrence);
  return text;
}

std::string StationEquations::formatStation(double length, int decimals) const {
  const std::size_t s = stretchAt(length);
  const double station = stationIn(s, length);
  const std::string& prefix = s == 0 ? prefix_ : equations_[s - 1].aheadPrefix;
  // The occurrence is that of the station as written, which is what a reader gets back; where
  // the rounding leaves the stretch (into a gap) more decimals are written.
  for (int d = decimals;; ++d) {
    std::string text = FormatStation(station, d, prefix);
    double written = 0;
    if (!ParseStationMetres(text, written) || equations_.empty()) return text;
    const std::vector<double> places = lengthsOf(written);
    if (places.size() > 1)
      return text + "#" + FormatInt(static_cast<long long>(Nearest(places, length) + 1));
    if (places.size() == 1 || d >= MAX_DECIMALS) return text;
  }
}

std::string StationEquations::format(double length, int decimals) const {
  const std::size_t s = stretchAt(length);
  if (s > 0 && at_[s - 1] == length) return EquationText(equations_[s - 1], decimals);
  return formatStation(length, decimals);
}

std::string StationEquations::gapMessage(double station) const {
  std::string text = "桩号" + FormatStation(station, MESSAGE_DECIMALS, prefix_) + "不存在";
  for (std::size_t i = 0; i < equations_.size(); ++i) {
    const StationEquation& e = equations_[i];
    // Both ends are excluded, since the back and the ahead station themselves exist.
    if (!e.isLong() && e.back < station && station < e.ahead) {
      text += "（位于短链" + EquationText(e, MESSAGE_DECIMALS) + "之间）";
      break;
    }
  }
  return text + "!";
}

// `length` is set only on success. An `occurrence` of 1 is accepted for a station that occurs
// once; 0 is refused as soon as there are several places.
bool StationEquations::lengthOf(double station, int occurrence, double& length,
                                std::string& why) const {
  if (!std::isfinite(station)) {
    why = "桩号无效!";
    return false;
  }
  const std::vector<double> places = lengthsOf(station);
  if (places.empty()) {
    why = gapMessage(station);
    return false;
  }
  if (occurrence == 0 && places.size() > 1) {
    std::string list;
    for (std::size_t k = 0; k < places.size(); ++k) {
      if (k > 0) list += k + 1 == places.size() ? "或" : "、";
      list += stationText(station, MESSAGE_DECIMALS, static_cast<int>(k + 1)) + "（里程" +
              FormatFixed(places[k], MESSAGE_DECIMALS) + "）";
    }
    why = "桩号" + FormatStation(station, MESSAGE_DECIMALS, prefix_) + "因长链出现" +
          FormatInt(static_cast<long long>(places.size())) + "次，请注明是哪一处：" + list + "!";
    return false;
  }
  if (occurrence > 0 && static_cast<std::size_t>(occurrence) > places.size()) {
    why = "桩号" + FormatStation(station, MESSAGE_DECIMALS, prefix_) + "只出现" +
          FormatInt(static_cast<long long>(places.size())) + "次，没有第" + FormatInt(occurrence) +
          "处!";
    return false;
  }
  length = places[occurrence == 0 ? 0 : static_cast<std::size_t>(occurrence - 1)];
  return true;
}

bool StationEquations::parseLength(std::string_view text, double& length, std::string& why) const {
  text = TrimBlanks(text);
  const std::size_t equals = text.find('=');
  if (equals != std::string_view::npos) {
    StationValue back, ahead;
    const std::string_view backText = text.substr(0, equals);
    const std::string_view aheadText = text.substr(equals + 1);
    if (!ParseStation(backText, back) || !ParseStation(aheadText, ahead)) {
      why = "无法识别的桩号：" + std::string(text) + "!";
      return false;
    }
    // Half a unit of the coarser text's last place: "K3+100.25=K3+080.2" has 2 and 1 decimals, so
    // each station may be 0.05 off. The 1e-9 leaves room for floating-point error at the edge.
    const double tolerance =
        0.5 * std::pow(10.0, -std::min(TypedDecimals(backText), TypedDecimals(aheadText))) + 1e-9;
    // The back station ends stretch s; rounded, it may have left the stretch upwards (into a
    // short chain's gap), so the stretches below it are asked too.
    std::vector<std::size_t> stretches = stretchesOf(back.metres - tolerance);
    // A stretch may be listed twice, which does no harm because the first match returns.
    for (std::size_t s : stretchesOf(back.metres)) stretches.push_back(s);
    for (std::size_t s : stretches) {
      // The last stretch has no equation at its end, so its index must not reach equations_.
      // Stations are compared as numbers; the prefix letters play no part.
      if (s < equations_.size() && std::fabs(equations_[s].back - back.metres) <= tolerance &&
          std::fabs(equations_[s].ahead - ahead.metres) <= tolerance) {
        length = at_[s];
        return true;
      }
    }
    why = std::string(text) + "不是断链文件中的断链!";
    return false;
  }

  int occurrence = 0;
  std::string_view stationText = text;
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    stationText = TrimBlanks(text.substr(0, hash));
    // Occurrences count from 1, so a typed "#0" is refused here and cannot pass for the 0 that
    // means no occurrence was given.
    if (!ParseInt(TrimBlanks(text.substr(hash + 1)), occurrence) || occurrence < 1) {
      why = "无法识别的桩号：" + std::string(text) + "（#后应为第几处，1、2……）!";
      return false;
    }
  }
  StationValue value;
  if (!ParseStation(stationText, value)) {
    why = "无法识别的桩号：" + std::string(text) + "!";
    return false;
  }
  return lengthOf(value.metres, occurrence, length, why);
}

}  // namespace kelvane
