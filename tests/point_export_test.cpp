/*
 * Checks how computed stake rows become point lists, DXF drawings and instrument files. The
 * converters are first run directly on literal rows and on a sample road, and the drawing is also
 * read back by ezdxf in a Python script when that is installed. The fixture tests then drive the
 * dialog through a fake toolkit: compute, queue a file choice, save, and compare the bytes on disk
 * with what the same converters return. Those later tests therefore check the choice of format,
 * the file name, the messages and the saved flag, while the content itself is pinned down by the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StakeDialog.hpp"
#include "exchange/Dxf.hpp"
#include "exchange/PointList.hpp"
#include "exchange/StakeExport.hpp"
#include "geometry/Constants.hpp"
#include "stakes/ChainageTable.hpp"
#include "stakes/ResultExport.hpp"
#include "stakes/ResultHeaders.hpp"
#include "stakes/StakeLine.hpp"
#include "tests/support/FakeToolkit.hpp"
#include "tests/support/LandXmlFixtures.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using testing::RoadRecords;

/// Coordinate lines of the centre line of `records` from `from` to `to` every `step` metres.
std::vector<std::string> CentreStakes(const std::vector<std::string>& records, double from,
                                      double to, double step) {
  // FindBracketRows numbers the records from 1, so each row number is lowered by one before it
  // indexes the vector. The chainage grows by repeated addition, which is exact for whole metres:
  // 20 to 780 by 20 gives 39 stakes with 780 included. A step such as 0.1 gathers rounding and
  // could miss the last stake.
  const ChainageTable table = BuildChainageTable(records);
  std::vector<std::string> rows;
  for (double c = from; c <= to; c += step) {
    const BracketRows b = FindBracketRows(table, c);
    rows.push_back(ComputeStakeLine(c, records[static_cast<std::size_t>(b.first - 1)],
                                    records[static_cast<std::size_t>(b.second - 1)], 0.0, PI * 0.5,
                                    Coordinates, {}, {}, "", ""));
  }
  return rows;
}

// A result row holds the northing (X) before the easting (Y); the point list swaps them and leaves
// code and height empty. A row with only a chainage gives zeros for both coordinates. Where X
// fills its column and touches Y, as in 123456789012.0000.000, the split falls after the third
// decimal: 123456789012.000 and 0.000.
TEST(PointList, NameCodeEastingNorthingHeight) {
  struct Case {
    const char* row;
    const char* line;
  } cases[] = {
      {"100.000     3456789.123   501234.567  0.0000    直线段    ",
       "100.000,,501234.567,3456789.123,\r\n"},
      {"-5.5        -12.5         7           359.5959  缓曲段    ", "-5.500,,7.000,-12.500,\r\n"},
      {"0.000       123456789012.0000.000       0.0000    直线段    ",
       "0.000,,0.000,123456789012.000,\r\n"},
      {"7", "7.000,,0.000,0.000,\r\n"},
      // An X that overflowed its column shifts Y: both are read as the CAD export reads them.
      {"0.000       -1234567890123.4565000.000    0.0000    直线段    ",
       "0.000,,5000.000,-1234567890123.456,\r\n"},
  };
  // Rows converted one at a time and then together must give the same bytes, so the list has no
  // heading, no trailer and nothing carried from one row to the next.
  std::vector<std::string> rows;
  std::string all;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(PointListFromResults({c.row}), c.line);
    rows.push_back(c.row);
    all += c.line;
  }
  EXPECT_EQ(PointListFromResults(rows), all);
  EXPECT_EQ(PointListFromResults({}), "");
}

// The order of the entries is part of the contract, because the dialog picks the format by the
// position of the chosen filter. The five instrument forms stand in a row, so
// INSTRUMENT_FILTER_INDEX + 1 is GSI-16 in tenths of a millimetre and + 4 is PNEZD. The second
// case shows that a list ending in a single bar still comes out closed with two.
TEST(PointList, FiltersFollowTheTableForms) {
  EXPECT_EQ(WithPointExportFilters(RESULT_FILE_FILTER),
            "普通格式 (*.txt)|*.txt|CAD 格式 (*.txt)|*.txt|DXF 图形 (*.dxf)|*.dxf|"
            "坐标点列表 (*.dat)|*.dat|"
            "GSI-16 毫米 (*.gsi)|*.gsi|GSI-16 0.1毫米 (*.gsi)|*.gsi|GSI-8 毫米 (*.gsi)|*.gsi|"
            "GSI-8 0.1毫米 (*.gsi)|*.gsi|PNEZD (*.csv)|*.csv||");
  EXPECT_EQ(WithPointExportFilters("A (*.a)|*.a|"),
            "A (*.a)|*.a|DXF 图形 (*.dxf)|*.dxf|坐标点列表 (*.dat)|*.dat|"
            "GSI-16 毫米 (*.gsi)|*.gsi|GSI-16 0.1毫米 (*.gsi)|*.gsi|GSI-8 毫米 (*.gsi)|*.gsi|"
            "GSI-8 0.1毫米 (*.gsi)|*.gsi|PNEZD (*.csv)|*.csv||");
}

// Looks at the ends, the change points, the number and the order of the vertices. How near the
// chords pass to the stakes is measured by the script in ReadBackByEzdxf.
TEST(Dxf, CentreLineFollowsTheCurvesWithinAMillimetre) {
  const std::vector<std::string> records = RoadRecords();
  const std::vector<ResultPoint> line = CentreLinePoints(records, 50, 700);
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line.front().chainage, 50);
  EXPECT_EQ(line.back().chainage, 700);
  // Every change point in the range is a vertex; arcs and transitions are sampled.
  for (double c : {100.0, 180.0, 330.0, 410.0, 530.0, 590.0, 680.0}) {
    bool found = false;
    // The comparison is exact on purpose: a change point has to be a vertex itself, not merely lie
    // near a sampled one.
    for (const ResultPoint& p : line) found = found || p.chainage == c;
    EXPECT_TRUE(found) << c;
  }
  // Over the 650 m range, these bounds keep the mean spacing of the vertices between about 0.33 m
  // and 3.25 m: fine enough for the curves without swelling the drawing.
  EXPECT_GT(line.size(), 200u);
  EXPECT_LT(line.size(), 2000u);
  // Strictly rising chainages also mean that a change point shared by two elements appears once,
  // not as the end of one and again as the start of the next.
  for (std::size_t i = 1; i < line.size(); ++i) ASSERT_LT(line[i - 1].chainage, line[i].chainage);
  // One record has no following record to close an element, so there is no line to draw.
  EXPECT_TRUE(CentreLinePoints({records[0]}, 0, 10).empty());
  // An arc between two records at one point has no centre: nothing of it is drawn.
  const std::vector<std::string> degenerate = {
      ControlRecord::compose("0", "圆曲线", "0", "10", "20"),
      ControlRecord::compose("5", "终点", "∞", "10", "20")};
  for (const ResultPoint& p : CentreLinePoints(degenerate, 0, 5))
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.chainage;
}

/// A python3 that has ezdxf, or empty.
std::string PythonWithEzdxf() {
  // The python3 found first on the PATH may be a separate installation without ezdxf, so the
  // system one is tried as well. The probe exits with 0 only if the import succeeds.
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    const std::string probe = std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return {};
}

// The drawing as a real DXF reader sees it: layers, a point and a label per stake at
// (easting, northing), and a centre line that passes every centre stake.
constexpr const char* READ_BACK = R"(
import math, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
assert doc.dxfversion == "AC1009", doc.dxfversion
auditor = doc.audit()
assert not auditor.has_errors, [str(e.message) for e in auditor.errors]
for name in ("STAKES", "LABELS", "CENTRELINE"):
    assert doc.layers.has_entry(name), name
msp = doc.modelspace()
points = [e for e in msp if e.dxftype() == "POINT"]
texts = [e for e in msp if e.dxftype() == "TEXT"]
polylines = [e for e in msp if e.dxftype() == "POLYLINE"]
rows = [line.split(",") for line in open(sys.argv[2], newline="").read().split("\r\n") if line]
assert len(points) == len(texts) == len(rows), (len(points), len(texts), len(rows))
for p, t, r in zip(points, texts, rows):
    assert p.dxf.layer == "STAKES" and t.dxf.layer == "LABELS"
    assert abs(p.dxf.location.x - float(r[2])) < 1e-6 and abs(p.dxf.location.y - float(r[3])) < 1e-6, (p.dxf.location, r)
    assert t.dxf.text == r[0], (t.dxf.text, r[0])
    assert abs(t.dxf.insert.y - float(r[3])) < 1e-6
first = points[0].dxf.location
assert abs(first.x - float(sys.argv[3])) < 1e-6 and abs(first.y - float(sys.argv[4])) < 1e-6, first
assert len(polylines) == 1 and polylines[0].dxf.layer == "CENTRELINE"
vertices = [(v[0], v[1]) for v in polylines[0].points()]
def distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)
for p in points:
    q = (p.dxf.location.x, p.dxf.location.y)
    d = min(distance(q, vertices[i], vertices[i + 1]) for i in range(len(vertices) - 1))
    assert d < 0.0015, (q, d)
# The stakes are rounded to the millimetre, the vertices are not.
assert math.dist(vertices[0], (first.x, first.y)) < 0.001
last = points[-1].dxf.location
assert math.dist(vertices[-1], (last.x, last.y)) < 0.001
print("read back", len(points), "stakes and", len(vertices), "vertices")
)";

TEST(Dxf, ReadBackByEzdxf) {
  const std::string python = PythonWithEzdxf();
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is not installed";
  testing::TempFolder dir;
  const std::vector<std::string> records = RoadRecords();
  const std::vector<std::string> rows = CentreStakes(records, 20, 780, 20);
  const std::string dxf = DxfFromResults(rows, records);
  // Each line feed must follow a carriage return, so a bare LF anywhere in the drawing fails here
  // with its byte offset.
  for (std::size_t i = dxf.find('\n'); i != std::string::npos; i = dxf.find('\n', i + 1))
    ASSERT_EQ(dxf[i - 1], '\r') << i;
  // Binary mode keeps the CR LF pairs as they are. Each stream is a temporary that closes at the
  // end of its statement, so the files are complete before Python opens them.
  std::ofstream(dir / "road.dxf", std::ios::binary) << dxf;
  // The point list is the script's reference for names and coordinates; it must come from the same
  // rows as the drawing, in the same order.
  std::ofstream(dir / "road.dat", std::ios::binary) << PointListFromResults(rows);
  std::ofstream(dir / "check.py") << READ_BACK;
  // The first stake, at 20 on the first straight north: easting 501000, northing 3401020.
  const std::string command = python + " " + (dir / "check.py").string() + " " +
                              (dir / "road.dxf").string() + " " + (dir / "road.dat").string() +
                              " 501000 3401020 > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  // A failed assert in the script gives a nonzero status, and its traceback, caught in out.txt,
  // becomes the failure message.
  EXPECT_EQ(status, 0) << testing::ReadFileBytes(dir / "out.txt");
}

class PointExportCommand : public ::testing::Test {
 protected:
  PointExportCommand() {
    dialog.onInitDialog(f.window);
    for (const std::string& r : RoadRecords()) f.window.insertRow(ID_CONTROL_LIST, -1, r);
  }
  // Stakes from 100 to 400 every 50 m make seven results, the number the tests below insist on
  // before they save.
  void compute() {
    f.window.type(ID_START, "100");
    f.window.type(ID_END, "400");
    f.window.type(ID_INTERVAL, "50");
    dialog.onCompute();
  }
  // Drops the first row of the list, which is the heading, so that the rest matches what the
  // converters take. The list must not be empty: erasing begin() of an empty vector is undefined.
  std::vector<std::string> results() const {
    std::vector<std::string> rows = f.window.rows(ID_RESULT_LIST);
    rows.erase(rows.begin());
    return rows;
  }

  testing::TempFolder dir;
  testing::MainWindowFixture f;
  // Declared after f because it is built from f.toolkit, and members are constructed in the order
  // of their declaration.
  StakeDialog dialog{f.toolkit};
};

TEST_F(PointExportCommand, FileTypesAfterTheTablesWriteTheDrawingAndThePointList) {
  compute();
  ASSERT_EQ(results().size(), 7u);
  // A chosen name ending in .txt gets the extension of the selected type, while another extension,
  // as in points.csv, is kept.
  struct Case {
    int filter;
    const char* chosen;
    const char* written;
    std::string bytes;
  } cases[] = {
      {DXF_FILTER_INDEX, "r.txt", "r.dxf", DxfFromResults(results(), RoadRecords())},
      {POINT_LIST_FILTER_INDEX, "r.txt", "r.dat", PointListFromResults(results())},
      {POINT_LIST_FILTER_INDEX, "points.csv", "points.csv", PointListFromResults(results())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    dialog.resultsSaved = 0;
    f.toolkit.fileChoices.push_back({dir / c.chosen, c.chosen, c.filter});
    dialog.onSaveResults();
    EXPECT_EQ(testing::ReadFileBytes(dir / c.written), c.bytes);
    EXPECT_EQ(dialog.resultsSaved, 1);
  }
  EXPECT_FALSE(fs::exists(dir / "r.txt"));
  EXPECT_TRUE(f.toolkit.shown.empty());
  // Writing r.dxf again over the one there asks first; No leaves it.
  std::ofstream(dir / "r.dxf") << "old";
  f.toolkit.answers = {ui::IDNO};
  f.toolkit.fileChoices.push_back({dir / "r.txt", "r.txt", DXF_FILTER_INDEX});
  dialog.onSaveResults();
  // The picker returned r.txt, which does not exist, so the question can only come from a check on
  // the final name r.dxf.
  EXPECT_EQ(f.toolkit.messages(), std::vector<std::string>{"文件已存在，是否覆盖?"});
  EXPECT_EQ(testing::ReadFileBytes(dir / "r.dxf"), "old");
}

TEST_F(PointExportCommand, InstrumentFileTypesWriteGsiAndPnezdOrRefuseWhatDoesNotFit) {
  compute();
  const std::vector<std::string> rows = results();
  ASSERT_EQ(rows.size(), 7u);
  // Produces the reference bytes and reports the converter's own error if it refuses rows that
  // ought to fit.
  auto expected = [&](InstrumentForm form, GsiUnit unit) {
    std::string bytes, error;
    EXPECT_TRUE(InstrumentFileFromResults(rows, form, unit, bytes, error)) << error;
    return bytes;
  };
  struct Case {
    int filter;
    const char* chosen;
    const char* written;
    std::string bytes;
  } cases[] = {
      {INSTRUMENT_FILTER_INDEX, "r.txt", "r.gsi", expected(InstrumentForm::Gsi16, GsiUnit::Millimetre)},
      {INSTRUMENT_FILTER_INDEX + 1, "tenth.gsi", "tenth.gsi",
       expected(InstrumentForm::Gsi16, GsiUnit::TenthMillimetre)},
      {INSTRUMENT_FILTER_INDEX + 4, "r.txt", "r.csv", expected(InstrumentForm::Pnezd, GsiUnit::Millimetre)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    dialog.resultsSaved = 0;
    f.toolkit.fileChoices.push_back({dir / c.chosen, c.chosen, c.filter});
    dialog.onSaveResults();
    EXPECT_EQ(testing::ReadFileBytes(dir / c.written), c.bytes);
    EXPECT_EQ(dialog.resultsSaved, 1);
  }
  // If the unit were lost between filter and converter, both GSI-16 files would hold the same
  // bytes.
  EXPECT_NE(testing::ReadFileBytes(dir / "tenth.gsi"), testing::ReadFileBytes(dir / "r.gsi"));
  EXPECT_NE(testing::ReadFileBytes(dir / "r.csv").find("100.000,"), std::string::npos);
  EXPECT_TRUE(f.toolkit.shown.empty());
  // Grid coordinates need more than GSI-8's eight digits: refused, nothing written.
  for (int filter : {INSTRUMENT_FILTER_INDEX + 2, INSTRUMENT_FILTER_INDEX + 3}) {
    dialog.resultsSaved = 0;
    // Messages pile up in the fake toolkit; without this the second pass would count two. As an
    // example of the refusal, a northing of 3401020 m is 3401020000 in millimetres, ten digits,
    // and one more in tenths.
    f.toolkit.shown.clear();
    f.toolkit.fileChoices.push_back({dir / "g8.gsi", "g8.gsi", filter});
    dialog.onSaveResults();
    ASSERT_EQ(f.toolkit.messages().size(), 1u);
    EXPECT_NE(f.toolkit.messages()[0].find("GSI-8"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "g8.gsi"));
    EXPECT_EQ(dialog.resultsSaved, 0);
  }
}

// Setting-out rows hold no coordinates, so both the drawing and the instrument file are refused
// with a message. The row is put into the list by hand, without computing.
TEST_F(PointExportCommand, SettingOutResultsHaveNoPointsToWrite) {
  f.window.setChecked(ID_COORDINATES_MODE, false);
  f.window.setChecked(ID_SETTING_OUT_MODE, true);
  dialog.onSettingOutMode();
  f.window.insertRow(ID_RESULT_LIST, -1, "0.000       89.59599    100.000   S1        O1        ");
  dialog.resultsSaved = 0;
  f.toolkit.fileChoices.push_back({dir / "r.dxf", "r.dxf", DXF_FILTER_INDEX});
  dialog.onSaveResults();
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  EXPECT_NE(f.toolkit.messages()[0].find("逐桩坐标"), std::string::npos);
  // The refusal has to come before the file is opened, or an empty one would be left behind.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(dialog.resultsSaved, 0);
  f.toolkit.fileChoices.push_back({dir / "r.gsi", "r.gsi", INSTRUMENT_FILTER_INDEX});
  dialog.onSaveResults();
  // The messages were not cleared, so the second refusal is found at index 1.
  ASSERT_EQ(f.toolkit.messages().size(), 2u);
  EXPECT_EQ(f.toolkit.messages()[1], INSTRUMENT_EXPORT_NEEDS_COORDINATES);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace kelvane
