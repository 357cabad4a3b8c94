/*
 * Checks padding and number texts with fixed examples and against snprintf, then repeats number
 * checks under a locale with a decimal comma. The snprintf comparison needs the C locale, so the
 * locale test puts back the one it found.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "text/NumberText.hpp"
#include "text/PadRight.hpp"
#include "text/TimeText.hpp"

namespace kelvane {
namespace {

// The width counts bytes: 直线段 has six in GBK, so a width of 10 adds four blanks.
TEST(PadRight, PadsNeverCuts) {
  EXPECT_EQ(PadRight("abc", 5), "abc  ");
  EXPECT_EQ(PadRight("abcdef", 5), "abcdef");
  EXPECT_EQ(PadRight("直线段", 10), "直线段    ");
  EXPECT_EQ(PadRight("直线段", 10).size(), 10u);
}

// Reading stops at the first character that cannot continue the number, and no number gives 0:
// "1e" is 1, and "0x10" is the 0 before the x.
TEST(NumberText, ScanReadsLeadingDecimalOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},      {"  -2.25abc", -2.25}, {"abc", 0.0},  {"", 0.0},
      {"inf", 0.0},      {"nan", 0.0},          {"0x10", 0.0}, {"1e3", 1000.0},
      {"1e", 1.0},       {".5", 0.5},           {"5.", 5.0},   {"+7", 7.0},
      {"-", 0.0},        {".", 0.0},            {"1.5x", 1.5}, {"\t12 34", 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScanDouble(c.text), c.value);
  }
}

TEST(NumberText, ParseNeedsOneWholeNumber) {
  double v = 0;
  EXPECT_TRUE(ParseDouble(" 12.5 ", v));
  EXPECT_EQ(v, 12.5);
  for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "0x10", "1 2", " "}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseDouble(bad, v));
  }
  int i = 0;
  EXPECT_TRUE(ParseInt(" -42 ", i));
  EXPECT_EQ(i, -42);
  EXPECT_FALSE(ParseInt("4.2", i));
  // Above the largest int, 2147483647, so it is refused, not cut.
  EXPECT_FALSE(ParseInt("99999999999", i));
}

TEST(NumberText, FormatsAsTheCLibraryInTheCLocale) {
  EXPECT_EQ(FormatFixed(1.5, 3), "1.500");
  EXPECT_EQ(FormatFixed(-7.5, 3), "-7.500");
  EXPECT_EQ(FormatFixed(0.785398163, 6), "0.785398");
  // Reference: glibc's printf in the C locale (the test process has not changed its locale).
  for (double v : {2.0005, 1.0005, -0.0005, 1234567.8915, 0.1 + 0.2, 1e-7, 4294967295.0}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f|%f", v, v);
    EXPECT_EQ(FormatFixed(v, 3) + "|" + FormatFixed(v, 6), expected) << v;
  }
  EXPECT_EQ(FormatGeneral(50.0), "50");
  EXPECT_EQ(FormatGeneral(0.1), "0.1");
  EXPECT_EQ(FormatGeneral(1e20), "1e+20");
  // Fifteen significant digits: six before the point, nine after it.
  EXPECT_EQ(FormatGeneral(123456.789012345678), "123456.789012346");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The numbers and time texts must not move under a locale with a decimal comma.
TEST(TextLocale, DecimalCommaLocaleChangesNothing) {
  // Copied, because the next setlocale call may overwrite the returned text.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so the skip has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  char check[16];
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  EXPECT_STREQ(check, "1,5");  // the locale is really in force
  EXPECT_EQ(ScanDouble("1.5"), 1.5);
  // The comma ends the number even where the locale makes it the decimal sign.
  EXPECT_EQ(ScanDouble("1,5"), 1.0);
  double v = 0;
  EXPECT_TRUE(ParseDouble("-7.25", v));
  EXPECT_EQ(v, -7.25);
  EXPECT_EQ(FormatFixed(1.5, 3), "1.500");
  EXPECT_EQ(FormatGeneral(0.25), "0.25");
  // 2005-03-05 12:00 UTC, well inside March in every time zone.
  EXPECT_EQ(FormatLocalTime(1110024000, "%b %y"), "Mar 05");
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace kelvane
