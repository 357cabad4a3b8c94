/*
 * Checks the engine that computes many stakes in one go against independent reference answers.
 * Random alignments are built as control records, the engine turns them into result lines through
 * a listener, and the same chainages go one by one through ComputeStakeLine; the two sets of lines
 * must agree byte for byte up to the stake where the engine stops. Number writing, number reading
 * and chainage sorting are compared in the same way with fixed texts or a plain reference. Smaller
 * hand-made alignments pin refusals, failure messages, progress and positions. The generators have
 * fixed seeds, so a failing trial can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "control/ControlRecord.hpp"
#include "geometry/Constants.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/StakeEngine.hpp"
#include "stakes/StakeLine.hpp"
#include "text/NumberText.hpp"

namespace kelvane {
namespace {

// Collects what the engine tells.
struct Collected : StakeListener {
  std::vector<std::string> lines;
  std::vector<std::string> messages;
  std::vector<int> positions;
  // The view is copied into an owned string here, so the collected lines stay valid after the
  // engine moves on. Messages are kept the same way, without their kind.
  void line(std::string_view text) override { lines.emplace_back(text); }
  void progress(int position) override { positions.push_back(position); }
  void message(StakeMessage, std::string_view text) override { messages.emplace_back(text); }
};

TEST(FixedText, WritesTheBytesOfPrintfRounding) {
  // Exact binary ties (k / 2^n) round to even on the last digit; the rest by value.
  struct Case {
    // A tie at 3 decimals: 0.0625 is 62.5 thousandths and goes to the even 62, while 0.1875 is
    // 187.5 and goes to the even 188. The sign survives a value that rounds to zero.
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.0625, 3, "0.062"},
      {0.1875, 3, "0.188"},
      {2.5e-4, 3, "0.000"},
      {-0.0625, 3, "-0.062"},
      {-0.0, 3, "-0.000"},
      {-1e-300, 3, "-0.000"},
      {0.9995, 3, "1.000"},
      {9999.99951171875, 3, "10000.000"},
      {1.5, 6, "1.500000"},
      {4.9e-324, 6, "0.000000"},
      {4503599627370495.5, 3, "4503599627370495.500"},
      {9007199254740991.0, 4, "9007199254740991.0000"},
      {9007199254740992.0, 3, "9007199254740992.000"},
      {1e20, 3, "100000000000000000000.000"},
  };
  char buffer[FIXED_TEXT_MAX];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // WriteFixed returns the length it wrote, and the string is built from exactly that many
    // bytes, so the reused buffer's older contents cannot leak into the comparison.
    EXPECT_EQ(std::string(buffer, WriteFixed(buffer, c.value, c.decimals)), c.text);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
  }
  // Random magnitudes and random ties against the library's formatting.
  std::mt19937_64 random(7);
  // Powers of two from 2^-30 to 2^60, about 1e-9 to 1e18, so small and large magnitudes come up
  // equally often.
  std::uniform_real_distribution<double> exponent(-30.0, 60.0);
  for (int i = 0; i < 300000; ++i) {
    const double magnitude = std::exp2(exponent(random));
    // Every third value is cut down to a multiple of 1/4096, because a uniformly drawn double
    // would hardly ever be a tie. On that grid the odd multiples of 1/16, 1/32 and 1/128 are the
    // ties for 3, 4 and 6 decimals. Magnitudes below 1/4096 become zero, with either sign.
    const double value =
        (random() & 1 ? -1 : 1) *
        (i % 3 == 0 ? std::ldexp(std::floor(std::ldexp(magnitude, 12)), -12) : magnitude);
    for (int decimals : {3, 4, 6}) {
      const std::string written(buffer, WriteFixed(buffer, value, decimals));
      ASSERT_EQ(written, FormatFixed(value, decimals)) << value << " " << decimals;
    }
  }
}

TEST(NumberScan, ReadsTheDoubleOfTheCLibrarysScan) {
  // The C library's scan in the C locale is the reference.
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  auto reference = [c](const std::string& text) { return strtod_l(text.c_str(), nullptr, c); };
  const char* cases[] = {"+800",  "-0",      "0.1",     "1.",        ".5",          "-.5e1",
                         "1e999", "-1e999",  "1e-400",  "4.9e-324",  "2.2250738585072011e-308",
                         "0.30000000000000004", "9007199254740993", "1.00000000000000011102230246251565",
                         "123456789012345678901234567890", "00012.50"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const double expected = reference(text);
    const double got = ScanDouble(text);
    // The bytes are compared because == treats -0 and 0 as equal; the case "-0" would then pass
    // with its sign lost.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
  }
  // Random digits, points and exponents, halfway cases among them.
  std::mt19937_64 random(42);
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 5 == 0 ? "-" : random() % 9 == 0 ? "+" : "";
    // Up to 25 digits, more than the 17 that identify a double, so the scan has to round correctly
    // on digits beyond its precision.
    const int digits = 1 + static_cast<int>(random() % 25);
    // A point equal to the digit count is not reached by the loop below, which gives a text with
    // no decimal point. A point of 0 gives a text such as ".5".
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    // Exponents run from -330 to 309, past both ends of the double range, so results that become
    // zero, subnormal or infinite are reached too.
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 640) - 330);
    const double expected = reference(text);
    const double got = ScanDouble(text);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
  freelocale(c);
}

// A random alignment of `n` change points: every element kind, both turn directions,
// radii of every form, rows out of order, duplicate chainages and identical points, and
// (with `overflow`) coordinates too wide for their columns.
std::vector<std::string> RandomAlignment(std::mt19937_64& random, int n, bool overflow) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const char* types[] = {"直线", "圆曲线", "缓和曲线", "缓和曲线", "终点", " 直线", "x"};
  std::vector<std::string> records;
  // The first chainage and every later step are whole numbers. The engine test relies on this when
  // it walks in steps of 1, 5 or 10 metres to land on change points.
  double k = std::floor(unit(random) * 1000), x = 3000000 + unit(random) * 1000,
         y = 500000 + unit(random) * 1000, heading = unit(random) * 2 * PI;
  for (int i = 0; i < n; ++i) {
    std::string radius;
    // The sign gives the turn direction, so both infinities and both signs of finite radii are
    // drawn. The default case yields whole radii from 150 to 1649.
    switch (random() % 6) {
      case 0: radius = "∞"; break;
      case 1: radius = "-∞"; break;
      case 2: radius = FormatFixed(100 + unit(random) * 2000, 3); break;
      case 3: radius = FormatFixed(-(100 + unit(random) * 2000), 3); break;
      case 4: radius = "+800"; break;  // a sign the fast scan does not take
      default: radius = FormatGeneral(std::floor(unit(random) * 1500) + 150); break;
    }
    const bool wide = overflow && random() % 4 == 0;
    // About 3e6 * 1e9 = 3e15, which takes 20 characters with its three decimals.
    const std::string xText = wide ? FormatFixed(x * 1e9, 3) : FormatFixed(x, 3);
    records.push_back(ControlRecord::compose(FormatFixed(k, 3), types[random() % 7], radius, xText,
                                             FormatFixed(y, 3)));
    if (random() % 9 != 0) k += std::floor(10 + unit(random) * 400);  // else a duplicate
    if (random() % 12 != 0) {                                         // else the same point
      // The heading turns by at most 0.2 radians per point, so the points form a plausible road
      // instead of a scatter.
      heading += (unit(random) - 0.5) * 0.4;
      const double length = 10 + unit(random) * 400;
      x += length * std::cos(heading);
      y += length * std::sin(heading);
    }
  }
  // After this a record's row number says nothing about its place along the road, so code that
  // confuses row order with chainage order fails.
  std::shuffle(records.begin(), records.end(), random);
  return records;
}

// The reference: today's per-stake computation, for the same stakes.
std::vector<std::string> ReferenceLines(const std::vector<std::string>& records,
                                        const std::vector<double>& chainages,
                                        const StakeOptions& o) {
  const ChainageTable table = BuildChainageTable(records);
  std::vector<std::string> lines;
  for (const double c : chainages) {
    // Bracket rows count from 1, as in the messages to the user, hence the - 1 when indexing the
    // records.
    const BracketRows rows = FindBracketRows(table, c);
    lines.push_back(ComputeStakeLine(c, records[rows.first - 1], records[rows.second - 1], o.offset,
                                     o.deflection, o.mode, o.station.station, o.station.orientation,
                                     o.station.stationName, o.station.orientationName));
  }
  return lines;
}

bool WritesNonFinite(const std::string& line) {
  // This searches the finished text, so station and orientation names used with it must not
  // contain "nan" or "inf" themselves.
  return line.find("nan") != std::string::npos || line.find("inf") != std::string::npos;
}

// Every stake the engine writes equals today's line byte for byte; where it stops, today's
// line shows a value that is not finite.
void ExpectSameLines(const std::vector<std::string>& engine, bool complete,
                     const std::vector<std::string>& reference) {
  // These length checks come before the indexing that depends on them. An ASSERT failing here
  // leaves this helper but not the calling test, which goes on to its next comparison.
  ASSERT_LE(engine.size(), reference.size());
  for (std::size_t i = 0; i < engine.size(); ++i)
    ASSERT_EQ(engine[i], reference[i]) << "stake " << i;
  if (!complete) {
    ASSERT_LT(engine.size(), reference.size());
    EXPECT_TRUE(WritesNonFinite(reference[engine.size()])) << reference[engine.size()];
  } else {
    EXPECT_EQ(engine.size(), reference.size());
  }
}

TEST(StakeEngine, LinesAreByteForByteThoseOfThePerStakeComputation) {
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int stopped = 0, lines = 0;
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const std::vector<std::string> records =
        RandomAlignment(random, 2 + static_cast<int>(random() % 12), trial % 5 == 0);
    StakeOptions o;
    // The last offset, -3e18, is far wider than a result column, so lines with shifted columns are
    // compared as well.
    const double offsets[] = {0.0, 5.25, -12.5, 1e5 * unit(random), -3e18};
    o.offset = offsets[random() % 5];
    const double deflections[] = {1.570796, 4.712389, 0.0, unit(random) * 7 - 0.5};
    o.deflection = deflections[random() % 4];
    o.mode = random() % 2 ? SettingOut : Coordinates;
    o.station = {"S1", "定向A",
                 PlanePoint(3000000 + unit(random) * 900, 500000 + unit(random) * 900),
                 PlanePoint(3001000, 500500)};

    // The views borrow the bytes of `records`, so that vector must stay alive and unchanged while
    // they are in use.
    std::vector<std::string_view> views(records.begin(), records.end());
    StakeEngine engine(views);
    const ChainageTable& t = engine.table();
    // The table is sorted by chainage, so its ends are the limits of the range that can be staked.
    const double front = t.front().chainage, back = t.back().chainage;
    // A range run from a random start, or from the first change point at whole metres, so
    // that stakes fall on change points (the chainages are whole metres).
    const bool onPoints = trial % 3 == 0;
    const double start = onPoints ? front : front + (back - front) * unit(random) * 0.5;
    const double end = trial % 4 == 0 ? back : start + (back - start) * unit(random);
    const double wholeSteps[] = {1, 5, 10};
    // The step 0.1 has no exact binary form, so long runs with it build up rounding error that
    // both sides must share.
    const double interval = onPoints          ? wholeSteps[random() % 3]
                            : trial % 13 == 1 ? 0.1
                                              : 0.5 + unit(random) * 40;
    ASSERT_EQ(engine.checkRange(start, end, interval), StakeRefusal::None);
    Collected run;
    const bool complete = engine.run(start, end, interval, o, run, 0);
    std::vector<double> chainages;
    // The chainages are made by repeated addition and not as start + i * interval, since the two
    // differ in the last bits: ten additions of 0.1 to 0 give 0.9999999999999999, not 1. Such a
    // difference could change a digit or the number of stakes.
    for (double c = start; c <= end; c = c + interval) chainages.push_back(c);
    ExpectSameLines(run.lines, complete, ReferenceLines(records, chainages, o));
    stopped += !complete;
    lines += static_cast<int>(run.lines.size());

    // Single stakes in any order, the control chainages themselves included.
    std::vector<double> single;
    // A duplicated chainage enters once per record, which tests the choice between several change
    // points at one place.
    for (const ChainageEntry& e : t) single.push_back(e.chainage);
    for (int i = 0; i < 20; ++i) single.push_back(front + (back - front) * unit(random));
    std::shuffle(single.begin(), single.end(), random);
    Collected added;
    // The engine that has just done the range run is used again, now with chainages that jump back
    // and forth. Anything it carried over wrongly from an earlier stake would show up as a
    // different line.
    const bool addedComplete = engine.stakes(single, o, added);
    ExpectSameLines(added.lines, addedComplete, ReferenceLines(records, single, o));
  }
  // The random alignments reach both outcomes.
  EXPECT_GT(stopped, 0);
  // Without a lower bound the test could pass by comparing almost nothing.
  EXPECT_GT(lines, 10000);
}

TEST(ChainageTableOrder, IsTheOrderOfTheBubbleSortOfStrictlyGreaterNeighbours) {
  std::mt19937_64 random(14);
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    // Few distinct chainages, so that most have duplicates, and texts that read as 0.
    std::vector<std::string> records;
    const int n = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < n; ++i) {
      const int k = static_cast<int>(random() % 40);
      // Of the 40 values, k = 0 gives a text that reads as 0 and so ties with k = 20, which is
      // written as 0. k = 1 gives infinity, which must sort last, and the others run from -45 to
      // 47.5.
      const std::string text = k == 0 ? "x" : k == 1 ? "1e999" : FormatGeneral((k - 20) * 2.5);
      records.push_back(ControlRecord::compose(text, "直线", "∞", "0", "0"));
    }
    // The reference: n - 1 full passes swapping only a strictly greater left neighbour.
    ChainageTable bubble;
    for (int i = 0; i < n; ++i)
      bubble.push_back(
          {ScanDouble(ControlRecord::split(records[static_cast<std::size_t>(i)]).chainage), i + 1});
    // Writing pass + 1 < size avoids the unsigned wrap of size - 1 on an empty table. The inner
    // bound shrinks because each pass leaves the greatest remaining entry at the end.
    for (std::size_t pass = 0; pass + 1 < bubble.size(); ++pass)
      for (std::size_t j = 0; j + 1 < bubble.size() - pass; ++j)
        if (bubble[j].chainage > bubble[j + 1].chainage) std::swap(bubble[j], bubble[j + 1]);
    const ChainageTable table = BuildChainageTable(records);
    ASSERT_EQ(table.size(), bubble.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      // With this many equal chainages, the row is what shows that ties keep their input order;
      // comparing chainages alone would miss a swap among them.
      EXPECT_EQ(table[i].row, bubble[i].row) << i;
      EXPECT_EQ(table[i].chainage, bubble[i].chainage) << i;
    }
  }
}

TEST(StakeEngine, LimitTestsRefuseNotANumber) {
  // The distance between these two, 2e308, exceeds the greatest double, about 1.8e308, and becomes
  // infinite. Dividing it by an infinite interval gives a NaN count, and as every ordered
  // comparison with NaN is false, a plain "count > limit" would let it through.
  const std::vector<std::string> records = {ControlRecord::compose("-1e308", "直线", "∞", "0", "0"),
                                            ControlRecord::compose("1e308", "终点", "∞", "0", "1")};
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double start, end, interval;
    StakeRefusal refusal;
  } cases[] = {
      {-1e308, 1e308, inf, StakeRefusal::TooManyStakes},    // inf / inf stakes
      {-1e308, 1e308, 1e300, StakeRefusal::TooManyStakes},  // inf / 1e300 stakes
      {nan, 0, 1, StakeRefusal::OutOfRange},
      {0, nan, 1, StakeRefusal::OutOfRange},
      {0, 1, nan, StakeRefusal::InvalidRange},
      {0, 1e300, 1e292, StakeRefusal::TooManyStakes},  // 1e8 + 1 stakes
      {0, 1e300, 1e294, StakeRefusal::None},           // 1e6 + 1 stakes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end) + " " +
                 std::to_string(c.interval));
    EXPECT_EQ(engine.checkRange(c.start, c.end, c.interval), c.refusal);
  }
  EXPECT_EQ(engine.checkStake(nan), StakeRefusal::OutOfRange);
  EXPECT_EQ(engine.checkStake(inf), StakeRefusal::OutOfRange);
  EXPECT_EQ(engine.checkStake(0), StakeRefusal::None);
  EXPECT_STREQ(RefusalMessage(StakeRefusal::TooManyStakes), "桩数过多，请增大桩间距!");
  // Chainage 0 also lies outside this single record at -1e308, so the expected refusal shows that
  // the number of records is tested before the range.
  StakeEngine one(std::vector<std::string_view>{records[0]});
  EXPECT_EQ(one.checkRange(0, 0, 1), StakeRefusal::TooFewRecords);
  EXPECT_EQ(one.checkStake(0), StakeRefusal::TooFewRecords);
}

TEST(StakeEngine, StopsAtTheFirstStakeThatIsNotFinite) {
  // Row 3 begins an arc of radius 0 and row 1 a transition between equal radii.
  struct Case {
    const char* name;
    std::vector<std::string> records;
    // With stakes every 50, the first case writes 0 and 50 and fails at 100: a stake exactly on a
    // change point belongs to the element that begins there, not to the one that ends there.
    std::size_t linesBefore;
    // The row named is the record's place in the input, here 3, although that record is second by
    // chainage.
    const char* message;
  } cases[] = {
      {"arc of radius 0",
       {ControlRecord::compose("200", "终点", "∞", "1200", "1000"),
        ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
        ControlRecord::compose("100", "圆曲线", "0", "1100", "1000")},
       2,
       "第3行开始的线元无法计算，请检查控制数据!"},
      {"transition between equal radii",
       {ControlRecord::compose("0", "缓和曲线", "300", "1000", "1000"),
        ControlRecord::compose("100", "终点", "300", "1100", "1000")},
       0,
       "第1行开始的线元无法计算，请检查控制数据!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int mode : {Coordinates, SettingOut}) {
      StakeEngine engine(std::vector<std::string_view>(c.records.begin(), c.records.end()));
      StakeOptions o;
      o.mode = mode;
      // The station and its orientation point are distinct and close by, so in setting-out mode
      // too the failure can come only from the element.
      o.station = {"S", "O", PlanePoint(0, 0), PlanePoint(1, 0)};
      Collected got;
      // The end 200 lies past the second case's last chainage of 100, but that run stops at its
      // very first stake and does not get there.
      EXPECT_FALSE(engine.run(0, 200, 50, o, got, 0));
      EXPECT_EQ(got.lines.size(), c.linesBefore);
      EXPECT_EQ(got.messages, std::vector<std::string>{c.message});
      for (const std::string& line : got.lines) EXPECT_FALSE(WritesNonFinite(line)) << line;
    }
  }
}

// Setting-out numbers that overflow come from the station, not from the control data.
TEST(StakeEngine, AStationBeyondReachIsNamed) {
  const std::vector<std::string> records = {
      ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("100", "终点", "∞", "1100", "1000")};
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  StakeOptions o;
  o.mode = SettingOut;
  // The road itself is harmless; 1e155 squared is 1e310, beyond the range of a double. The message
  // must therefore name the station and not send the user to a control row.
  o.station = {"S", "O", PlanePoint(1e155, 0), PlanePoint(0, 0)};
  Collected got;
  EXPECT_FALSE(engine.run(0, 100, 50, o, got, 0));
  EXPECT_TRUE(got.lines.empty());
  EXPECT_EQ(got.messages,
            std::vector<std::string>{
                "设站点(1e+155, 0)或定向点(0, 0)的坐标超出计算范围，无法计算放样数据!"});
}

TEST(StakeEngine, ProgressAndAzimuthMessageOfARun) {
  // The first element's points coincide: every azimuth there fails, told once.
  const std::vector<std::string> records = {
      ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("100", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("200", "终点", "∞", "1100", "1000")};
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  Collected got;
  // A failed azimuth is not a reason to stop: the stakes at 0, 25, 50 and 75 lie on the element
  // without a direction, yet the run returns true and gives all nine lines.
  EXPECT_TRUE(engine.run(0, 200, 25, StakeOptions{}, got, 30));
  EXPECT_EQ(got.lines.size(), 9u);
  EXPECT_EQ(got.messages, std::vector<std::string>{"计算方位角时出错!"});
  // 8 steps: k * 100 / 8 for k = 1..9, shown only above the 30 the bar started at.
  EXPECT_EQ(got.positions, (std::vector<int>{37, 50, 62, 75, 87, 100}));
}

TEST(StakeEngine, PositionsForCallersThatDraw) {
  const std::vector<std::string> records = {
      ControlRecord::compose("0", "直线", "∞", "1000", "1000"),
      ControlRecord::compose("100", "终点", "∞", "1000", "1100")};
  StakeEngine engine(std::vector<std::string_view>(records.begin(), records.end()));
  StakePosition at;
  // It starts at 0, which is not a valid row, so the expected 1 proves that the call wrote it.
  int first = 0;
  ASSERT_TRUE(engine.position(40, 0, PI / 2, at, nullptr, &first));
  EXPECT_EQ(first, 1);
  // The road runs along Y, so 40 metres from the start change Y alone. The small tolerances allow
  // for rounding, since the cosine of a rounded PI / 2 is not exactly zero.
  EXPECT_NEAR(at.x, 1000.0, 1e-9);
  EXPECT_NEAR(at.y, 1040.0, 1e-9);
  EXPECT_NEAR(at.azimuth, PI / 2, 1e-12);
}

}  // namespace
}  // namespace kelvane
