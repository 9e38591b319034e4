// Digit groups and decimal marks as each language writes them.
#include "game/shell/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

// Pins the text NumberFormat produces for whole and fractional numbers. One table sends each value
// through four languages, so a change to one language's rule shows up beside the others; the
// second test adds the decimal mark and the rounding to one place. Spanish leaves four digits
// ungrouped (1000) but groups five (12.345), and Russian groups with a no-break space.
TEST(NumberFormatTest, DigitGroupsPerLanguage) {
  struct Case {
    long long value;
    const char* en;
    const char* es;
    const char* pt;
    const char* ru;
  } cases[] = {
      {0, "0", "0", "0", "0"},
      {999, "999", "999", "999", "999"},
      {1000, "1,000", "1000", "1.000", "1\u00a0000"},
      {12345, "12,345", "12.345", "12.345", "12\u00a0345"},
      {9999999, "9,999,999", "9.999.999", "9.999.999", "9\u00a0999\u00a0999"},
      {-1234567, "-1,234,567", "-1.234.567", "-1.234.567", "-1\u00a0234\u00a0567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberFormat::integer(c.value, "en"), c.en);
    EXPECT_EQ(NumberFormat::integer(c.value, "es"), c.es);
    EXPECT_EQ(NumberFormat::integer(c.value, "pt"), c.pt);
    EXPECT_EQ(NumberFormat::integer(c.value, "ru"), c.ru);
  }
  EXPECT_EQ(NumberFormat::integer(1234, "de"), "1,234") << "another language is written as English";
}

TEST(NumberFormatTest, DecimalMarksPerLanguage) {
  EXPECT_EQ(NumberFormat::decimal(545.6, 1, "en"), "545.6");
  for (const char* language : {"es", "pt", "ru"}) EXPECT_EQ(NumberFormat::decimal(545.6, 1, language), "545,6");
  // 12345.25 is exact in binary, so this is a true tie between .2 and .3, and the even digit wins.
  EXPECT_EQ(NumberFormat::decimal(12345.25, 1, "en"), "12,345.2");
  EXPECT_EQ(NumberFormat::decimal(12345.25, 1, "pt"), "12.345,2");
  EXPECT_EQ(NumberFormat::decimal(1234.5, 1, "es"), "1234,5");
  EXPECT_EQ(NumberFormat::decimal(-0.01, 1, "en"), "0.0") << "no minus on a number that shows as zero";
  EXPECT_EQ(NumberFormat::decimal(-2.5, 1, "ru"), "-2,5");
}

}  // namespace
