// Station equations: length <-> station, occurrences of a long chain, a short chain's gap, and
// the equation file.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "road/StationEquationFile.hpp"
#include "road/StationEquations.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

// back is the station arriving at the equation and ahead the one running on from it. back > ahead
// repeats stations (a long chain), back < ahead skips some (a short chain). Prefixes and line
// number keep their defaults.
StationEquation Eq(double back, double ahead) {
  StationEquation e;
  e.back = back;
  e.ahead = ahead;
  return e;
}

// A long chain of 20 m at K3+100 (arriving) = K3+080 (running on), then a short chain of 50 m
// at K5+000 = K5+050. The first lies at length 3100, the second at 3100 + 1920 = 5020.
StationEquations Road() {
  StationEquations model;
  std::string why;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
  // function that returns a model.
  EXPECT_TRUE(model.assign({Eq(3100, 3080), Eq(5000, 5050)}, why)) << why;
  return model;
}

// After an equation the station is its ahead value plus the length run since. Length 6000 lies 980
// m past the second equation at 5020, so it reads 5050 + 980 = 6030. Stations from 3080 to 3100
// occur twice and carry #1 or #2; both ends of that stretch count as repeated.
TEST(StationEquations, PlacesBeforeOnAndAfterEachEquation) {
  const StationEquations model = Road();
  EXPECT_EQ(model.equationLength(0), 3100.0);
  EXPECT_EQ(model.equationLength(1), 5020.0);
  struct Case {
    double length;
    const char* text;
  };
  const Case cases[] = {
      {0, "K0+000.000"},
      {-12, "-K0+012.000"},
      {3079.999, "K3+079.999"},  // before the repeated stretch
      {3080, "K3+080.000#1"},    // its first occurrence begins
      {3099.999, "K3+099.999#1"},
      {3100, "K3+100.000=K3+080.000"},  // on the long chain
      {3100.001, "K3+080.001#2"},
      {3120, "K3+100.000#2"},  // the second occurrence ends
      {3120.001, "K3+100.001"},
      {5019.999, "K4+999.999"},
      {5020, "K5+000.000=K5+050.000"},  // on the short chain
      {5020.001, "K5+050.001"},
      {6000, "K6+030.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.format(c.length, 3), c.text) << c.length;
    double back = 0;
    std::string why;
    // Each label must also read back to its length, including the two-station form written exactly
    // on an equation.
    ASSERT_TRUE(model.parseLength(c.text, back, why)) << c.text << ": " << why;
    EXPECT_NEAR(back, c.length, 1e-9) << c.text;
  }
  // On an equation the single station is the ahead one, with its occurrence.
  EXPECT_EQ(model.formatStation(3100, 3), "K3+080.000#2");
  // Exactly on an equation the station running on is given, 5050 and not 5000.
  EXPECT_EQ(model.stationAt(5020), 5050.0);
  const StationLabel on = model.labelAt(3100);
  EXPECT_EQ(on.equation, 0);
  EXPECT_EQ(on.occurrence, 2);
  EXPECT_EQ(model.labelAt(3090).occurrence, 1);
  // Occurrence 0 marks a station that exists once, and equation -1 a place that is on no equation.
  // Equation indexes start at 0, occurrences at 1.
  EXPECT_EQ(model.labelAt(3130).occurrence, 0);
  EXPECT_EQ(model.labelAt(3130).equation, -1);
}

TEST(StationEquations, TypedStationsNameTheirOccurrence) {
  const StationEquations model = Road();
  // The suffix picks the stretch: K3+090#2 is 3100 + (3090 - 3080) = 3110. Both edges of the short
  // chain's gap, K5+000 and K5+050, are the same place, length 5020. A suffix #1 is also accepted
  // where the station occurs once.
  struct Case {
    const char* text;
    double length;
  };
  const Case good[] = {
      {"K3+090#1", 3090},
      {"K3+090 #2", 3110},
      {"K3+080#1", 3080},
      {"K3+080#2", 3100},
      {"K3+100#1", 3100},
      {"K3+100#2", 3120},
      {"K3+070", 3070},
      {"3070", 3070},
      {"K5+000", 5020},
      {"K5+050", 5020},
      {"K5+050.5", 5020.5},
      {"K3+100=K3+080", 3100},
      {"K5+000.000=K5+050.000", 5020},
      {"K2+000#1", 2000},
  };
  for (const Case& c : good) {
    double length = 0;
    std::string why;
    ASSERT_TRUE(model.parseLength(c.text, length, why)) << c.text << ": " << why;
    EXPECT_NEAR(length, c.length, 1e-9) << c.text;
  }

  // A value no parse here would give; the check at the end of the test shows that the refused
  // texts left it alone.
  double length = -1;
  std::string why;
  // Ambiguous: the message names both occurrences with the places they stand at.
  EXPECT_FALSE(model.parseLength("K3+090", length, why));
  EXPECT_NE(why.find("K3+090.000#1（里程3090.000）"), std::string::npos) << why;
  EXPECT_NE(why.find("K3+090.000#2（里程3110.000）"), std::string::npos) << why;
  EXPECT_FALSE(model.parseLength("K3+100", length, why));
  // In the short chain's gap the station does not exist.
  EXPECT_FALSE(model.parseLength("K5+020", length, why));
  EXPECT_NE(why.find("不存在"), std::string::npos) << why;
  EXPECT_NE(why.find("K5+000.000=K5+050.000"), std::string::npos) << why;
  // Among these, K5+000.001 and K5+049.999 lie just inside the gap, K3+070 has no second
  // occurrence, occurrences do not start at 0, and K3+100=K3+090 is not an equation of this table.
  for (const char* text : {"K5+000.001", "K5+049.999", "K3+090#3", "K3+070#2", "K3+090#0",
                           "K3+090#", "K3+090#x", "K3+100=K3+090", "K3=K4", "abc", ""}) {
    EXPECT_FALSE(model.parseLength(text, length, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  EXPECT_EQ(length, -1);
}

TEST(StationEquations, OverlappingLongChainsCountThreeOccurrences) {
  StationEquations model;
  std::string why;
  // The second equation lies 10 m past the first, at length 3110, before the first repeated
  // stretch is finished. Station 3085 is therefore passed at 3085, at 3100 + 5 = 3105 and at 3110
  // + 15 = 3125.
  ASSERT_TRUE(model.assign({Eq(3100, 3080), Eq(3090, 3070)}, why)) << why;
  EXPECT_EQ(model.lengthsOf(3085), (std::vector<double>{3085, 3105, 3125}));
  EXPECT_EQ(model.format(3105, 3), "K3+085.000#2");
  double length = 0;
  ASSERT_TRUE(model.parseLength("K3+085#3", length, why)) << why;
  EXPECT_EQ(length, 3125);
  EXPECT_FALSE(model.parseLength("K3+085", length, why));
  EXPECT_NE(why.find("3次"), std::string::npos) << why;
}

TEST(StationEquations, RefusesEquationsThatCannotFollow) {
  StationEquations model = Road();
  std::string why;
  // The first equation runs on from 3080, so the road never arrives at 3050 afterwards.
  EXPECT_FALSE(model.assign({Eq(3100, 3080), Eq(3050, 3200)}, why));
  EXPECT_NE(why.find("顺序"), std::string::npos) << why;
  // Arriving at 3080 where the previous equation runs on from 3080 leaves no road between the two,
  // which is refused as well.
  EXPECT_FALSE(model.assign({Eq(3100, 3080), Eq(3080, 3200)}, why));
  // Equal stations make no chain, and NAN in the next case cannot be ordered at all.
  EXPECT_FALSE(model.assign({Eq(3100, 3100)}, why));
  EXPECT_FALSE(model.assign({Eq(NAN, 3100)}, why));
  // A failed assign keeps the previous table whole, so callers can go on using the model.
  EXPECT_EQ(model.size(), 2u);  // unchanged
  EXPECT_EQ(model.stationAt(5020), 5050.0);
}

TEST(StationEquations, FitProblemsNameTheEquationsOffTheRoad) {
  const std::vector<StationEquation> equations{Eq(3100, 3080), Eq(5000, 5050)};
  EXPECT_TRUE(EquationFitProblems(equations, 0, 6000).empty());
  // Both ends of the road count as on it.
  EXPECT_TRUE(EquationFitProblems(equations, 3100, 5020).empty());  // a road ending on each
  // The road ends at length 4000, which is station 3080 + 900 = 3980 in the message. The index is
  // zero-based while the message counts from one, so index 1 is named as the second.
  const std::vector<EquationProblem> beyond = EquationFitProblems(equations, 0, 4000);
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_EQ(beyond[0].index, 1);
  EXPECT_EQ(beyond[0].message,
            "第2个断链K5+000.000=K5+050.000不在路线上（里程5020.000，路线为K0+000.000至"
            "K3+980.000）!");
  // One millimetre short at either end is already off the road.
  const std::vector<EquationProblem> both = EquationFitProblems(equations, 3100.001, 5019.999);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].index, 0);
  EXPECT_EQ(both[1].index, 1);
  // Out of order: that problem alone, whatever the road.
  const std::vector<EquationProblem> order =
      EquationFitProblems({Eq(3100, 3080), Eq(3050, 3200), Eq(9000, 9010)}, 0, 100);
  // A road of 0 to 100 would leave every equation outside, but the lengths mean nothing once the
  // order is broken, so just the first equation out of order is reported.
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].index, 1);
  EXPECT_NE(order[0].message.find("顺序"), std::string::npos) << order[0].message;
}

TEST(StationEquations, RoadLengthFromItsStations) {
  // A right line from CK1+525.069 to CK3+261.45 with a short chain of 527.745 m.
  StationEquation e = Eq(2000, 2527.745);
  e.backPrefix = e.aheadPrefix = "CK";
  const std::vector<StationEquation> equations{e};
  // The difference of the stations is 1736.381, less the 527.745 that the short chain skips.
  EXPECT_NEAR(RoadLengthBetween(1525.069, 3261.45, equations), 1208.636, 1e-9);
  StationEquations model;
  std::string why;
  ASSERT_TRUE(model.assign(equations, why));
  double start = 0, end = 0;
  ASSERT_TRUE(model.parseLength("CK1+525.069", start, why));
  ASSERT_TRUE(model.parseLength("CK3+261.45", end, why));
  // The same figure by way of lengths: the start is at 1525.069, the end at 2000 + (3261.45 -
  // 2527.745) = 2733.705.
  EXPECT_NEAR(end - start, 1208.636, 1e-9);
  // The sum is back minus ahead, so short chains count as negative and long ones as positive.
  EXPECT_NEAR(model.chainSum(), -527.745, 1e-12);
  // The prefix CK is taken from the equation, as the call passes none.
  EXPECT_EQ(model.format(end, 3), "CK3+261.450");
}

TEST(StationEquations, RandomTablesReadBackToTheSamePlace) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may give other values with another one.
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> chain(-80.0, 80.0);
  // At least 30 m between an ahead station and the next back station keeps every table in an order
  // that assign accepts. Chains of up to 80 m can be longer than such a run, so repeated stretches
  // may overlap.
  std::uniform_real_distribution<double> run(30.0, 900.0);
  for (int table = 0; table < 50; ++table) {
    std::vector<StationEquation> equations;
    double ahead = std::floor(run(random));
    const int n = 1 + table % 12;
    for (int i = 0; i < n; ++i) {
      const double back = std::round((ahead + run(random)) * 1000) / 1000;
      double next = std::round((back + chain(random)) * 1000) / 1000;
      // Rounding to millimetres can make both stations equal, which assign refuses; one metre more
      // turns it into a short chain.
      if (next == back) next += 1;
      equations.push_back(Eq(back, next));
      ahead = next;
    }
    StationEquations model;
    std::string why;
    ASSERT_TRUE(model.assign(equations, why)) << why;
    const double last = model.equationLength(model.size() - 1);
    std::uniform_real_distribution<double> place(-100.0, last + 100.0);
    std::vector<double> lengths;
    for (int k = 0; k < 200; ++k) lengths.push_back(std::round(place(random) * 10000) / 10000);
    // Random places would hardly ever fall exactly on an equation, so those lengths are added by
    // hand.
    for (std::size_t i = 0; i < model.size(); ++i) lengths.push_back(model.equationLength(i));
    for (double length : lengths) {
      for (const bool equationForm : {true, false}) {
        const std::string text =
            equationForm ? model.format(length, 4) : model.formatStation(length, 4);
        double back = 0;
        ASSERT_TRUE(model.parseLength(text, back, why)) << text << ": " << why;
        // Half a unit of the fourth decimal is the most that writing may lose; 1e-9 allows for the
        // arithmetic.
        EXPECT_NEAR(back, length, 0.00005 + 1e-9) << text;
        // station -> length -> station
        const double station = model.stationAt(length);
        bool found = false;
        // A station may belong to several lengths, so the search only asks that the original place
        // is among them.
        for (double at : model.lengthsOf(station)) found = found || std::fabs(at - length) < 1e-6;
        EXPECT_TRUE(found) << text;
      }
    }
  }
}

TEST(EquationFile, ReadsHeaderCommentsAndBothEncodings) {
  // UTF-8 with a header, a comment and a blank line; the kind and length are checked.
  const std::string utf8 =
      "\xE6\x96\xAD\xE5\x89\x8D\xE6\xA1\xA9\xE5\x8F\xB7,ahead\r\n"
      "# re-routed\r\n\r\n"
      "K3+100, K3+080\r\n"
      "ZK50+622.760\tZK50+621.166\n"
      "K60+000,K60+010,\xE7\x9F\xAD\xE9\x93\xBE,10.000";
  std::vector<StationEquation> equations;
  std::string why;
  ASSERT_TRUE(ParseEquationFile(utf8, equations, why)) << why;
  ASSERT_EQ(equations.size(), 3u);
  EXPECT_EQ(equations[0].back, 3100);
  EXPECT_EQ(equations[0].ahead, 3080);
  // Line numbers count the header, the comment and the blank line, so a message points to the line
  // seen in an editor.
  EXPECT_EQ(equations[0].line, 4);
  EXPECT_EQ(equations[1].backPrefix, "ZK");
  EXPECT_EQ(equations[1].ahead, 50621.166);
  EXPECT_FALSE(equations[2].isLong());

  // The kind and length columns are derived from the stations, for example 622.760 - 621.166 =
  // 1.594, and carry no sign because the kind tells the direction.
  const std::string written = FormatEquationFile(equations);
  EXPECT_EQ(written,
            "断前桩号,断后桩号,断链类型,断链长度\r\n"
            "K3+100.000,K3+080.000,长链,20.000\r\n"
            "ZK50+622.760,ZK50+621.166,长链,1.594\r\n"
            "K60+000.000,K60+010.000,短链,10.000\r\n");
  std::vector<StationEquation> again;
  ASSERT_TRUE(ParseEquationFile(written, again, why)) << why;  // GBK
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again[i].back, equations[i].back);
    EXPECT_EQ(again[i].ahead, equations[i].ahead);
    EXPECT_EQ(again[i].backPrefix, equations[i].backPrefix);
  }
  // Stations that need more decimals keep them.
  EXPECT_EQ(FormatEquationFile({Eq(100.12345, 100.5)}),
            "断前桩号,断后桩号,断链类型,断链长度\r\nK0+100.12345,K0+100.500,短链,0.37655\r\n");
}

TEST(EquationFile, RefusesALineThatIsNoEquation) {
  struct Case {
    const char* bytes;
    // The line number the message must contain. A line without stations passes as a header only at
    // the top, and a stated kind or length has to agree with the stations: 长链 of 25 is refused
    // where they give 20.
    const char* line;
  };
  const Case cases[] = {
      {"K3+100,K3+080\nK4+000\n", "第2行"},
      {"K3+100,K3+080\nK4+000,abc\n", "第2行"},
      {"h\nK3+100,K3+080,短链\n", "第2行"},
      {"K3+100,K3+080,长链,25\n", "第1行"},
      {"K3+100,K3+080,长链,20,x\n", "第1行"},
      {"K3+100,K3+080\nsecond header\n", "第2行"},
      {"K3+100,K3+080\nK100000+000,K3+200\n", "第2行"},  // beyond any road
  };
  for (const Case& c : cases) {
    // Starts with one equation in it, to show that a failed parse empties the list.
    std::vector<StationEquation> equations{Eq(1, 2)};
    std::string why;
    EXPECT_FALSE(ParseEquationFile(c.bytes, equations, why)) << c.bytes;
    EXPECT_NE(why.find(c.line), std::string::npos) << why;
    EXPECT_TRUE(equations.empty());
  }
}

TEST(EquationFile, SavesAndLoadsBesideTheControlFile) {
  testing::TempFolder folder;
  const auto path = EquationFileFor(folder / "road.kvd");
  EXPECT_EQ(path.filename(), "road.kvb");
  ASSERT_TRUE(SaveEquationFile(path, {Eq(3100, 3080), Eq(5000, 5050)}));
  StationEquations model;
  std::string why;
  ASSERT_TRUE(LoadEquationFile(path, model, why)) << why;
  EXPECT_EQ(model.size(), 2u);
  EXPECT_EQ(model.format(5020, 3), "K5+000.000=K5+050.000");
  // Out of order: refused with the line, the model kept.
  ASSERT_TRUE(SaveEquationFile(path, {Eq(3100, 3080), Eq(3000, 3200)}));
  EXPECT_FALSE(LoadEquationFile(path, model, why));
  EXPECT_NE(why.find("第3行"), std::string::npos) << why;
  EXPECT_EQ(model.size(), 2u);
  // A missing file is reported as a failure like an unusable one, so a caller for whom the file is
  // optional has to look for it first.
  EXPECT_FALSE(LoadEquationFile(folder / "none.kvb", model, why));
}

}  // namespace
}  // namespace kelvane
