/*
 * Builds fixed-column listing lines and checks three things: which start columns ColumnCuts
 * reports, that a minority of odd lines reports nothing, and which date texts count as having
 * separators.
 */
#include "run/column_cuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listing lines: name at 1, size ending in column 24 (room for 12,000,238), date at 27 as
// MM-DD-YY, description at 37.
std::string Listing(const std::string& name, const std::string& size, const std::string& date,
                    const std::string& desc) {
  // The 36 blanks reach column 36, so the description appended after them starts in column 37; the
  // size is right-aligned so that its last character is at index 23.
  std::string line(36, ' ');
  line.replace(0, name.size(), name);
  line.replace(24 - size.size(), size.size(), size);
  line.replace(26, date.size(), date);
  return line + desc;
}

TEST(ColumnCuts, MostEntriesDecideWhetherAColumnCutsIntoAField) {
  const std::vector<std::string> lines = {
      Listing("ONE.ZIP", "12,000,238", "12-12-26", "First"),
      Listing("TWO.ZIP", "1,000,001", "01-02-93", "Second"),
      Listing("THREE.ZIP", "2,300,000", "11-30-93", "Third"),
  };
  struct Case {
    const char* name;
    int16_t size_at, date_at, desc_at;
    std::vector<std::string> findings;
  };
  // With size at 18, column 17 holds the '0' of 12,000,238 and the ',' of the other two sizes, so
  // all 3 entries hit. With date at 28, both date watches hit: column 27 holds the date's first
  // digit, and the date text read from column 28 starts "2-12-26", which has a digit at place 3.
  const Case cases[] = {
      {"columns on the fields", 15, 27, 37, {}},
      {"size column inside the number",
       18,
       27,
       37,
       {"/STARTSIZEAT=18: 3 of 3 entries have a character other than a blank in column 17, so the "
        "size field starts inside a number or word (first UP.LST:1: \"ONE.ZIP       12,000,238  "
        "12-12-26  First\")"}},
      {"date column one too far",
       15,
       28,
       37,
       {"/STARTDATEAT=28: 3 of 3 entries have a character other than a blank in column 27, so the "
        "date field starts inside a number or word (first UP.LST:1: \"ONE.ZIP       12,000,238  "
        "12-12-26  First\")",
        "/STARTDATEAT=28: 3 of 3 date texts lack the separators of MM-DD-YY at places 3 and 6 "
        "(first UP.LST:1: \"ONE.ZIP       12,000,238  12-12-26  First\")"}},
      {"description inside a word",
       15,
       27,
       38,
       {"/STARTDESCAT=38: 3 of 3 entries have a character other than a blank in column 37, so "
        "the description field starts inside a number or word (first UP.LST:1: \"ONE.ZIP       "
        "12,000,238  12-12-26  First\")"}},
      {"fields switched off", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    RunSettings settings;
    settings.StartSizeAt = c.size_at;
    settings.StartDateAt = c.date_at;
    settings.StartDescAt = c.desc_at;
    ColumnCuts cuts(settings);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      cuts.Entry(static_cast<long long>(i) + 1, lines[i]);
    }
    EXPECT_EQ(cuts.Findings("UP.LST"), c.findings) << c.name;
  }
}

TEST(ColumnCuts, AMinorityOfOddLinesIsNoFinding) {
  RunSettings settings;
  settings.StartSizeAt = 15;
  settings.StartDateAt = 27;
  settings.StartDescAt = 37;
  ColumnCuts cuts(settings);
  cuts.Entry(1, Listing("ONE.ZIP", "1", "12-12-26", "First"));
  cuts.Entry(2, Listing("TWO.ZIP", "2", "1/2/93", "Odd date"));
  cuts.Entry(3, Listing("THREE.ZIPPED", "3", "11-30-93", "Long name runs into the size"));
  cuts.Entry(4, "SHORT");
  EXPECT_TRUE(cuts.Findings("UP.LST").empty());
}

TEST(ColumnCuts, DateSeparators) {
  EXPECT_TRUE(HasDateSeparators("12-12-26"));
  EXPECT_TRUE(HasDateSeparators("12/12/26"));
  EXPECT_TRUE(HasDateSeparators("12.12.26"));
  // A one-digit month moves the separator to place 2, so place 3 holds a digit and these fail.
  EXPECT_FALSE(HasDateSeparators("2-12-26 "));
  EXPECT_FALSE(HasDateSeparators("1/22/93 "));
  EXPECT_FALSE(HasDateSeparators("12 12 26"));
  EXPECT_FALSE(HasDateSeparators("12-1"));
}

}  // namespace
