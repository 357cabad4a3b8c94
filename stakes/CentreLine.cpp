/*
 * Turns control records into elements in chainage order and samples them into polylines through
 * EvaluateSegment. CentreElements sorts the records, pairs neighbours and stores the parsed
 * values; SampleElement then picks a chord count from the smallest radius and evaluates the
 * points. SampleCentreLine runs both in that order, since sampling reads the chainages and radii
 * stored by the first pass.
 */
#include "stakes/CentreLine.hpp"

#include <algorithm>
#include <cmath>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double BEYOND_END = 1e-6;        ///< metres past an end that count as beyond it

bool Finite(const CentreSample& s) {
  return std::isfinite(s.x) && std::isfinite(s.y);
}

}  // namespace

CentreSample CentreElement::at(double k, double* azimuth) const {
  const StakePosition p =
      EvaluateSegment(kind, turnSign, k1, p1, r1, k2, p2, r2, k, 0.0, PI * 0.5, nullptr);
  if (azimuth) *azimuth = p.azimuth;
  return {k, p.x, p.y};
}

CentreSample CentreElement::offsetAt(double k, double offset) const {
  const StakePosition p =
      EvaluateSegment(kind, turnSign, k1, p1, r1, k2, p2, r2, k, offset, PI * 0.5, nullptr);
  return {k, p.x, p.y};
}

// With R = 500 and an error of 0.01 the chord is sqrt(40) = 6.32 m, so 100 m takes ceil(15.8) = 16
// chords.
std::size_t ChordCount(double length, double minRadius, double chordError) {
  constexpr double most = static_cast<double>(MAX_ELEMENT_SAMPLES - 1);
  // The negated comparisons also catch NaN, which a plain "<= 0" would let through.
  if (!(length > 0) || !(chordError > 0)) return 1;
  if (!(minRadius > 0)) return static_cast<std::size_t>(most);
  const double chord = std::sqrt(8.0 * minRadius * chordError);
  const double n = std::ceil(length / chord);
  if (!(n >= 1)) return 1;
  // Capped while still a double: converting a value too large for size_t would be undefined.
  return static_cast<std::size_t>(std::min(n, most));
}

CentreLine CentreElements(const std::vector<std::string>& records) {
  CentreLine line;
  if (records.empty()) return line;
  const ChainageTable table = BuildChainageTable(records);
  line.points.reserve(table.size());
  line.elements.reserve(table.size() > 0 ? table.size() - 1 : 0);
  // One record split at a time: an element needs only its own and the previous record.
  ControlRecord::Fields first;
  for (std::size_t i = 0; i < table.size(); ++i) {
    ControlRecord::Fields second =
        ControlRecord::split(records[static_cast<std::size_t>(table[i].row - 1)]);
    line.points.push_back({table[i].row, table[i].chainage, ScanDouble(second.x),
                           ScanDouble(second.y), second.lineType});
    if (i > 0) {
      CentreElement e;
      e.firstRow = table[i - 1].row;
      e.secondRow = table[i].row;
      const LineTypeReading type = ReadLineType(first.lineType);
      e.kind = type.code;
      e.typed = !type.description.empty();
      const RadiusReading r1 = ReadTurningRadius(first.radius);
      e.turnSign = r1.turnSign;
      e.k1 = ScanDouble(first.chainage);
      e.r1 = r1.radius;
      // Every record adds a point, so i - 1 is the previous table entry even where an element was
      // dropped.
      e.p1 = PlanePoint(line.points[i - 1].x, line.points[i - 1].y);
      e.k2 = ScanDouble(second.chainage);
      e.r2 = ReadRadiusMagnitude(second.radius);
      e.p2 = PlanePoint(line.points[i].x, line.points[i].y);
      const double length = e.k2 - e.k1;
      // Two records at one chainage leave both points but no element, so indices into elements and
      // points need not match.
      if (length > 0 && std::isfinite(length)) line.elements.push_back(std::move(e));
    }
    first = std::move(second);
  }
  return line;
}

std::size_t ElementChords(const CentreElement& e, double chordError) {
  double minRadius = INFINITE_RADIUS;
  if (e.kind == Circular) minRadius = e.r1;
  // A transition bends hardest at its smaller-radius end, which sets the chord for its whole
  // length.
  if (e.kind == Transition) minRadius = std::min(e.r1, e.r2);
  return e.kind == Straight ? 1 : ChordCount(e.k2 - e.k1, minRadius, chordError);
}

void SampleElement(CentreElement& e, double chordError) {
  e.samples.clear();
  const double length = e.k2 - e.k1;
  if (!(length > 0) || !std::isfinite(length)) return;
  const std::size_t chords = ElementChords(e, chordError);
  e.samples.reserve(chords + 1);
  for (std::size_t j = 0; j <= chords; ++j) {
    // The last sample sits exactly on k2, whatever the rounding of the steps.
    const double k = j == chords ? e.k2 : e.k1 + length * (static_cast<double>(j) / chords);
    const CentreSample s = e.at(k);
    // One bad point discards the whole element, so samples holds either nothing or chords + 1
    // entries.
    if (!Finite(s)) {
      e.samples.clear();
      return;
    }
    e.samples.push_back(s);
  }
}

CentreLine SampleCentreLine(const std::vector<std::string>& records, double chordError) {
  CentreLine line = CentreElements(records);
  for (CentreElement& e : line.elements) SampleElement(e, chordError);
  return line;
}

}  // namespace kelvane
