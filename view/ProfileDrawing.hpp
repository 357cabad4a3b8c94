#pragma once
// What the profile view draws, without a toolkit: the grade lines between the PVIs, the
// design line with its vertical curves, a label per PVI and the stakes at their design
// elevations, in (chainage, elevation) metres.

#include <string>
#include <vector>

#include "road/Profile.hpp"

namespace kelvane {

/// What the main window hands the profile view.
struct ProfileViewData {
  std::string fileName;                ///< the control data file's name, GBK
  std::vector<Pvi> pvis;               ///< of the checked profile; empty without one
  std::string status;                  ///< the main window's profile line, GBK
  std::vector<double> stakeChainages;  ///< of the result rows, in list order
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
  double minChainage = 0, maxChainage = 0, minElevation = 0, maxElevation = 0;
  bool empty() const { return gradeLine.empty(); }
};

/// Segments of each vertical curve in the drawing.
inline constexpr int CURVE_SEGMENTS = 64;

/// The drawing of `data`: nothing when it has fewer than two PVIs or they do not make a
/// profile. Stakes outside the profile are left out.
ProfileDrawing MakeProfileDrawing(const ProfileViewData& data);

}  // namespace kelvane
