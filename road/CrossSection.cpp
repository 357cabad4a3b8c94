/*
 * Turns the text of a cross-section table into stations with strictly rising chainages,
 * interpolates widths and slopes between them, and writes a table back as text. Parsing stops at
 * the first line it refuses and returns a message with an empty table. The interpolation relies on
 * the order enforced there, because it bisects the stations and divides by the gap between
 * neighbours. Elevations then come from the interpolated slope on the side where the offset lies.
 */
#include "road/CrossSection.hpp"

#include <algorithm>
#include <cmath>

#include "road/Station.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

double Blend(double from, double to, double k, CrossFallTransition transition) {
  const double w = transition == CrossFallTransition::Cubic ? 3 * k * k - 2 * k * k * k : k;
  return from + (to - from) * w;
}

bool ParseTransition(std::string_view text, CrossFallTransition& transition) {
  if (text.empty() || text == "L" || text == "l") {
    transition = CrossFallTransition::Linear;
    return true;
  }
  if (text == "C" || text == "c") {
    transition = CrossFallTransition::Cubic;
    return true;
  }
  return false;
}

// Checks form only; signs, limits and order are left to ParseCrossSectionFile. On false the
// station may already be partly filled and must be dropped.
bool ParseStationLine(std::string_view line, CrossSectionStation& station) {
  const std::vector<std::string_view> f = SplitFields(line);
  if (f.size() != 5 && f.size() != 6) return false;
  StationValue chainage;
  if (!ParseStation(f[0], chainage)) return false;
  station.chainage = chainage.metres;
  station.chainageText = std::string(f[0]);
  return ParseFiniteDouble(f[1], station.leftWidth) &&
         ParseFiniteDouble(f[2], station.rightWidth) &&
         ParseFiniteDouble(f[3], station.leftSlope) &&
         ParseFiniteDouble(f[4], station.rightSlope) &&
         ParseTransition(f.size() == 6 ? f[5] : std::string_view(), station.transition);
}

std::string LineError(int number, const char* what) {
  return "横断面文件第" + FormatInt(number) + "行" + what;
}

}  // namespace

CrossSectionValues CrossSection::at(double chainage) const {
  std::size_t hint = 0;
  return at(chainage, &hint);
}

CrossSectionValues CrossSection::at(double chainage, std::size_t* hint) const {
  const auto value = [](const CrossSectionStation& s) {
    return CrossSectionValues{s.leftWidth, s.rightWidth, s.leftSlope, s.rightSlope};
  };
  // The negated comparisons send a NaN chainage to the first station. A table with one station
  // always returns from one of these two lines, so the code below has at least two stations and a
  // chainage strictly between the outer ones.
  if (!(chainage > stations_.front().chainage)) return value(stations_.front());
  if (!(chainage < stations_.back().chainage)) return value(stations_.back());
  // The first station beyond the chainage; the one before it is at or before it.
  std::size_t i = *hint;
  // The hint is tested before use, so a stale or zero value costs a search but cannot give a wrong
  // interval.
  if (!(i > 0 && i < stations_.size() && stations_[i - 1].chainage <= chainage &&
        chainage < stations_[i].chainage)) {
    if (i + 1 < stations_.size() && i > 0 && stations_[i].chainage <= chainage &&
        chainage < stations_[i + 1].chainage) {
      ++i;  // the next interval, as a rising run reaches it
    } else {
      // A chainage equal to a station belongs to the interval after it: with stations 0, 100 and
      // 200, chainage 100 gives i = 2 and k = 0, which yields the values at 100.
      i = static_cast<std::size_t>(
          std::upper_bound(stations_.begin(), stations_.end(), chainage,
                           [](double c, const CrossSectionStation& s) { return c < s.chainage; }) -
          stations_.begin());
    }
    *hint = i;
  }
  const CrossSectionStation& b = stations_[i];
  const CrossSectionStation& a = stations_[i - 1];
  const double k = (chainage - a.chainage) / (b.chainage - a.chainage);
  return {Blend(a.leftWidth, b.leftWidth, k, b.transition),
          Blend(a.rightWidth, b.rightWidth, k, b.transition),
          Blend(a.leftSlope, b.leftSlope, k, b.transition),
          Blend(a.rightSlope, b.rightSlope, k, b.transition)};
}

double ElevationAtOffset(const CrossSectionValues& values, double offset,
                         double centreElevation) {
  // Offset 0 takes the right slope, which then adds nothing. Offset -5 with a left slope of -2
  // lowers the centre by 0.1.
  const double slope = offset < 0 ? values.leftSlope : values.rightSlope;
  return centreElevation + std::fabs(offset) * slope / 100;
}

double CrossSection::elevationAt(double chainage, double offset, double centreElevation) const {
  return ElevationAtOffset(at(chainage), offset, centreElevation);
}

CrossSectionParse ParseCrossSectionFile(std::string_view bytes) {
  const std::string text = DecodeTextFile(bytes);
  const std::vector<TextLine> lines = DataLines(text);
  CrossSectionParse result;
  std::vector<CrossSectionStation> stations;
  int previousLine = 0;  ///< the line of the last station read
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CrossSectionStation station;
    if (!ParseStationLine(lines[i].text, station)) {
      StationValue first;
      const std::vector<std::string_view> f = SplitFields(lines[i].text);
      // Only the first data line can pass as a header. If its first field does read as a chainage,
      // the line counts as a broken station and is refused.
      if (i == 0 && (f.empty() || !ParseStation(f[0], first))) continue;  // the header
      result.error = LineError(lines[i].number, "无法识别!");
      return result;
    }
    if (station.leftWidth < 0 || station.rightWidth < 0) {
      result.error = LineError(lines[i].number, "的幅宽为负!");
      return result;
    }
    if (!(std::fabs(station.leftSlope) <= MAX_CROSS_FALL) ||
        !(std::fabs(station.rightSlope) <= MAX_CROSS_FALL)) {
      result.error = LineError(lines[i].number, "的横坡超出±20%!");
      return result;
    }
    // Equal chainages are refused too, since they would make the divisor in at() zero.
    if (!stations.empty() && !(station.chainage > stations.back().chainage)) {
      result.error = LineError(lines[i].number, "的桩号未大于第") + FormatInt(previousLine) +
                     "行的桩号!";
      return result;
    }
    previousLine = lines[i].number;
    stations.push_back(std::move(station));
  }
  if (stations.empty()) {
    result.error = "横断面文件中没有断面!";
    return result;
  }
  result.table = CrossSection(std::move(stations));
  return result;
}

std::string FormatCrossSectionFile(const CrossSection& table) {
  std::string text = "桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变\r\n";
  for (const CrossSectionStation& s : table.stations()) {
    // Stations without source text, such as ones built in code, get their chainage from the number
    // instead.
    text += s.chainageText.empty() ? FormatFixed(s.chainage, 6) : s.chainageText;
    for (double v : {s.leftWidth, s.rightWidth, s.leftSlope, s.rightSlope}) {
      text += ',';
      text += FormatFixed(v, 6);
    }
    text += ',';
    text += s.transition == CrossFallTransition::Cubic ? "C" : "L";
    text += "\r\n";
  }
  return text;
}

}  // namespace kelvane
