/*
 * Feeds YearCrossing tables of date keys, numbering the lines from 1. For each case it checks
 * Found, Line and both two-digit years, or empty years when there is no crossing.
 */
#include "run/year_crossing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(YearCrossing, FindsTheFirstYearThatRunsAcross99To00) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    long long line;  // 0: none
    const char* year;
    const char* previous;
  };
  // In "a short step back then across" the previous year is 98, not 99. Every key that does not
  // cross replaces the year compared against, even when it is out of order, so the crossing found
  // is the 95-year drop from 98 to 03.
  const Case cases[] = {
      {"one century", {"930101", "931231", "940105"}, 0, "", ""},
      {"across", {"950101", "991231", "050101", "250101"}, 3, "05", "99"},
      {"slightly out of order", {"940101", "930101", "950101"}, 0, "", ""},
      {"non-digit years are passed over", {"990101", "--9101", "000101"}, 3, "00", "99"},
      {"a short step back then across", {"990101", "980101", "030101"}, 3, "03", "98"},
  };
  for (const Case& c : cases) {
    YearCrossing years;
    long long line = 0;
    for (const char* text : c.keys) {
      MergeKey key;
      key.Assign(text);
      years.Key(++line, key);
    }
    EXPECT_EQ(years.Found(), c.line > 0) << c.name;
    EXPECT_EQ(years.Line(), c.line) << c.name;
    EXPECT_EQ(years.Year(), c.year) << c.name;
    EXPECT_EQ(years.PreviousYear(), c.previous) << c.name;
  }
}

}  // namespace
