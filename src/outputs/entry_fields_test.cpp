/*
 * Checks how ReadEntryFields and EntryDate cut full, folded, short and cut-off lines, which texts
 * SizeValue and DateValue accept, and the date, number and grouping helpers built on them.
 */
#include "outputs/entry_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Record;

TEST(EntryFieldsTest, CutsTheColumns) {
  //                              1        10        20        30
  //                              1234567890123456789012345678901234
  const std::string line = Record("LONGNAM.ZIP 1,234,567  01-02-93   Desc  with blanks", " AB") +
                           std::string(FoldMark) + Record(" Xfolded at column 2", "  .");
  // Column 2 of this record is blank, so its text starts at column 3 and keeps two of its four
  // leading blanks.
  const std::string ext = Record("    indented text", "GAM");
  // The bare "  ." is all category, so it adds an empty text; the four records give the four plain
  // lines.
  WrittenEntry entry{line, {ext, "  ."}, 5};
  EntryFields fields;
  ReadEntryFields(entry, fields);
  EXPECT_EQ(fields.Name, "LONGNAM.ZIP");
  EXPECT_EQ(fields.Size, "1,234,567");
  EXPECT_EQ(fields.Date, "01-02-93");
  EXPECT_EQ(fields.Description, "Desc  with blanks");
  EXPECT_EQ(fields.Category, "AB");
  // The folded record has "X" in column 2, so its text is read from there.
  EXPECT_EQ(fields.ExtTexts,
            (std::vector<std::string_view>{"Xfolded at column 2", "  indented text", ""}));
  EXPECT_EQ(fields.PlainLines.front(), "LONGNAM.ZIP 1,234,567  01-02-93   Desc  with blanks");
  EXPECT_EQ(fields.PlainLines.size(), 4u);
  EXPECT_EQ(EntryDate(line), "01-02-93");

  // A line shorter than the layout gives what it has.
  ReadEntryFields(WrittenEntry{"A.ZIP   12", {}, 1}, fields);
  // The last three bytes, " 12", are still cut off as the category, which leaves "A.ZIP  ": there
  // is no size, and nothing reaches the date or description columns.
  EXPECT_EQ(fields.Name, "A.ZIP");
  EXPECT_EQ(fields.Size, "");
  EXPECT_EQ(fields.Category, "12");
  EXPECT_EQ(fields.Description, "");
  EXPECT_EQ(EntryDate("A.ZIP   12"), "");
  // The date alone, as the fields give it: never from the category columns or a folded text.
  //                       1        10        20        30
  //                       1234567890123456789012345678901
  const std::string cut = "B.ZIP               9  12-31-93";  // "-93" stands in the category
  ReadEntryFields(WrittenEntry{cut, {}, 1}, fields);
  // Of 31 bytes the last three are the category, so the date field, columns 24 to 31, holds only
  // columns 24 to 28.
  EXPECT_EQ(fields.Date, "12-31");
  EXPECT_EQ(EntryDate(cut), "12-31");
  const std::string folded_date = "C.ZIP" + std::string(FoldMark) + Record("  01-02-93", "  .");
  // EntryDate cuts the line at the first FoldMark and leaves "C.ZIP", so the date in the folded
  // record is never read.
  EXPECT_EQ(EntryDate(folded_date), "");
}

TEST(EntryFieldsTest, ReadsSizesAndDates) {
  // Max is 18446744073709551615. After 19 digits of "…16", result equals Max / 10 and 6 exceeds
  // Max % 10 (5); of "…20", result already exceeds Max / 10.
  const struct {
    const char* size;
    bool valid;
    unsigned long long value;
  } sizes[] = {{"1,234", true, 1234},
               {"0", true, 0},
               {"18446744073709551615", true, 18446744073709551615ULL},
               {"18446744073709551616", false, 0},
               {"18446744073709551620", false, 0},
               {"99999999999999999999", false, 0},
               {"", false, 0},
               {",", false, 0},
               {"12K", false, 0},
               {"-1", false, 0}};
  for (const auto& c : sizes) {
    unsigned long long value = 7;
    EXPECT_EQ(SizeValue(c.size, value), c.valid) << c.size;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.size;
    }
  }

  // With pivot 0 every year is 19YY, so "02-29-00" falls in 1900, which is no leap year because it
  // divides by 100 but not by 400.
  const struct {
    const char* date;
    int pivot;
    const char* iso;  // null: no date
  } dates[] = {{"01-15-80", 80, "1980-01-15"}, {"01-15-79", 80, "2079-01-15"},
               {"12-31-99", 80, "1999-12-31"}, {"02-29-00", 80, "2000-02-29"},
               {"02-29-01", 80, nullptr},      {"02-29-00", 0, nullptr},
               {"02-28-00", 0, "1900-02-28"},  {"04-31-95", 80, nullptr},
               {"13-01-95", 80, nullptr},      {"00-01-95", 80, nullptr},
               {"01-00-95", 80, nullptr},      {"1-15-95 ", 80, nullptr},
               {"01-15-9", 80, nullptr},       {"49-01-01", 50, nullptr},
               {"06-30-49", 50, "2049-06-30"}, {"06-30-50", 50, "1950-06-30"}};
  for (const auto& c : dates) {
    Date value{};
    const bool valid = DateValue(c.date, c.pivot, value);
    EXPECT_EQ(valid, c.iso != nullptr) << c.date;
    if (valid && c.iso) {
      EXPECT_EQ(IsoDate(value), c.iso) << c.date;
    }
  }
}

TEST(EntryFieldsTest, CountsDaysAndGroupsDigits) {
  EXPECT_EQ(DayNumber({1, 1, 1970}), 0);
  EXPECT_EQ(DayNumber({3, 1, 2000}) - DayNumber({2, 28, 2000}), 2);
  EXPECT_EQ(DayNumber({3, 1, 1900}) - DayNumber({2, 28, 1900}), 1);
  // Steps of 997 cover about 2190 years on either side of 1970, down into negative years and each
  // era division's negative branch.
  for (long long day = -800000; day < 800000; day += 997) {
    ASSERT_EQ(DayNumber(DateOfDayNumber(day)), day);
  }
  EXPECT_EQ(IsoDate(DateOfDayNumber(DayNumber({1, 2, 2027}) - 3)), "2026-12-30");
  // Years outside four digits as printf's "%04d" of the year modulo 10000 writes them.
  EXPECT_EQ(IsoDate({7, 4, 5}), "0005-07-04");
  EXPECT_EQ(IsoDate({7, 4, 12345}), "2345-07-04");
  // This takes the printf path: "%04d" of -5 counts the sign in its width of four, giving "-005".
  EXPECT_EQ(IsoDate({7, 4, -5}), "-005-07-04");
  // ~0ULL fills all 20 bytes of NumberBound, and each call starts where the last one ended.
  char digits[3 * NumberBound + 1] = "n";
  char* end = PutNumber(digits + 1, 0ULL);
  end = PutNumber(end, ~0ULL);
  end = PutNumber(end, -42LL);
  EXPECT_EQ(std::string(digits, end), "n018446744073709551615-42");
  // A comma goes before each digit with a multiple of three digits after it: in 1234567 that is
  // before "234" and before "567".
  EXPECT_EQ(GroupedDigits(0), "0");
  EXPECT_EQ(GroupedDigits(999), "999");
  EXPECT_EQ(GroupedDigits(1000), "1,000");
  EXPECT_EQ(GroupedDigits(1234567), "1,234,567");
  EXPECT_EQ(FilesAndBytes(1, 1), "1 file, 1 byte");
  EXPECT_EQ(FilesAndBytes(2, 0), "2 files, 0 bytes");
}

}  // namespace
