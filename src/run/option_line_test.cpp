/*
 * Checks packing, keyword values, number reading, values kept in their letter case and the century
 * rule against tables of inputs and expected results.
 */
#include "run/option_line.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionLine, PackRemovesBlanksAndEndsWithSlash) {
  std::string line = "/STARTDIR = A.DIR /BATCH ";
  PackOptionLine(line);
  EXPECT_EQ(line, "/STARTDIR=A.DIR/BATCH/");
  // Only blanks are removed: a tab stays in the packed line.
  line = "\t/X Y ";
  PackOptionLine(line);
  EXPECT_EQ(line, "\t/XY/");
}

TEST(OptionLine, ValueRunsToTheNextSlash) {
  struct Case {
    std::string line, keyword, expected;
  };
  // The value stops at the next slash and the first of two occurrences counts; a missing keyword
  // yields the fallback "previous".
  const Case cases[] = {
      {"/STARTDIR=A.DIR/BATCH/", "/STARTDIR=", "A.DIR"}, {"/STARTDIR=/", "/STARTDIR=", ""},
      {"/ADDDATE=12/29/93/", "/ADDDATE=", "12"},         {"/BATCH/", "/STARTDIR=", "previous"},
      {"/NEWDIR=A/NEWDIR=B/", "/NEWDIR=", "A"},          {"/NEWDIR=  A  ", "/NEWDIR=", "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OptionValue(c.line, c.keyword, "previous"), c.expected) << c.line;
  }
}

TEST(OptionLine, NumbersAreDecimalRoundedHalfToEvenAndClamped) {
  struct Case {
    std::string text;
    int expected;
  };
  // Halves go to the even neighbour (80.5 to 80, 81.5 to 82), reading stops at the first character
  // that does not fit ("12AB" is 12) and values out of range clamp.
  const Case cases[] = {
      {"80", 80},       {"80.5", 80},       {"81.5", 82},     {"0.5", 0},    {"-2.5", -2},
      {"+7", 7},        {"-5", -5},         {"", 0},          {"ABC", 0},    {"12AB", 12},
      {".5", 0},        {"1.5E1", 15},      {"2e2", 200},     {"3E", 3},     {"4E+", 4},
      {"99999", 32767}, {"-99999", -32768}, {"1e999", 32767}, {"1e-999", 0}, {" 24 ", 24},
      {"-", 0},         {".", 0},           {"7.", 7},        {"&H10", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadOptionNumber(c.text), c.expected) << c.text;
}

TEST(OptionLine, ValueAsWrittenKeepsTheLetterCase) {
  const struct {
    const char* raw;
    const char* value;
  } cases[] = {
      {"/REPORT=nightly.rpt", "nightly.rpt"},
      {"/batch /report = Logs\\Night.Rpt /run", "Logs\\Night.Rpt"},
      {"/RePoRt=A.txt/BATCH", "A.txt"},
      {"/BATCH", "previous"},
  };
  for (const auto& c : cases) {
    std::string packed = std::string(c.raw) + ' ';
    std::string packed_raw = packed;
    // Upper-cases only ASCII letters, so both copies keep one length and OptionValueAsWritten can
    // share offsets between them.
    for (char& ch : packed) {
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    }
    PackOptionLine(packed);
    PackOptionLine(packed_raw);
    // A keyword written in lower case is still found, since the match is made in the upper-cased
    // copy.
    EXPECT_EQ(OptionValueAsWritten(packed, packed_raw, "/REPORT=", "previous"), c.value) << c.raw;
  }
}

TEST(OptionLine, CenturyIsExactlyTwoDigits) {
  // Only exactly two digits count, so "8", "800" and "-8" give -1.
  const std::pair<const char*, int> cases[] = {{"80", 80},  {"00", 0},  {"99", 99}, {"8", -1},
                                               {"800", -1}, {"8A", -1}, {"", -1},   {"-8", -1}};
  for (const auto& [value, century] : cases) EXPECT_EQ(CenturyValue(value), century) << value;
}

}  // namespace
