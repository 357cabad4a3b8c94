#pragma once
// What the drawings of the road show, as the main window keeps it current: the control records,
// the stakes of the result list, and the marks that the checks and the reverse computation add.
// Without Qt: the plan view draws it, and any other view of the road may.

#include <string>
#include <string_view>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "road/CrossSection.hpp"
#include "road/StationEquations.hpp"

namespace kelvane {

/// One stake of the result list.
struct PlanStake {
  double chainage;
  double x;          ///< northing, metres
  double y;          ///< easting, metres
  int station = -1;  ///< index into PlanData::stations of a setting-out stake, else -1
};

/// A finding of the alignment check, marked at its control row's point.
struct PlanFinding {
  int row;           ///< control list row (1 to n)
  std::string kind;  ///< the finding's text, GBK
};

/// A point of the reverse computation and its foot point on the centre line.
struct PlanReversePoint {
  std::string name;  ///< GBK
  double x = 0.0, y = 0.0;
  bool hasFoot = false;  ///< false beyond the ends of the alignment
  double footX = 0.0, footY = 0.0;
};

/// The station and orientation points of the setting-out results.
struct PlanStation {
  std::string stationName, orientationName;  ///< GBK
  PlanePoint station{0.0, 0.0};
  PlanePoint orientation{0.0, 0.0};
};

/// A point of the JD table the control data was made from: the start, a JD or the end.
struct PlanIntersection {
  std::string name;  ///< GBK
  PlanePoint point{0.0, 0.0};
};

struct PlanData {
  std::string fileName;               ///< the control data file's name, GBK
  std::vector<std::string> records;   ///< control rows 1 to n; `records[0]` is row 1
  int resultMode = 0;                 ///< ResultMode of the result list
  std::vector<PlanStake> stakes;      ///< result rows 1 to m, in list order
  std::vector<PlanStation> stations;  ///< of the setting-out rows, in the order of the rows
  std::vector<PlanFinding> findings;
  std::vector<PlanReversePoint> reversePoints;
  /// Labels of the stakes whose rows give stations (GBK), one per stake; empty otherwise.
  std::vector<std::string> stakeLabels;
  /// Chainages shown as stations, through `equations` when it holds any.
  bool stationNotation = false;
  StationEquations equations;
  /// When the control records came from a JD table: its points in order, which the tangent
  /// lines join; empty otherwise.
  std::vector<PlanIntersection> intersections;
  /// The cross-section loaded with the control data, whose widths place the road edges;
  /// empty without one.
  CrossSection crossSection;
};

/// The stake of one result line. A coordinate line gives its chainage, X and Y columns; a
/// setting-out line is turned back into a point from `station` by its horizontal angle
/// (from the orientation) and distance. False for a line without a leading chainage. A line
/// labelled with its station (see StakeEngine's chainage labels) has its columns after the
/// label; its chainage is then the label's station.
bool ReadPlanStake(std::string_view line, int resultMode, const PlanStation& station,
                   PlanStake& stake);

/// A chainage of the road as `data` shows chainages: "%.3lf" metres, or its station (GBK).
std::string PlanChainageText(const PlanData& data, double chainage);

/// The label of stake `i`: its row's station label when the rows give them, else its chainage.
std::string PlanStakeLabel(const PlanData& data, std::size_t i);

}  // namespace kelvane
