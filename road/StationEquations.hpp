#pragma once
// Station equations (断链): the map between the length along the road (the chainages of the
// control data) and the stations written in the road's documents and on its pegs.
//
// Before the first equation a station equals the length. After an equation with back station
// B and ahead station A the stations run on from A. A long chain (长链, A < B) makes the
// stations from A to B occur twice (or more, when long chains overlap); a short chain (短链,
// A > B) skips the stations between B and A, which then do not exist.
//
// Occurrences: a station that occurs more than once carries a suffix "#N", N = 1, 2, ... in
// the order of travel: "K3+090#1" before the long chain, "K3+090#2" after it. A station
// without a suffix is refused where it is ambiguous. The place of an equation itself may
// also be written with both its stations, "K3+100=K3+080".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

/// One equation: the station where the road arrives (断前) and the one it runs on with (断后).
struct StationEquation {
  double back = 0;                ///< station before the equation, metres
  double ahead = 0;               ///< station after the equation, metres
  std::string backPrefix = "K";   ///< letters written before the back station
  std::string aheadPrefix = "K";  ///< letters written before the ahead station
  int line = 0;  ///< line of the file it was read from; 0 when not read from a file

  bool isLong() const { return ahead < back; }
  /// Length of the chain: B - A for a long chain, A - B for a short one.
  double chainLength() const { return isLong() ? back - ahead : ahead - back; }
};

/// A place along the road named by its station.
struct StationLabel {
  double station = 0;  ///< station, metres
  int occurrence = 0;  ///< 1, 2, ... when the station occurs more than once; 0 when once
  int equation = -1;   ///< index of the equation the place lies on; -1 when on none
};

/// The message of the first equation (in travel order) that cannot follow the one before it:
/// a back station equal to its ahead station, a station that is not finite, or a back station
/// not beyond the ahead station of the equation before it (equations out of order). Empty
/// when all follow. GBK.
std::string EquationOrderProblem(const std::vector<StationEquation>& equations);

/// One equation that does not fit the road.
struct EquationProblem {
  int index;            ///< equation in travel order (0-based)
  std::string message;  ///< GBK
};

/// What does not fit between the equations and a road from length `roadStart` to `roadEnd`
/// (the smallest and largest chainage of the control data): the order problem, if any (then
/// nothing else), otherwise every equation whose back station lies outside the road.
std::vector<EquationProblem> EquationFitProblems(const std::vector<StationEquation>& equations,
                                                 double roadStart, double roadEnd);

/// end - start + Σ long chains - Σ short chains over all `equations`: the length of a road
/// from station `start` to station `end` when every equation lies between them (one that does
/// not is reported by EquationFitProblems).
double RoadLengthBetween(double start, double end, const std::vector<StationEquation>& equations);

class StationEquations {
 public:
  /// No equations: every station equals its length.
  StationEquations() = default;

  /// Takes equations in travel order; false with a message (GBK) when EquationOrderProblem
  /// finds one, leaving this model unchanged.
  bool assign(std::vector<StationEquation> equations, std::string& why);

  bool empty() const { return equations_.empty(); }
  std::size_t size() const { return equations_.size(); }
  const std::vector<StationEquation>& equations() const { return equations_; }
  /// The length along the road at which equation `i` lies.
  double equationLength(std::size_t i) const { return at_[i]; }
  /// Letters of the stations the model writes: the first equation's back prefix, "K" without.
  const std::string& prefix() const { return prefix_; }

  /// Σ (back - ahead): Σ long chains - Σ short chains.
  double chainSum() const { return chainSum_; }

  /// The station at `length`; on an equation its ahead station. O(log n).
  double stationAt(double length) const;
  /// The station at `length` with its occurrence and the equation it lies on. O(log n) plus
  /// the places where the station occurs.
  StationLabel labelAt(double length) const;

  /// The places (lengths, in travel order) where `station` occurs; none inside a short
  /// chain's gap. O(log n) plus the places found.
  std::vector<double> lengthsOf(double station) const;

  /// The text of the place at `length` with `decimals` places: the station, with "#N" where
  /// it occurs more than once, so that ParseLength reads it back to this place; on an equation
  /// "B=A" with both stations.
  std::string format(double length, int decimals) const;
  /// format() without the "B=A" form: on an equation its ahead station (with its occurrence).
  std::string formatStation(double length, int decimals) const;

  /// Reads a typed place: a station (or plain metres, a station too) with an optional "#N",
  /// or "B=A" naming an equation. False with a message (GBK) for a text that is no station, a
  /// station occurring more than once without its occurrence (the message names every
  /// occurrence), an occurrence that does not exist, a station in a short chain's gap, or an
  /// equation text that names none of the equations.
  bool parseLength(std::string_view text, double& length, std::string& why) const;

  /// The length of the `occurrence`-th place of `station` (0 asks for the only one); false
  /// with a message like parseLength's.
  bool lengthOf(double station, int occurrence, double& length, std::string& why) const;

 private:
  /// Index of the stretch containing `length`: the number of equations at or before it.
  std::size_t stretchAt(double length) const;
  /// Station range of stretch `s` is [from(s), to(s)]; the ends are unbounded.
  double stretchFrom(std::size_t s) const;
  double stretchTo(std::size_t s) const;
  double lengthIn(std::size_t s, double station) const;
  /// The station at `length` in stretch `s`.
  double stationIn(std::size_t s, double length) const;
  /// The stretches whose station range contains `station`, in travel order.
  std::vector<std::size_t> stretchesOf(double station) const;
  void collect(std::size_t node, std::size_t lo, std::size_t hi, std::size_t limit, double station,
               std::vector<std::size_t>& out) const;
  std::string stationText(double station, int decimals, int occurrence) const;
  std::string gapMessage(double station) const;

  std::vector<StationEquation> equations_;
  std::vector<double> at_;  ///< length of each equation, ascending
  std::string prefix_ = "K";
  double chainSum_ = 0;
  // Stretches (n + 1 of them) ordered by the station they begin with; over that order a tree
  // of the greatest station each part of it reaches, for the stretches containing a station.
  std::vector<std::size_t> byStart_;  ///< stretch indices, ascending start station
  std::vector<double> starts_;        ///< start station of byStart_[k]
  std::vector<double> reach_;         ///< tree: greatest end station below each node
  std::size_t leaves_ = 0;
};

}  // namespace kelvane
