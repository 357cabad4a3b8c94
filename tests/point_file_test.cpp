// Point files: separators, encodings, skipped and refused lines, and bounded reading.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exchange/PointFile.hpp"
#include "tests/support/TestFiles.hpp"

namespace kelvane {
namespace {

struct Expected {
  std::string name;
  double x, y;
};

// The size is asserted first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, and the calling test goes on. Coordinates are compared exactly, so the parser must
// arrive at the same double as the compiler does for the literal.
void ExpectPoints(const PointFileContent& c, const std::vector<Expected>& expected) {
  ASSERT_EQ(c.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.points[i].name, expected[i].name);
    EXPECT_EQ(c.points[i].point.x, expected[i].x);
    EXPECT_EQ(c.points[i].point.y, expected[i].y);
  }
}

TEST(PointFile, ParsesEachSeparatorAndEncoding) {
  // "桩一" in UTF-8 is E6 A1 A9 E4 B8 80; the literals of this file are GBK.
  const std::string utf8Name = "\xE6\xA1\xA9\xE4\xB8\x80";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Expected> points;
    // Line numbers count from 1 and include blank and comment lines. In the case with bad lines, 1
    // is a heading whose coordinates are not numbers, 5 has a field too many, 6 has an empty name,
    // 7 overflows a double with 1e999, and 10 mixes blanks with a comma.
    std::vector<int> bad;
  } cases[] = {
      {"comma, tab and blanks, LF and CR LF, no final line end",
       "P1,100.5,200.25\r\nP2\t300\t-400\n  P3   5e2   6E2  \nP4 , 1 , 2",
       {{"P1", 100.5, 200.25}, {"P2", 300, -400}, {"P3", 500, 600}, {"P4", 1, 2}},
       {}},
      {"UTF-8 name becomes GBK",
       utf8Name + ",3456789.012,501234.567\n",
       {{"桩一", 3456789.012, 501234.567}},
       {}},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF" + utf8Name + "\t1\t2\r\n",
       {{"桩一", 1, 2}},
       {}},
      {"GBK name kept", std::string("桩一 1 2\n桩二,3,4\n"), {{"桩一", 1, 2}, {"桩二", 3, 4}}, {}},
      // D7 AE D2 BB is well-formed UTF-8 too, of two letters that GBK lacks.
      {"GBK that is UTF-8 by chance", std::string("桩一,1,2\n"), {{"桩一", 1, 2}}, {}},
      {"UTF-8 question marks are kept",
       "P?,1,2\n" + utf8Name + "?,3,4\n",
       {{"P?", 1, 2}, {"桩一?", 3, 4}},
       {}},
      {"a name with blanks between commas", "K1 left , 10, 20\n", {{"K1 left", 10, 20}}, {}},
      {"blank and comment lines are skipped but counted",
       "# name,X,Y\n\n   \t\n  # indented\nA,1,2\r\n\r\nB,3,4\n",
       {{"A", 1, 2}, {"B", 3, 4}},
       {}},
      {"bad lines are named and the rest is read",
       "name,X,Y\nA,1,2\nB,abc,5\nC,1\nD,1,2,3\n,1,2\nE 1e999 2\nF,1,2x\nG,7,8\nH 1,5 2\n",
       {{"A", 1, 2}, {"G", 7, 8}},
       {1, 3, 4, 5, 6, 7, 8, 10}},
      {"bytes that are neither stay as they are", "\xFF\xFE,1,2\n", {{"\xFF\xFE", 1, 2}}, {}},
      {"empty", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PointFileContent content = ParsePointFile(c.bytes);
    ExpectPoints(content, c.points);
    EXPECT_EQ(content.badLines, c.bad);
  }
}

// Random bytes from an alphabet of separators, digits, line ends and pieces of GBK and UTF-8:
// every line that is neither blank nor a comment is a point or a bad line, in order.
TEST(PointFile, EveryLineOfRandomBytesIsAPointOrABadLine) {
  // The UTF-8 character is cut into two pieces so that broken sequences turn up as well. The zero
  // byte needs the counted constructor, since a plain literal would end at it and add nothing.
  const std::vector<std::string> pieces = {
      ",", "\t", " ", "\r\n", "\n",       "\r",   "#",    "1",     "2.5",
      "-", "e",  "P", "桩",   "\xE6\xA1", "\xA9", "\xFF", "1e999", std::string(1, '\0')};
  // The fixed seed repeats the same inputs on each run with the same library, so the traced run
  // number is enough to find a failure again.
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 60);
  for (int run = 0; run < 3000; ++run) {
    std::string bytes;
    for (std::size_t n = length(rng); n > 0; --n) bytes += pieces[pick(rng)];
    const PointFileContent c = ParsePointFile(bytes);
    std::size_t lines = 0;
    std::size_t start = 0;
    // Counted on the bytes as they are: line ends, blanks and "#" are the same in both codes.
    const std::string& text = bytes;
    // Counts lines independently of the parser. A line feed at the very end starts no further
    // line, and a last line without one still counts.
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      // Only one carriage return belongs to the line end. Any other is content, so a line holding
      // just a spare one is not blank and has to be reported.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line[first] != '#') ++lines;
    }
    SCOPED_TRACE(run);
    EXPECT_EQ(c.points.size() + c.badLines.size(), lines);
    // Strictly rising numbers rule out a line reported twice as well as one out of order.
    for (std::size_t i = 1; i < c.badLines.size(); ++i) EXPECT_LT(c.badLines[i - 1], c.badLines[i]);
  }
}

TEST(PointFile, ReadsOnlyRegularFilesOfBoundedSize) {
  testing::TempFolder folder;
  const auto good = folder / "points.txt";
  std::ofstream(good, std::ios::binary) << "P1,1,2\nP2,3\n";
  const auto fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto large = folder / "large.txt";
  std::ofstream(large, std::ios::binary) << "P1,1,2\n";
  // One byte past the limit. The file begins with a valid point, so only its size can be the
  // reason for the refusal.
  std::filesystem::resize_file(large, MAX_POINT_FILE_BYTES + 1);  // sparse

  PointFileContent content;
  EXPECT_EQ(ReadPointFile(good, content), PointFileStatus::Read);
  ExpectPoints(content, {{"P1", 1, 2}});
  // A bad line does not fail the read: the status stays Read, and the good point is delivered
  // beside the number of the bad line.
  EXPECT_EQ(content.badLines, std::vector<int>{2});

  const std::pair<std::filesystem::path, PointFileStatus> refused[] = {
      {folder / "missing.txt", PointFileStatus::CannotOpen},
      {folder.path(), PointFileStatus::CannotOpen},
      {fifo, PointFileStatus::CannotOpen},  // would block a plain open
      {"/dev/zero", PointFileStatus::CannotOpen},
      {large, PointFileStatus::TooLarge},
  };
  for (const auto& [path, status] : refused) {
    SCOPED_TRACE(path.string());
    PointFileContent untouched;
    // Seeded with one point to show that a refused file leaves the caller's content as it was.
    untouched.points.push_back({"kept", {1, 1}});
    EXPECT_EQ(ReadPointFile(path, untouched), status);
    EXPECT_EQ(untouched.points.size(), 1u);
  }
  EXPECT_STREQ(PointFileStatusMessage(PointFileStatus::CannotOpen), "无法打开文件!");
  EXPECT_STREQ(PointFileStatusMessage(PointFileStatus::TooLarge), "文件过大，无法打开!");
}

// No bad lines give an empty text. Two are both named, while of eleven the first ten are listed
// and 等 ("and so on") stands for the rest, which keeps the message short.
TEST(PointFile, BadLineMessageNamesTheFirstTen) {
  EXPECT_EQ(BadPointLinesMessage({}), "");
  EXPECT_EQ(BadPointLinesMessage({3, 8}), "点文件第3、8行无法识别，已跳过!");
  EXPECT_EQ(BadPointLinesMessage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
            "点文件第1、2、3、4、5、6、7、8、9、10等行无法识别，已跳过!");
}

}  // namespace
}  // namespace kelvane
