#pragma once
// What the profile view draws, without a toolkit: the grade lines between the PVIs, the
// design line with its vertical curves, a label per PVI and the stakes at their design
// elevations, in (chainage, elevation) metres.

#include <string>
#include <vector>

#include "road/CrossSection.hpp"
#include "road/Profile.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {

/// What the main window hands the profile view.
struct ProfileViewData {
  std::string fileName;                ///< the control data file's name, GBK
  std::vector<Pvi> pvis;               ///< of the checked profile; empty without one
  std::string status;                  ///< the main window's profile line, GBK
  std::vector<double> stakeChainages;  ///< of the result rows, in list order
  CrossSection crossSection;           ///< loaded with the control data; empty without one
  /// The road's station equations: the chainages above are lengths along the road, which the
  /// view labels with their stations; empty without any (a station is then its length).
  StationEquations equations;
};

struct ProfilePointXZ {
  double chainage = 0;   ///< metres
  double elevation = 0;  ///< metres
};

/// One PVI's mark and label lines (GBK): station, elevation, R (or the lengths) and grades.
struct ProfilePviLabel {
  ProfilePointXZ at;  ///< the PVI on the grade line
  bool curved = false;
  ProfilePointXZ onCurve;  ///< the design elevation below or above it
  std::vector<std::string> lines;
};

struct ProfileDrawing {
  std::vector<ProfilePointXZ> gradeLine;            ///< the PVIs in order
  std::vector<ProfilePointXZ> designLine;           ///< grades and curves, sampled
  std::vector<std::vector<ProfilePointXZ>> curves;  ///< each vertical curve, sampled
  std::vector<ProfilePviLabel> pvis;
  std::vector<ProfilePointXZ> stakes;  ///< those inside the profile
  /// The design elevations of the left and right edges (at −left width and +right width by
  /// their cross-falls); empty without a cross-section.
  std::vector<ProfilePointXZ> leftEdge, rightEdge;
  double minChainage = 0, maxChainage = 0, minElevation = 0, maxElevation = 0;
  /// The elevations of the centre line and the edges together.
  double minEdgeElevation = 0, maxEdgeElevation = 0;
  bool empty() const { return gradeLine.empty(); }
};

/// Segments of each vertical curve in the drawing.
inline constexpr int CURVE_SEGMENTS = 64;
/// Segments of the edge lines over each cubic change of the cross-section.
inline constexpr int CUBIC_SEGMENTS = 32;

/// The axis ticks from `low` to `high` (both included) at `step` > 0: the multiples k·step,
/// each computed as such (no running sum), zero as +0 so that no tick reads "-0".
std::vector<double> AxisTicks(double low, double high, double step);

/// A tick of the chainage axis: where it stands (length along the road) and its text (GBK).
struct ProfileAxisTick {
  double chainage = 0;
  std::string label;
};

/// The chainage axis ticks from length `low` to `high` at round stations, multiples of `step`
/// written with `decimals`. Without equations the ticks of AxisTicks in station notation; with
/// some, the round stations of each stretch between equations (a repeated one with its "#N"),
/// those of a stretch within half a step before the next equation left to the next stretch.
std::vector<ProfileAxisTick> ChainageAxisTicks(double low, double high, double step,
                                               int decimals, const StationEquations& equations);

/// The station text of a length along the road as the view writes it: through the equations
/// (with "#N" where the station repeats), otherwise in station notation.
std::string ProfileStationText(const StationEquations& equations, double chainage, int decimals);

/// The drawing of `data`: nothing when it has fewer than two PVIs or they do not make a
/// profile. Stakes outside the profile are left out. The edge lines are sampled at the design
/// line's points, the cross-section's stations and along its cubic changes.
ProfileDrawing MakeProfileDrawing(const ProfileViewData& data);

}  // namespace kelvane
