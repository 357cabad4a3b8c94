#pragma once
// The stakes of one command: the range run or single stakes over the control records. Each
// element's two records are read once, when the first stake on it is placed; each line is
// written into one reused buffer and handed to the listener. Knows no window or toolkit.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/PlanePoint.hpp"
#include "geometry/Segment.hpp"
#include "stakes/ChainageLabels.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"

namespace kelvane {

class CrossSection;
class Profile;

/// Most stakes one range run may produce; beyond it the result list would exhaust memory.
inline constexpr double MAX_RUN_STAKES = 10000000.0;

/// Station and orientation of the setting-out lines; empty names and (0, 0) otherwise.
struct StationSetup {
  std::string stationName;      ///< GBK, at most 10 bytes
  std::string orientationName;  ///< GBK, at most 10 bytes
  PlanePoint station{0.0, 0.0};
  PlanePoint orientation{0.0, 0.0};
};

/// What every stake of a command shares.
struct StakeOptions {
  double offset = 0.0;      ///< metres, negative to the left
  double deflection = 0.0;  ///< radians, clockwise from the forward direction
  int mode = Coordinates;   ///< ResultMode: SettingOut gives setting-out lines
  StationSetup station;     ///< read in setting-out mode only
  /// The chainage column's text; "%.3lf" metres when null. Must outlive the command.
  const ChainageLabels* chainageLabels = nullptr;
  /// Range run only: also stakes the change points inside the range and the end chainage.
  bool mainPoints = false;
  /// With a profile every line ends in the design elevation column (ElevationColumn.hpp).
  const Profile* profile = nullptr;
  /// With a profile and a cross-section a stake with an offset gets its own elevation, carried
  /// from the centre line's by the cross-fall of its side (EdgeStakes.hpp).
  const CrossSection* crossSection = nullptr;
  /// With a cross-section each chainage gives the left edge (说明 左边桩), the centre and the
  /// right edge (右边桩) at the widths there; `offset` then applies to no stake.
  bool edges = false;
};

/// Relative to the range (end - start): how far the running sum of a range run may drift
/// from a whole multiple of the interval, and how near a change point must lie to an
/// interval stake to be staked with it once.
inline constexpr double RUN_DRIFT_TOLERANCE = 1e-9;

/// Description of the stake at the end of the alignment among the main points.
extern const char* const END_POINT_DESCRIPTION;

/// Why a command is refused before any stake is placed.
enum class StakeRefusal {
  None,
  TooFewRecords,  ///< fewer than two control records
  OutOfRange,     ///< a chainage outside the control chainages
  InvalidRange,   ///< start above end, or an interval that does not advance the chainage
  TooManyStakes,  ///< more than MAX_RUN_STAKES stakes (also when the count is not a number)
};

/// The program's message of a refusal (GBK); empty for None.
const char* RefusalMessage(StakeRefusal refusal);

/// The two messages a command may show while it places stakes.
enum class StakeMessage {
  AzimuthError,  ///< "计算方位角时出错!": told at most once per engine; the lines go on
  Uncomputable,  ///< "第N行开始的线元无法计算，请检查控制数据!": the command stops
};

/// Hears what a command produces, in order.
class StakeListener {
 public:
  virtual ~StakeListener() = default;
  /// The stake's position, just before its line; for listeners that draw or write points.
  virtual void position(double chainage, const StakePosition& at) {
    (void)chainage;
    (void)at;
  }
  /// One result line without a line end; the bytes are valid during the call only.
  virtual void line(std::string_view text) = 0;
  /// The range run's progress bar moves up to `position` (at most 100).
  virtual void progress(int position) { (void)position; }
  /// A message of the command (GBK).
  virtual void message(StakeMessage kind, std::string_view text) = 0;
};

class StakeEngine {
 public:
  /// `records` are the texts of control rows 1 to n (`records[0]` is row 1); they must stay
  /// unchanged while the engine is used. The chainage table is built here.
  explicit StakeEngine(std::vector<std::string_view> records);

  int recordCount() const { return static_cast<int>(records_.size()); }
  /// The records sorted by chainage (see BuildChainageTable).
  const ChainageTable& table() const { return table_; }

  /// The checks of a range run, in their order: fewer than two records, start below the
  /// smallest or end above the largest chainage, start above end or an interval that is not
  /// positive or does not advance the chainage at either end, too many stakes. Every test is
  /// written so that a NaN fails it.
  StakeRefusal checkRange(double start, double end, double interval) const;
  /// The number of interval stakes of a checked range run: floor((end - start) / interval)
  /// + 1, or one more when the last is placed at the end (EndStakeIndex).
  static double StakeCount(double start, double end, double interval);
  /// The index (0 for the start) of the interval stake placed at `end` itself: when end -
  /// start is a whole multiple n of the interval up to RUN_DRIFT_TOLERANCE of the range, n;
  /// otherwise -1.
  static long long EndStakeIndex(double start, double end, double interval);

  /// The checks of a single stake: fewer than two records, a chainage outside the control
  /// chainages (NaN included).
  StakeRefusal checkStake(double chainage) const;

  /// The range run of a checked range: stakes at start, start + interval, ... (a running sum)
  /// while not above `end`; when the range is a whole multiple of the interval
  /// (EndStakeIndex) the last stake is placed at `end` itself. With `options.mainPoints` the
  /// change points inside the range and `end` are staked too, in chainage order, once where
  /// one lies at an interval stake (within RUN_DRIFT_TOLERANCE of the range: the stake is then
  /// placed at the change point); the end of the alignment is described as 终点.
  /// `shownProgress` is the bar's position before the run; the bar is moved to
  /// (k * 100 / steps) truncated after the k-th interval stake when that is higher. Returns
  /// false when it stopped at a stake that could not be computed (after its message).
  bool run(double start, double end, double interval, const StakeOptions& options,
           StakeListener& listener, int shownProgress);

  /// One line for each chainage, in the order given (each checked by checkStake); no
  /// progress. Returns false when it stopped at a stake that could not be computed.
  bool stakes(std::span<const double> chainages, const StakeOptions& options,
              StakeListener& listener);

  /// The position of a checked stake, as its line would show it; false (and no message)
  /// when X, Y or the azimuth is not finite, or a record of its element has numbers that
  /// cannot be read (`at` is then left as it was). `alarm` hears of azimuths between identical
  /// points. `firstRow` (when given) receives the control row that begins the element.
  bool position(double chainage, double offset, double deflection, StakePosition& at,
                AzimuthAlarm* alarm = nullptr, int* firstRow = nullptr);

 private:
  /// The numbers of one element's two records, as ComputeStakeLine reads them.
  struct Element {
    int first = -1;  ///< control row of the first record; -1 before any is read
    int second = -1;
    int kind = Straight;
    int turnSign = 1;
    double k1 = 0.0, r1 = 0.0, k2 = 0.0, r2 = 0.0;
    PlanePoint p1, p2;
    std::string_view description;
    bool readable = true;  ///< both records' numbers pass RecordNumbersReadable
  };

  /// Tells the listener of an azimuth between identical points, once per engine.
  class Alarm : public AzimuthAlarm {
   public:
    void identicalPoints() override;
    StakeListener* listener = nullptr;
    bool told = false;
  };

  void enter(BracketRows rows);
  /// Places the stake (or the edge stakes and the centre) on the current element and hands
  /// the lines on, with `description` in place of the element's (of the centre stake) when
  /// given; false when it cannot.
  bool place(double chainage, const StakeOptions& options, StakeListener& listener,
             const std::string_view* description = nullptr);
  /// One stake at `offset` with `description` in its 说明; with `elevation` (of the edge
  /// stakes) the elevation column holds it instead of one computed here.
  bool placeAt(double chainage, double offset, std::string_view description,
               const StakeOptions& options, StakeListener& listener,
               const double* elevation = nullptr);
  void prepareBuffer(const StakeOptions& options);

  std::vector<std::string_view> records_;
  ChainageTable table_;
  Element element_;
  Alarm alarm_;
  std::vector<char> buffer_;  ///< one line at a time
  std::size_t profileHint_ = 0;  ///< the profile's grade line of the last stake
  std::size_t sectionHint_ = 0;  ///< the cross-section's station of the last stake
};

}  // namespace kelvane
