// Composing and splitting the 58-byte control record, with the examples of its format.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "control/ControlRecord.hpp"

namespace kelvane {
namespace {

TEST(ControlRecord, ComposesTheFieldsAtTheirWidthsAndSplitsThemBack) {
  const std::string record =
      ControlRecord::compose("100", "直线", "∞", "3456789.012", "501234.567");
  // Written out byte by byte: each text, then the spaces up to 12, 10, 12, 12 and 12 bytes
  // ("直线" and "∞" are 4 and 2 GBK bytes).
  const std::string expected = std::string("100") + std::string(9, ' ') + "直线" +
                               std::string(6, ' ') + "\xA1\xDE" + std::string(10, ' ') +
                               "3456789.012 " + "501234.567  ";
  EXPECT_EQ(record, expected);
  // The widths add up to 12 + 10 + 12 + 12 + 12 = 58 bytes when no text is longer than its field.
  EXPECT_EQ(record.size(), CONTROL_RECORD_SIZE);

  const ControlRecord::Fields f = ControlRecord::split(record);
  EXPECT_EQ(f.chainage, "100");
  EXPECT_EQ(f.lineType, "直线");
  EXPECT_EQ(f.radius, "∞");
  EXPECT_EQ(f.x, "3456789.012");
  EXPECT_EQ(f.y, "501234.567");
}

TEST(ControlRecord, LineTypesFillTheirTenBytes) {
  // The number beside each type is its padding. A Chinese character takes two GBK bytes, so 缓和曲线
  // fills 8 bytes and needs 2 spaces, while 圆曲线 fills 6 and needs 4.
  const std::pair<const char*, std::size_t> types[] = {
      {"缓和曲线", 2}, {"圆曲线", 4}, {"直线", 6}, {"终点", 6}};
  for (const auto& [type, spaces] : types) {
    SCOPED_TRACE(type);
    const std::string record = ControlRecord::compose("0", type, "1", "2", "3");
    // The line type starts at byte 12, straight after the chainage; offsets count bytes, not
    // characters.
    EXPECT_EQ(record.substr(12, 10), std::string(type) + std::string(spaces, ' '));
    EXPECT_EQ(ControlRecord::split(record).lineType, type);
  }
}

TEST(ControlRecord, OnlyTrailingSpacesAreLostOnTheWayBack) {
  // Spaces typed at the end look the same as padding once composed, so "-500  " comes back as
  // "-500". Leading spaces, inner spaces and the tab survive.
  const ControlRecord::Fields f =
      ControlRecord::split(ControlRecord::compose(" 100", "圆曲线", "-500  ", " 1 2", "\t7"));
  EXPECT_EQ(f.chainage, " 100");
  EXPECT_EQ(f.lineType, "圆曲线");
  EXPECT_EQ(f.radius, "-500");
  EXPECT_EQ(f.x, " 1 2");
  EXPECT_EQ(f.y, "\t7");
}

TEST(ControlRecord, ChainageKeyComparesTextNotNumbers) {
  const auto key = [](const char* chainage) {
    // The key is copied into a string of its own in the same expression that composes the record,
    // while that temporary still exists.
    return std::string(
        ControlRecord::chainageKey(ControlRecord::compose(chainage, "直线", "∞", "1", "2")));
  };
  EXPECT_EQ(key("100"), "100         ");
  EXPECT_EQ(key("100"), key("100 "));  // both padded to the same 12 bytes
  // Equal numbers do not make equal keys: "100" and "100.0" differ from the fourth byte on, so a
  // lookup by key needs the chainage as it was written.
  EXPECT_NE(key("100"), key("100.0"));
  EXPECT_NE(key("100"), key(" 100"));
}

TEST(ControlRecord, OverlongTextsAreNotCut) {
  const std::string twelve = "123456.78901";
  const std::string exact = ControlRecord::compose(twelve, "直线", "∞", "1", "2");
  EXPECT_EQ(exact.size(), 58u);
  EXPECT_EQ(exact.substr(12, 4), "直线");

  // The thirteenth byte is kept, so the record grows to 59 bytes. The key is still the first 12
  // bytes and lacks the final "2".
  const std::string thirteen = ControlRecord::compose(twelve + "2", "直线", "∞", "1", "2");
  EXPECT_EQ(thirteen.size(), 59u);
  EXPECT_EQ(ControlRecord::chainageKey(thirteen), twelve);
  EXPECT_EQ(thirteen.substr(13, 4), "直线");  // every later field moves right
}

TEST(ControlRecord, ShortTextsSplitIntoTheFieldsPresent) {
  struct Case {
    std::string text;
    ControlRecord::Fields expected;
  };
  // Missing fields come back empty, not as an error. The third text stops two bytes into the
  // radius. The last keeps the first 12 + 10 + 12 + 12 = 46 bytes, so "4567" becomes the start of
  // Y.
  const Case cases[] = {
      {"", {"", "", "", "", ""}},
      {"100", {"100", "", "", "", ""}},
      {"100         直线      ∞", {"100", "直线", "∞", "", ""}},
      // A 50-byte text ends 8 bytes into the Y field.
      {ControlRecord::compose("1", "终点", "2", "3", "").substr(0, 46) + "4567",
       {"1", "终点", "2", "3", "4567"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ControlRecord::Fields f = ControlRecord::split(c.text);
    EXPECT_EQ(f.chainage, c.expected.chainage);
    EXPECT_EQ(f.lineType, c.expected.lineType);
    EXPECT_EQ(f.radius, c.expected.radius);
    EXPECT_EQ(f.x, c.expected.x);
    EXPECT_EQ(f.y, c.expected.y);
  }
}

}  // namespace
}  // namespace kelvane
