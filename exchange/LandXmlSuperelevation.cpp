/*
 * Builds cross-section lines from the critical stations and full superelevation of each element.
 * The control records are first reduced to a list of curves, whose turn decides which side rises.
 * Each element then becomes a short run of (outside, inside) slopes, mapped to left and right and
 * accepted only if its stations are in order. Finally the runs of all elements are sorted together
 * and repeated chainages are reduced to one line. Only an invalid crown or width refuses the
 * import; a faulty element is skipped with a warning.
 */
#include "exchange/LandXmlSuperelevation.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "control/ControlRecord.hpp"
#include "exchange/LandXmlAlignment.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

/// A curved element of the imported alignment.
struct Curve {
  double from = 0, to = 0;  ///< chainages, metres
  int turn = +1;            ///< +1 right, -1 left
};

// A curve runs from its own control point to the next one in the table, so the last point starts
// none. Every line type other than Straight counts.
std::vector<Curve> Curves(const std::vector<std::string>& records) {
  std::vector<Curve> curves;
  const ChainageTable table = BuildChainageTable(records);
  for (std::size_t k = 0; k + 1 < table.size(); ++k) {
    // Table rows count from 1, the records from 0.
    const ControlRecord::Fields a =
        ControlRecord::split(records[static_cast<std::size_t>(table[k].row - 1)]);
    if (ReadLineType(a.lineType).code == Straight) continue;
    curves.push_back(
        {table[k].chainage, table[k + 1].chainage, ReadTurningRadius(a.radius).turnSign});
  }
  return curves;
}

/// The turn of the curve that overlaps [from, to] most; 0 when none does.
int TurnOver(const std::vector<Curve>& curves, double from, double to) {
  int turn = 0;
  double best = -1;
  for (const Curve& c : curves) {
    const double overlap = std::min(to, c.to) - std::max(from, c.from);
    // An overlap of 0 still counts, so a range of a single station finds its curve. For 200 to 300
    // over curves 100 to 220 and 220 to 400 the overlaps are 20 and 80, and the second wins; a tie
    // keeps the earlier curve.
    if (overlap >= 0 && overlap > best) {
      best = overlap;
      turn = c.turn;
    }
  }
  return turn;
}

// Blank and unreadable texts both come back as nullopt, and the caller then treats the station as
// not given.
std::optional<double> Station(const std::string& text, double metres) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  double v = 0;
  if (!ParseDouble(text, v) || !std::isfinite(v * metres)) return std::nullopt;
  return v * metres;
}

std::string Which(std::size_t index) {
  return "第" + FormatInt(static_cast<long long>(index + 1)) + "个超高(Superelevation)";
}

}  // namespace

SuperelevationImport ImportLandXmlSuperelevation(const LandXmlDocument& document,
                                                 const LandXmlAlignment& alignment,
                                                 const std::vector<std::string>& records,
                                                 const NormalSection& normal) {
  SuperelevationImport result;
  if (alignment.superelevations.empty()) return result;
  const double c = std::fabs(normal.crown);
  // The comparisons are negated so that NaN fails them too.
  if (!(c <= MAX_CROSS_FALL) || !(normal.leftWidth >= 0) || !(normal.rightWidth >= 0) ||
      !std::isfinite(normal.leftWidth) || !std::isfinite(normal.rightWidth)) {
    result.error = "路拱横坡或幅宽无效!";
    return result;
  }
  const double metres = LandXmlMetresPerUnit(document);
  const std::vector<Curve> curves = Curves(records);

  std::vector<CrossSectionStation> lines;
  for (std::size_t i = 0; i < alignment.superelevations.size(); ++i) {
    const LandXmlSuperelevation& se = alignment.superelevations[i];
    double e = 0;
    if (!ParseDouble(se.fullSuperelev, e) || !std::isfinite(e)) {
      result.warnings.push_back(Which(i) + "缺少全超高值(FullSuperelev)，已忽略。");
      continue;
    }
    // The sign is dropped because the direction comes from the curve, not from the file.
    e = std::fabs(e);
    if (!(e <= MAX_CROSS_FALL)) {
      result.warnings.push_back(Which(i) + "的全超高超出±20%，已忽略。");
      continue;
    }
    const std::optional<double> beginRunout = Station(se.beginRunout, metres);
    const std::optional<double> beginRunoff = Station(se.beginRunoff, metres);
    const std::optional<double> fullSuper = Station(se.fullSuper, metres);
    const std::optional<double> runoff = Station(se.runoff, metres);
    const std::optional<double> startOfRunout = Station(se.startOfRunout, metres);
    const std::optional<double> endOfRunout = Station(se.endOfRunout, metres);
    const std::optional<double> staStart = Station(se.staStart, metres);
    const std::optional<double> staEnd = Station(se.staEnd, metres);
    if (!fullSuper && !runoff) {
      result.warnings.push_back(Which(i) + "缺少全超高桩号(FullSuperSta、RunoffSta)，已忽略。");
      continue;
    }
    // With only one of the two stations present, the full superelevation shrinks to a single
    // point.
    const double fullFrom = fullSuper ? *fullSuper : *runoff;
    const double fullTo = runoff ? *runoff : *fullSuper;
    int turn = TurnOver(curves, fullFrom, fullTo);
    // Falls back to the element's whole extent when no curve touches the fully superelevated
    // stretch.
    if (turn == 0 && staStart && staEnd) turn = TurnOver(curves, *staStart, *staEnd);
    if (turn == 0) {
      result.warnings.push_back(Which(i) + "处没有曲线，无法确定超高方向，已忽略。");
      continue;
    }

    // (outside, inside) slopes at each critical station, in chainage order.
    struct Point {
      std::optional<double> at;
      double outside, inside;
    };
    // The inside is never flatter than the normal crown: with c = 2, e = 6 gives -6, while e = 1.5
    // stays at -2.
    const double inside = e > c ? -e : -c;
    std::vector<Point> points{{beginRunout, -c, -c}, {beginRunoff, 0, -c}};
    // The outside climbs evenly from 0 to e and so passes +c at the fraction c / e. From 100 to
    // 160 with c = 2 and e = 6 that is 120, where the section is a plane of slope 2; the inside
    // holds -c until there and steepens only afterwards.
    if (e > c && beginRunoff && fullSuper)
      points.push_back({*beginRunoff + (*fullSuper - *beginRunoff) * (c / e), c, -c});
    points.push_back({fullSuper, e, inside});
    points.push_back({runoff, e, inside});
    // The mirror image on the way out: from 300 to 360 with the same slopes the plane is reached
    // again at 300 + 60 * 2/3 = 340.
    if (e > c && runoff && startOfRunout)
      points.push_back({*runoff + (*startOfRunout - *runoff) * (1 - c / e), c, -c});
    points.push_back({startOfRunout, 0, -c});
    points.push_back({endOfRunout, -c, -c});

    std::vector<CrossSectionStation> own;
    bool ordered = true;
    for (const Point& p : points) {
      if (!p.at) continue;
      // Compares with the last point kept, so absent stations do not disturb the test.
      if (!own.empty() && *p.at < own.back().chainage) ordered = false;
      if (!own.empty() && *p.at == own.back().chainage) continue;  // e.g. no runoff length
      CrossSectionStation s;
      s.chainage = *p.at;
      s.leftWidth = normal.leftWidth;
      s.rightWidth = normal.rightWidth;
      // A curve turning right rises on the left.
      s.leftSlope = turn > 0 ? p.outside : p.inside;
      s.rightSlope = turn > 0 ? p.inside : p.outside;
      own.push_back(std::move(s));
    }
    // The run is still in `own`, so dropping the element leaves none of its lines behind.
    if (!ordered) {
      result.warnings.push_back(Which(i) + "的桩号未按顺序排列，已忽略。");
      continue;
    }
    lines.insert(lines.end(), own.begin(), own.end());
  }

  // Has to be stable: lines at equal chainage stay in file order, which lets the pass below keep
  // the first one.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const CrossSectionStation& a, const CrossSectionStation& b) {
                     return a.chainage < b.chainage;
                   });
  std::vector<CrossSectionStation> kept;
  for (CrossSectionStation& s : lines) {
    if (!kept.empty() && !(s.chainage > kept.back().chainage)) {
      const CrossSectionStation& k = kept.back();
      // Repeats with equal slopes merge silently, as when one element ends on the normal crown
      // where the next begins.
      if (k.leftSlope != s.leftSlope || k.rightSlope != s.rightSlope)
        result.warnings.push_back("超高桩号" + FormatFixed(s.chainage, 3) +
                                  "重复或重叠，保留先出现的横坡。");
      continue;
    }
    kept.push_back(std::move(s));
  }
  result.table = CrossSection(std::move(kept));
  return result;
}

}  // namespace kelvane
