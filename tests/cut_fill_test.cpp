// 填挖 of measured points: the design at the foot that the reverse computation finds, against
// the design at the chainage and offset the point was staked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "control/ControlFile.hpp"
#include "control/ControlRecord.hpp"
#include "geometry/Segment.hpp"
#include "road/CrossSection.hpp"
#include "road/Profile.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/CutFill.hpp"
#include "stakes/Reverse.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/CliRun.hpp"
#include "tests/support/ForwardStake.hpp"
#include "tests/support/TestFiles.hpp"
#include "text/NumberText.hpp"
#include "text/TextLines.hpp"

namespace kelvane {
namespace {

// In metres, like the elevations and chainages compared with it.
constexpr double TENTH_MM = 1e-4;

std::string SampleRoadPath() {
  return std::string(KELVANE_SOURCE_DIR) + "/examples/sample-road.kvd";
}

std::vector<std::string> SampleRecords() {
  return ParseControlFile(testing::ReadFileBytes(SampleRoadPath()));
}

using testing::StakePoint;

// Holds the same profile as the points listed in Design. The command reads this text while the
// expected values come from Design, so a change to one must be made in the other.
const char* const PROFILE_TEXT = "0,100,0\n250,106.5,3000\n520,99.2,4500\n690,101,0\n";
const char* const CROSS_SECTION_TEXT = "0,3.5,3.5,2,-2\n300,3.75,3.75,-3,3,C\n690,3.5,3.5,2,-2\n";

// The profile and cross-section shared by the tests, covering chainages 0 to 690. Surfaces are
// built from pointers to its members, so a Design has to outlive them.
struct Design {
  Design() {
    std::vector<Pvi> pvis = {{0, 100, 0}, {250, 106.5, 3000}, {520, 99.2, 4500}, {690, 101, 0}};
    EXPECT_TRUE(profile.assign(std::move(pvis)).message.empty());
    CrossSectionParse parsed = ParseCrossSectionFile(CROSS_SECTION_TEXT);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    crossSection = std::move(parsed.table);
  }
  Profile profile;
  CrossSection crossSection;
};

TEST(CutFill, IsDesignMinusMeasuredAtTheFootOnRandomPoints) {
  const std::vector<std::string> records = SampleRecords();
  const ChainageTable table = BuildChainageTable(records);
  const ReverseAlignment alignment(records);
  const Design d;
  // A fixed seed repeats the same points on every run with the same library. Chainages stay a
  // metre clear of both ends, so the foot search is not disturbed by the limits of the road.
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> chainage(1, 689), offset(-15, 15), height(95, 112);
  // The null pointer stands for a road without a cross-section, where the design is the centre
  // line's at whatever offset.
  for (const CrossSection* cs : {&d.crossSection, static_cast<const CrossSection*>(nullptr)}) {
    SCOPED_TRACE(cs ? "cross-section" : "centre line");
    const DesignSurface surface(&d.profile, cs);
    for (int i = 0; i < 2000; ++i) {
      const double k = chainage(rng), o = offset(rng), h = height(rng);
      // The point is computed from k and o, and locate() has to find its way back from the
      // coordinates alone. The design at that foot is then held against the surface at the
      // original k and o, so an error in either direction shows.
      const ReverseResult r = alignment.locate(StakePoint(records, table, k, o));
      ASSERT_EQ(r.status, ReverseStatus::Ok) << k << " " << o;
      const PointDesign p = DesignAtFoot(surface, r, true, h, {});
      DesignElevation truth;
      ASSERT_TRUE(surface.at(k, o, truth));
      ASSERT_TRUE(p.hasDesign && p.hasCutFill);
      EXPECT_EQ(p.atOffset, cs != nullptr);
      // Positive means fill: the design lies above the measured height.
      EXPECT_NEAR(p.cutFill, truth.elevation - h, TENTH_MM) << k << " " << o;
      EXPECT_FALSE(p.checked);
    }
  }
}

TEST(CutFill, ExceedsWhenOffsetOrHeightIsBeyondTheTolerance) {
  const Design d;
  const DesignSurface surface(&d.profile, nullptr);
  DesignElevation at100;
  ASSERT_TRUE(surface.at(100, 0, at100));
  // Measured heights are set relative to the design, so the cases do not depend on the profile's
  // numbers.
  const double z = at100.elevation;
  struct Case {
    const char* what;
    double offset;
    bool hasHeight;
    double height;
    CutFillTarget target;
    // The tolerance is in millimetres, offsets and heights in metres: 3.5201 against 3.5 is 20.1
    // mm and beyond 20. Exactly 20 mm still counts as within, although 3.52 - 3.5 in doubles comes
    // out slightly above 0.02. Deviations count both ways, so -3.479 is 21 mm from -3.5. An offset
    // of 8 m passes unnoticed where no target offset is set.
    bool checked, exceeds;
  } cases[] = {
      {"no tolerance", 9, true, z - 1, {true, 3.5, false, 0}, false, false},
      {"offset at the tolerance", 3.52, false, 0, {true, 3.5, true, 20}, true, false},
      {"offset beyond", 3.5201, false, 0, {true, 3.5, true, 20}, true, true},
      {"offset beyond to the left", -3.479, false, 0, {true, -3.5, true, 20}, true, true},
      {"fill beyond", 3.5, true, z - 0.0201, {true, 3.5, true, 20}, true, true},
      {"cut within", 3.5, true, z + 0.0199, {true, 3.5, true, 20}, true, false},
      {"height alone", 8, true, z + 0.03, {false, 0, true, 20}, true, true},
      {"nothing to hold against", 8, false, 0, {false, 0, true, 20}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReverseResult r;
    r.status = ReverseStatus::Ok;
    r.chainage = 100;
    r.offset = c.offset;
    const PointDesign p = DesignAtFoot(surface, r, c.hasHeight, c.height, c.target);
    EXPECT_EQ(p.checked, c.checked);
    EXPECT_EQ(p.exceeds, c.exceeds);
  }
  // A point off the road has no foot: no design, nothing checked.
  ReverseResult beyond;
  beyond.status = ReverseStatus::BeyondEnd;
  const PointDesign p = DesignAtFoot(surface, beyond, true, 100, {true, 0, true, 1});
  EXPECT_FALSE(p.hasDesign || p.hasCutFill || p.checked || p.exceeds);
  // Outside the profile there is no design either, and the offset is still checked.
  ReverseResult outside;
  outside.status = ReverseStatus::Ok;
  outside.chainage = 700;
  outside.offset = 3.6;
  // The offset is 100 mm from its target, which is enough to exceed. The measured height has
  // nothing to be compared with.
  const PointDesign q = DesignAtFoot(surface, outside, true, 100, {true, 3.5, true, 20});
  EXPECT_FALSE(q.hasDesign || q.hasCutFill);
  EXPECT_TRUE(q.checked && q.exceeds);
}

TEST(CutFill, ColumnsOfTheReverseRows) {
  // The flag tells whether the design is that of the offset or only that of the centre line, and
  // the second column is titled to match.
  EXPECT_EQ(DesignColumnsHeader(true), "实测高程    设计高程    填挖        超限");
  EXPECT_EQ(DesignColumnsHeader(false), "实测高程    中桩高程    填挖        超限");
  PointDesign p;
  p.hasDesign = p.hasCutFill = p.exceeds = true;
  p.design = 102.5;
  p.cutFill = -0.03125;
  // The first three columns take 12 bytes each. 102.53125 and -0.03125 are exact in binary and lie
  // halfway between two four-decimal values, so they show ties going to the even digit: 102.5312
  // and -0.0312.
  EXPECT_EQ(DesignColumns(true, 102.53125, p), "102.5312    102.5000    -0.0312     超限");
  // A row with neither height nor design is blank at full size, so it takes the same room as a
  // filled one.
  EXPECT_EQ(DesignColumns(false, 0, PointDesign{}), std::string(DESIGN_COLUMNS_SIZE, ' '));
  // A negative value that rounds to zero loses its minus sign; -0.00006 rounds to a real digit and
  // keeps it.
  EXPECT_EQ(LevelText(-0.00004), "0.0000");
  EXPECT_EQ(LevelText(-0.00006), "-0.0001");
  EXPECT_EQ(LevelText(-1e-15), "0.0000");
}

/// The comma separated fields of each line of kelvane-cli's output.
std::vector<std::vector<std::string>> Lines(const std::string& out) {
  std::vector<std::vector<std::string>> lines;
  std::size_t pos = 0;
  while (pos < out.size()) {
    const std::size_t end = out.find('\n', pos);
    const std::string line = out.substr(pos, end - pos);
    std::vector<std::string> fields;
    std::size_t f = 0;
    for (std::size_t comma; (comma = line.find(',', f)) != std::string::npos; f = comma + 1)
      fields.push_back(line.substr(f, comma - f));
    // The text after the last comma is added even when empty, so a blank last field counts towards
    // the sizes checked below.
    fields.push_back(line.substr(f));
    lines.push_back(fields);
    pos = end + 1;
  }
  return lines;
}

TEST(CutFill, ReverseCommandGainsHeightDesignAndCutFill) {
  testing::TempFolder folder;
  const std::vector<std::string> records = SampleRecords();
  const ChainageTable table = BuildChainageTable(records);
  const std::string kvz = (folder / "road.kvz").string(), kvc = (folder / "road.kvc").string();
  const std::string points = (folder / "measured.csv").string();
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command reads it.
  std::ofstream(kvz, std::ios::binary) << PROFILE_TEXT;
  std::ofstream(kvc, std::ios::binary) << CROSS_SECTION_TEXT;
  const Design d;
  const DesignSurface surface(&d.profile, &d.crossSection);
  // PNEZD lines with heights to 0.1 mm; one without a height, one before the start.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> chainage(1, 689), offset(-12, 12), height(-0.2, 0.2);
  std::string text;
  std::vector<double> truth, heights;
  for (int i = 0; i < 100; ++i) {
    const double k = chainage(rng), o = offset(rng);
    DesignElevation e;
    ASSERT_TRUE(surface.at(k, o, e));
    // The height is rounded to its four written decimals and read back from that text. That way
    // the expected value is the one the command gets, and it can be compared without a tolerance.
    const std::string h = FormatFixed(e.elevation + height(rng), 4);
    const PlanePoint p = StakePoint(records, table, k, o);
    text += "M" + FormatInt(i) + "," + FormatFixed(p.x, 4) + "," + FormatFixed(p.y, 4) + "," + h +
            ",peg\n";
    truth.push_back(e.elevation);
    heights.push_back(ScanDouble(h));
  }
  const PlanePoint mid = StakePoint(records, table, 300, 2);
  const PlanePoint before = StakePoint(records, table, 0, 0);
  text += "N," + FormatFixed(mid.x, 4) + "," + FormatFixed(mid.y, 4) + ",,\n";
  // Moved 50 m in x from the start of the road, so its foot falls before chainage 0.
  text += "B," + FormatFixed(before.x - 50, 4) + "," + FormatFixed(before.y, 4) + ",100,\n";
  std::ofstream(points, std::ios::binary) << text;

  const testing::CliRun run = testing::RunCli(
      {"reverse", SampleRoadPath(), "--points", points, "--profile", kvz, "--cross-section", kvc});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 102u);
  for (std::size_t i = 0; i < 100; ++i) {
    // Index 5 is the status, followed by the measured height, the design and the cut or fill.
    ASSERT_EQ(lines[i].size(), 9u);
    EXPECT_EQ(lines[i][5], "ok");
    EXPECT_EQ(ScanDouble(lines[i][6]), heights[i]);
    // The tolerance has to absorb the rounding of the coordinates and of the printed design, both
    // to four decimals.
    EXPECT_NEAR(ScanDouble(lines[i][7]), truth[i], TENTH_MM);
    EXPECT_NEAR(ScanDouble(lines[i][8]), truth[i] - heights[i], TENTH_MM);
  }
  const std::vector<std::string>& n = lines[100];
  ASSERT_EQ(n.size(), 9u);
  // The design depends only on the foot, so it is given without a height; the cut or fill needs
  // both.
  EXPECT_EQ(n[6], "");
  EXPECT_NE(n[7], "");
  EXPECT_EQ(n[8], "");
  // The opposite case: the measured height is repeated, but without a foot there is no design.
  EXPECT_EQ(lines[101],
            (std::vector<std::string>{"B", FormatFixed(before.x - 50, 4), FormatFixed(before.y, 4),
                                      "", "", "beyond-start", "100.0000", "", ""}));

  // With a tolerance a last field tells whether the point is within it.
  const testing::CliRun checked =
      testing::RunCli({"reverse", SampleRoadPath(), "--points", points, "--profile", kvz,
                       "--tolerance", "100", "--points-format", "pnezd"});
  ASSERT_EQ(checked.status, 0) << checked.err;
  const auto c = Lines(checked.out);
  ASSERT_EQ(c.size(), 102u);
  EXPECT_EQ(c[0].size(), 10u);
  EXPECT_EQ(c[100].back(), "");  // neither a height nor a target offset
  EXPECT_EQ(c[101].back(), "");
  for (std::size_t i = 0; i < 100; ++i) {
    // Without the cross-section the design is the centre line's.
    const double cutFill = ScanDouble(c[i][8]);
    // The tolerance of 100 mm is 0.1 m here. Leaving out the cross fall matters: at 300 a slope of
    // 3 % over 12 m makes 0.36 m, so points can be over although their heights were drawn within
    // 0.2 m of the full surface.
    EXPECT_EQ(c[i].back(), std::fabs(cutFill) > 0.1 ? "over" : "ok") << cutFill;
  }
}

TEST(CutFill, ReverseCommandRefusesWrongDesignOptions) {
  testing::TempFolder folder;
  const std::string points = (folder / "p.txt").string();
  std::ofstream(points) << "A 3456200 512450\n";
  const std::string road = SampleRoadPath();
  struct Case {
    std::vector<std::string> extra;
    // Status 2 is for options that are wrong or lack their partner: a cross-section needs a
    // profile, and a target offset needs a tolerance. Status 1 is for files that are missing or
    // cannot be read in the format asked for.
    int status;
  } cases[] = {
      {{"--cross-section", points}, 2},
      {{"--target-offset", "3.5"}, 2},
      {{"--tolerance", "-1"}, 2},
      {{"--points-format", "xyz"}, 2},
      {{"--profile", (folder / "none.kvz").string()}, 1},
      {{"--points-format", "gsi"}, 1},  // no line of the file is a GSI block
  };
  for (const Case& c : cases) {
    cli::Args args = {"reverse", road, "--points", points};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.extra.front());
    const testing::CliRun run = testing::RunCli(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    // Nothing may reach the output on a refusal, so a script does not take partial rows for a
    // result.
    EXPECT_EQ(run.out, "");
  }
  // The format describes a points file, so it is refused beside a single point given on the
  // command line.
  EXPECT_EQ(testing::RunCli({"reverse", road, "--point", "1,2", "--points-format", "nxy"}).status,
            2);
}

}  // namespace
}  // namespace kelvane
