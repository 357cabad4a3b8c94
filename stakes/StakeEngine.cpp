#include "stakes/StakeEngine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "control/ControlRecord.hpp"
#include "geometry/AngleText.hpp"
#include "geometry/Constants.hpp"
#include "road/CrossSection.hpp"
#include "stakes/EdgeStakes.hpp"
#include "stakes/ElevationColumn.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

constexpr double FULL_CIRCLE_DEGREES = 360.0;  ///< taken once off a large azimuth
constexpr int RADIANS_DECIMALS = 6;            ///< "%lf": the radians handed to angle text
constexpr int LENGTH_DECIMALS = 3;             ///< "%.3lf": chainages, coordinates, distances
constexpr int AZIMUTH_DECIMALS = 4;            ///< "%.4lf": the coordinate-mode azimuth
constexpr int PROGRESS_FULL = 100;             ///< full scale of the progress bar
constexpr std::size_t NUMBER_TEXT_MAX = FIXED_TEXT_MAX;
/// Integers below this are exact doubles.
constexpr unsigned long long EXACT_INTEGERS = 1ULL << 53;

// The "%lf" scan of a text this engine wrote. from_chars reads the same correctly rounded
// double as the C library; the scan of the whole rule takes over where it reads less.
double ReadBack(const char* begin, const char* end) {
  double value = 0.0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc{} && result.ptr == end) return value;
  return ScanDouble(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

// The value of the decimal text "[-]n / 10^decimals": when n and 10^decimals are exact
// doubles, their quotient is the correctly rounded value that a scan of the text gives.
bool ExactDecimal(bool negative, unsigned long long n, unsigned long long scale, double& value) {
  if (n >= EXACT_INTEGERS) return false;
  const double v = static_cast<double>(n) / static_cast<double>(scale);
  value = negative ? -v : v;
  return true;
}

// The number that "%lf" of `radians` writes reads back as.
double RadiansTextValue(double radians) {
  constexpr unsigned long long SCALE = 1000000;
  FixedDigits d;
  double value = 0.0;
  if (RoundFixed(radians, RADIANS_DECIMALS, d) && d.whole < EXACT_INTEGERS / SCALE &&
      ExactDecimal(d.negative, d.whole * SCALE + d.fraction, SCALE, value))
    return value;
  char text[NUMBER_TEXT_MAX];
  return ReadBack(text, WriteFixed(text, radians, RADIANS_DECIMALS));
}

// The number the angle text with these parts reads back as.
double AngleTextValue(const AngleTextParts& a) {
  constexpr unsigned long long SCALE = 100000;
  double value = 0.0;
  // The usual text "D.MMTTT", whose digits are those of one integer over 10^5.
  if (a.degrees >= 0 && a.minutes >= 0 && a.minutes <= 99 && a.tenths >= 0 && a.tenths <= 999 &&
      ExactDecimal(a.negative,
                   static_cast<unsigned long long>(a.degrees) * SCALE +
                       static_cast<unsigned long long>(a.minutes) * 1000 +
                       static_cast<unsigned long long>(a.tenths),
                   SCALE, value))
    return value;
  char text[ANGLE_TEXT_MAX];
  return ReadBack(text, WriteAngleText(text, a));
}

// Spaces after the column's text, which began at `begin`, up to `width` bytes.
char* PadTo(char* begin, char* end, std::size_t width) {
  const std::size_t used = static_cast<std::size_t>(end - begin);
  if (used < width) {
    std::memset(end, ' ', width - used);
    end += width - used;
  }
  return end;
}

char* WriteText(char* out, std::string_view text, std::size_t width) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return PadTo(out, out + text.size(), width);
}

// Angle text of the radians that `radians` writes as with "%lf".
char* WriteAngleOfRadians(char* out, double radians) {
  return WriteAngleText(out, RadiansTextValue(radians));
}

// The azimuth column's steps of AzimuthColumnText, without their texts where the values
// are known exactly.
char* WriteAzimuthColumn(char* out, double azimuth) {
  double v = AngleTextValue(AngleTextPartsOf(RadiansTextValue(azimuth)));
  const double magnitude = std::fabs(v);
  if (magnitude >= FULL_CIRCLE_DEGREES) v = (magnitude - FULL_CIRCLE_DEGREES) * v / magnitude;
  return CarrySixtySeconds(out, WriteFixed(out, v, AZIMUTH_DECIMALS));
}

// The chainage column; a label that fills it is followed by a blank, so that the columns after
// it can still be told apart.
char* WriteChainage(char* out, double chainage, const StakeOptions& options) {
  if (!options.chainageLabels) return WriteFixed(out, chainage, LENGTH_DECIMALS);
  char* end = options.chainageLabels->write(out, chainage);
  if (static_cast<std::size_t>(end - out) >= STAKE_CHAINAGE_WIDTH) *end++ = ' ';
  return end;
}

bool Finite(const StakePosition& at) {
  return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.azimuth);
}

std::string UncomputableMessage(int firstRow) {
  return "第" + FormatInt(firstRow) + "行开始的线元无法计算，请检查控制数据!";
}

std::string StationOutOfReachMessage(const StationSetup& s) {
  return "设站点(" + FormatShort(s.station.x) + ", " + FormatShort(s.station.y) + ")或定向点(" +
         FormatShort(s.orientation.x) + ", " + FormatShort(s.orientation.y) +
         ")的坐标超出计算范围，无法计算放样数据!";
}

}  // namespace

const char* const END_POINT_DESCRIPTION = "终点";

const char* RefusalMessage(StakeRefusal refusal) {
  switch (refusal) {
    case StakeRefusal::None: return "";
    case StakeRefusal::TooFewRecords: return "请检查是否打开控制文件!";
    case StakeRefusal::OutOfRange: return "输入的桩号超出了范围!";
    case StakeRefusal::InvalidRange: return "输入的起止桩号无效!";
    case StakeRefusal::TooManyStakes: return "桩数过多，请增大桩间距!";
  }
  return "";
}

void StakeEngine::Alarm::identicalPoints() {
  if (told || !listener) return;
  told = true;
  listener->message(StakeMessage::AzimuthError, "计算方位角时出错!");
}

StakeEngine::StakeEngine(std::vector<std::string_view> records)
    : records_(std::move(records)), table_(BuildChainageTable(records_)) {}

StakeRefusal StakeEngine::checkRange(double start, double end, double interval) const {
  if (table_.size() < 2) return StakeRefusal::TooFewRecords;
  if (!(start >= table_.front().chainage) || !(end <= table_.back().chainage))
    return StakeRefusal::OutOfRange;
  // An interval below the chainages' resolution would never move the running chainage.
  if (!(start <= end) || !(interval > 0) || start + interval == start || end + interval == end)
    return StakeRefusal::InvalidRange;
  if (!(StakeCount(start, end, interval) <= MAX_RUN_STAKES)) return StakeRefusal::TooManyStakes;
  return StakeRefusal::None;
}

double StakeEngine::StakeCount(double start, double end, double interval) {
  const double count = std::floor((end - start) / interval) + 1;
  const long long last = EndStakeIndex(start, end, interval);
  return last >= 0 ? std::max(count, static_cast<double>(last) + 1) : count;
}

long long StakeEngine::EndStakeIndex(double start, double end, double interval) {
  const double range = end - start;
  if (!(range > 0) || !(interval > 0)) return -1;
  const double n = std::round(range / interval);
  if (!(n >= 1 && n <= MAX_RUN_STAKES)) return -1;
  if (!(std::fabs(n * interval - range) <= RUN_DRIFT_TOLERANCE * range)) return -1;
  return static_cast<long long>(n);
}

StakeRefusal StakeEngine::checkStake(double chainage) const {
  if (table_.size() < 2) return StakeRefusal::TooFewRecords;
  if (!(chainage >= table_.front().chainage) || !(chainage <= table_.back().chainage))
    return StakeRefusal::OutOfRange;
  return StakeRefusal::None;
}

void StakeEngine::enter(BracketRows rows) {
  // Read as ComputeStakeLine reads them, both records before anything is computed.
  const ControlRecord::Fields first =
      ControlRecord::split(records_[static_cast<std::size_t>(rows.first - 1)]);
  const LineTypeReading type = ReadLineType(first.lineType);
  const RadiusReading r1 = ReadTurningRadius(first.radius);
  const ControlRecord::Fields second =
      ControlRecord::split(records_[static_cast<std::size_t>(rows.second - 1)]);
  element_.first = rows.first;
  element_.second = rows.second;
  element_.kind = type.code;
  element_.description = type.description;
  element_.k1 = ScanDouble(first.chainage);
  element_.turnSign = r1.turnSign;
  element_.r1 = r1.radius;
  element_.p1 = PlanePoint(ScanDouble(first.x), ScanDouble(first.y));
  element_.k2 = ScanDouble(second.chainage);
  element_.r2 = ReadRadiusMagnitude(second.radius);
  element_.p2 = PlanePoint(ScanDouble(second.x), ScanDouble(second.y));
  element_.readable = RecordNumbersReadable(first.chainage, first.radius, first.x, first.y) &&
                      RecordNumbersReadable(second.chainage, second.radius, second.x, second.y);
}

void StakeEngine::prepareBuffer(const StakeOptions& options) {
  // Three numbers of a coordinate line or two of a setting-out line, the short columns, and
  // names of any length.
  const std::size_t size = 4 * NUMBER_TEXT_MAX + CHAINAGE_LABEL_MAX + 1 + ANGLE_TEXT_MAX +
                           2 * DESCRIPTION_WIDTH +
                           options.station.stationName.size() +
                           options.station.orientationName.size() + 2 * POINT_NAME_WIDTH +
                           NUMBER_TEXT_MAX + ELEVATION_WIDTH;
  if (buffer_.size() < size) buffer_.resize(size);
}

bool StakeEngine::place(double chainage, const StakeOptions& options, StakeListener& listener,
                        const std::string_view* description) {
  const std::string_view centre = description ? *description : std::string_view(element_.description);
  if (!(options.edges && options.crossSection))
    return placeAt(chainage, options.offset, centre, options, listener);
  // The cross-section and the centre's elevation once for the three stakes.
  const CrossSectionValues v = options.crossSection->at(chainage, &sectionHint_);
  EdgeElevations z;
  if (options.profile) z = EdgeElevationsAt(*options.profile, chainage, v, &profileHint_);
  return placeAt(chainage, -v.leftWidth, LEFT_EDGE_TEXT, options, listener, &z.left) &&
         placeAt(chainage, 0.0, centre, options, listener, &z.centre) &&
         placeAt(chainage, v.rightWidth, RIGHT_EDGE_TEXT, options, listener, &z.right);
}

bool StakeEngine::placeAt(double chainage, double offset, std::string_view description,
                          const StakeOptions& options, StakeListener& listener,
                          const double* elevation) {
  const Element& e = element_;
  if (!e.readable) {
    listener.message(StakeMessage::Uncomputable, UncomputableMessage(e.first));
    return false;
  }
  const StakePosition at = EvaluateSegment(e.kind, e.turnSign, e.k1, e.p1, e.r1, e.k2, e.p2, e.r2,
                                           chainage, offset, options.deflection, &alarm_);
  bool finite = Finite(at);
  char* const line = buffer_.data();
  char* p = line;
  if (finite && options.mode == SettingOut) {
    const StationSetup& s = options.station;
    const PlanePoint stake(at.x, at.y);
    const double distance = s.station.distanceTo(stake);
    double angle =
        s.station.azimuthTo(stake, &alarm_) - s.station.azimuthTo(s.orientation, &alarm_);
    if (angle < 0) angle += PI + PI;
    finite = std::isfinite(distance) && std::isfinite(angle);
    p = PadTo(p, WriteChainage(p, chainage, options), STAKE_CHAINAGE_WIDTH);
    p = PadTo(p, WriteAngleOfRadians(p, angle), ANGLE_WIDTH);
    p = PadTo(p, WriteFixed(p, distance, LENGTH_DECIMALS), DISTANCE_WIDTH);
    p = WriteText(p, s.stationName, POINT_NAME_WIDTH);
    p = WriteText(p, s.orientationName, POINT_NAME_WIDTH);
  } else if (finite) {
    p = PadTo(p, WriteChainage(p, chainage, options), STAKE_CHAINAGE_WIDTH);
    p = PadTo(p, WriteFixed(p, at.x, LENGTH_DECIMALS), STAKE_X_WIDTH);
    p = PadTo(p, WriteFixed(p, at.y, LENGTH_DECIMALS), STAKE_Y_WIDTH);
    p = PadTo(p, WriteAzimuthColumn(p, at.azimuth), AZIMUTH_WIDTH);
    p = WriteText(p, description, DESCRIPTION_WIDTH);
  }
  if (finite && options.profile && elevation)
    p = WriteElevationValue(p, std::isfinite(*elevation), *elevation);
  else if (finite && options.profile && options.crossSection && offset != 0)
    p = WriteOffsetElevationColumn(p, *options.profile, *options.crossSection, chainage, offset,
                                   &profileHint_, &sectionHint_);
  else if (finite && options.profile)
    p = WriteElevationColumn(p, *options.profile, chainage, &profileHint_);
  if (!finite) {
    // A stake on the road that the station's numbers cannot reach is no fault of the records.
    listener.message(StakeMessage::Uncomputable, Finite(at) && options.mode == SettingOut
                                                     ? StationOutOfReachMessage(options.station)
                                                     : UncomputableMessage(e.first));
    return false;
  }
  listener.position(chainage, at);
  listener.line(std::string_view(line, static_cast<std::size_t>(p - line)));
  return true;
}

bool StakeEngine::run(double start, double end, double interval, const StakeOptions& options,
                      StakeListener& listener, int shownProgress) {
  prepareBuffer(options);
  alarm_.listener = &listener;
  const double steps = (end - start) / interval;
  const long long endIndex = EndStakeIndex(start, end, interval);
  const std::size_t last = table_.size() - 1;
  const double front = table_.front().chainage;
  const double back = table_.back().chainage;
  int shown = shownProgress;
  // The chainages of the stakes only grow, so the first entry beyond one (FindBracketRows) is
  // found by moving on from the last one.
  std::size_t beyond = 1;
  auto stake = [&](double c, const std::string_view* description) {
    BracketRows rows;
    if (c == front) {
      rows = {table_[0].row, table_[1].row};
    } else if (c == back) {
      rows = {table_[last - 1].row, table_[last].row};
    } else {
      while (beyond < last && !(table_[beyond].chainage > c)) ++beyond;
      rows = {table_[beyond - 1].row, table_[beyond].row};
    }
    if (rows.first != element_.first || rows.second != element_.second) enter(rows);
    return place(c, options, listener, description);
  };

  // The main points still to stake: the change points from `start` to `end`, each chainage
  // once, then `end` itself.
  std::size_t nextPoint = 0;
  while (nextPoint <= last && !(table_[nextPoint].chainage >= start)) ++nextPoint;
  bool endPending = options.mainPoints;
  const double near = RUN_DRIFT_TOLERANCE * (end - start);
  const std::string_view endText = END_POINT_DESCRIPTION;
  auto pendingPoint = [&](double& q) {
    if (!options.mainPoints) return false;
    if (nextPoint <= last && table_[nextPoint].chainage <= end) {
      q = table_[nextPoint].chainage;
      return true;
    }
    if (!endPending) return false;
    q = end;
    return true;
  };
  // Stakes the pending point `q`, once for all entries of its chainage.
  auto stakePoint = [&](double q) {
    while (nextPoint <= last && table_[nextPoint].chainage == q) ++nextPoint;
    if (q == end) endPending = false;
    return stake(q, q == back ? &endText : nullptr);
  };

  long long index = 0;  // of the interval stake
  double c = start;
  for (;;) {
    if (steps > 0 && shown < PROGRESS_FULL) {
      const double position =
          std::trunc(static_cast<double>((index + 1) * PROGRESS_FULL) / steps);
      if (position > shown) {
        shown = position >= PROGRESS_FULL ? PROGRESS_FULL : static_cast<int>(position);
        listener.progress(shown);
      }
    }
    const bool atEnd = index == endIndex;
    const double at = atEnd ? end : c;
    // Main points before this stake, then one at it (within the sum's drift) in its place.
    double q = 0.0;
    while (pendingPoint(q) && q < at - near)
      if (!stakePoint(q)) return false;
    if (pendingPoint(q) && !(q > at + near)) {
      if (!stakePoint(q)) return false;
    } else if (!stake(at, nullptr)) {
      return false;
    }
    if (atEnd) break;
    const double next = c + interval;
    // A tie rounding to even can stall the sum inside the range although both ends advance.
    if (next == c) break;
    c = next;
    ++index;
    if (!(c <= end) && index != endIndex) break;
  }
  for (double q = 0.0; pendingPoint(q);)
    if (!stakePoint(q)) return false;
  return true;
}

bool StakeEngine::stakes(std::span<const double> chainages, const StakeOptions& options,
                         StakeListener& listener) {
  prepareBuffer(options);
  alarm_.listener = &listener;
  for (const double c : chainages) {
    const BracketRows rows = FindBracketRows(table_, c);
    if (rows.first != element_.first || rows.second != element_.second) enter(rows);
    if (!place(c, options, listener)) return false;
  }
  return true;
}

bool StakeEngine::position(double chainage, double offset, double deflection, StakePosition& at,
                           AzimuthAlarm* alarm, int* firstRow) {
  const BracketRows rows = FindBracketRows(table_, chainage);
  if (rows.first != element_.first || rows.second != element_.second) enter(rows);
  const Element& e = element_;
  if (firstRow) *firstRow = e.first;
  if (!e.readable) return false;
  at = EvaluateSegment(e.kind, e.turnSign, e.k1, e.p1, e.r1, e.k2, e.p2, e.r2, chainage, offset,
                       deflection, alarm);
  return Finite(at);
}

}  // namespace kelvane
