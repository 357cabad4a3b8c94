#pragma once
// The cross-section table (NAME.kvc): the carriageway's half widths and cross-falls at
// stations along the road, with linear or cubic transitions between them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class CrossFallTransition { Linear, Cubic };

struct CrossSectionStation {
  double chainage = 0;    ///< metres along the road
  double leftWidth = 0;   ///< metres from the centre line to the left edge
  double rightWidth = 0;  ///< metres from the centre line to the right edge
  double leftSlope = 0;   ///< percent, negative falling away from the centre line
  double rightSlope = 0;  ///< percent
  /// How the values change from the previous station to this one.
  CrossFallTransition transition = CrossFallTransition::Linear;
  std::string chainageText;  ///< the chainage as read (station notation kept), GBK
};

/// The cross-section at one chainage.
struct CrossSectionValues {
  double leftWidth = 0;
  double rightWidth = 0;
  double leftSlope = 0;
  double rightSlope = 0;
};

/// The elevation of the point at lateral offset `offset` (negative left) on the cross-section
/// `values`: centre + |offset| × slope of that side / 100.
double ElevationAtOffset(const CrossSectionValues& values, double offset,
                         double centreElevation);

class CrossSection {
 public:
  CrossSection() = default;
  explicit CrossSection(std::vector<CrossSectionStation> stations)
      : stations_(std::move(stations)) {}

  const std::vector<CrossSectionStation>& stations() const { return stations_; }
  bool empty() const { return stations_.empty(); }

  /// The interpolated values at `chainage`; before the first and after the last station the
  /// nearest station holds. Requires a non-empty table.
  CrossSectionValues at(double chainage) const;
  /// at() for chainages that mostly rise: `hint` keeps the station found last (start at 0).
  CrossSectionValues at(double chainage, std::size_t* hint) const;

  /// ElevationAtOffset with the values at `chainage`.
  double elevationAt(double chainage, double offset, double centreElevation) const;

 private:
  std::vector<CrossSectionStation> stations_;
};

/// Steepest cross-fall accepted, percent.
inline constexpr double MAX_CROSS_FALL = 20.0;

struct CrossSectionParse {
  CrossSection table;
  std::string error;  ///< GBK message naming the line; empty when the file was read
};

/// Reads the bytes of a cross-section file: UTF-8 or GBK, blank and "#" lines skipped, one
/// header line (a first line whose chainage is no chainage) skipped. Each line is "chainage,
/// left width, right width, left slope, right slope[, transition]" with the transition empty,
/// "L" or "C". A line that does not parse, chainages that do not increase, a negative width
/// or a slope beyond ±20 % refuse the file.
CrossSectionParse ParseCrossSectionFile(std::string_view bytes);

/// The file text: header "桩号,左幅宽,右幅宽,左横坡%,右横坡%,渐变", one station a line
/// (the chainage as read, the numbers with "%.6lf"), GBK with CR LF.
std::string FormatCrossSectionFile(const CrossSection& table);

}  // namespace kelvane
