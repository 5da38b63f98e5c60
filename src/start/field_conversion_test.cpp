/*
 * Tests ConvertStartLine and StartDateKey by building start lines and expected EKD records from
 * (column, text) pairs, then comparing the whole OutLine and the validity flag. Each
 * ConversionCase names its rule, which SCOPED_TRACE shows on a failure, and carries the four start
 * columns and the record length. CheckCases gives every case a blank record and a flag set to
 * true, so a false result can only come from a clearing. The date-key test compares the key text
 * for converted, raw, added and absent dates.
 */
#include "start/field_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/run_settings.h"

namespace {

// A line holding each text from its 1-based column, blanks in between, filled with blanks to
// `length` (never cut). A later text overwrites an earlier one where they overlap.
std::string Layout(std::initializer_list<std::pair<int, std::string>> fields,
                   std::size_t length = 0) {
  std::string line;
  for (const auto& [column, text] : fields) {
    // Columns are 1-based. The line is grown before the replace so the replace never reaches past
    // its end: on an empty line, {15, "100"} first makes 17 blanks and then puts "100" at indexes
    // 14 to 16.
    std::size_t start = static_cast<std::size_t>(column) - 1;
    // The line only ever grows. A shorter later text therefore leaves the tail of a longer earlier
    // one in place.
    if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
  }
  // Layout({{1, "A.ZIP"}}, 20) gives the 5 name characters followed by 15 blanks. A line already
  // longer than `length` keeps its full length.
  if (line.size() < length) line.resize(length, ' ');
  return line;
}

// The defaults match the EKD columns that the conversion writes to. A designated initializer such
// as {.size = 0} changes only that one column, so name 1, date 24 and description 34 stay as they
// are.
struct Columns {
  int16_t name = 1;
  int16_t size = 15;
  int16_t date = 24;
  int16_t desc = 34;
};

struct ConversionCase {
  const char* rule;
  std::string start_line;
  std::string expected;  // the whole OutLine
  bool valid;
  // Left as {} in most cases, which gives columns 1, 15, 24 and 34.
  Columns columns = {};
  // The record length. It also sets how much description fits: 76 - 34 + 1 = 43 characters from
  // column 34.
  int line_len = 76;
};

void CheckCases(const std::vector<ConversionCase>& cases) {
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.rule);
    RunSettings settings;
    settings.StartNameAt = c.columns.name;
    settings.StartSizeAt = c.columns.size;
    settings.StartDateAt = c.columns.date;
    settings.StartDescAt = c.columns.desc;
    // The record holds `line_len` blanks on entry, as ConvertStartLine requires. `valid` starts
    // true because the function only ever clears it.
    std::string out_line(static_cast<std::size_t>(c.line_len), ' ');
    bool valid = true;
    ConvertStartLine(c.start_line, settings, out_line, valid);
    EXPECT_EQ(out_line, c.expected);
    EXPECT_EQ(valid, c.valid);
  }
}

// An expected OutLine: the fields in a record of `length` blanks.
std::string Record(std::initializer_list<std::pair<int, std::string>> fields,
                   std::size_t length = 76) {
  // The expected record always has exactly the record length, because Layout pads but never cuts.
  return Layout(fields, length);
}

TEST(ConvertStartLine, Name) {
  // The long-name case turns the size column off. Otherwise column 15 of "VERYLONGFILENAME.TXT"
  // holds "ME.TXT", which is not a size and would clear the flag for a reason unrelated to the
  // name.
  CheckCases({
      {"name and extension in separate columns: the first blank becomes the dot", "FOO      ZIP",
       Record({{1, "FOO.ZIP"}}), true},
      {"a blank in front of the dot is removed", "FOO BAR.ZIP", Record({{1, "FOOBAR.ZIP"}}), true},
      {"no dot and no blank", "README", Record({{1, "README"}}), true},
      {"only 13 characters are read; without dot or blank any length is valid",
       "VERYLONGFILENAME.TXT",
       Record({{1, "VERYLONGFILEN"}}),
       true,
       {.size = 0}},
      {"dot in position 9", "ABCDEFGH.ZIP", Record({{1, "ABCDEFGH.ZIP"}}), true},
      {"dot in position 10 is written but invalid", "ABCDEFGHI.ZIP", Record({{1, "ABCDEFGHI.ZIP"}}),
       false},
      {"dot in position 1 once trimmed", " .PROFILE", Record({{1, ".PROFILE"}}), false},
      {"blank name field", Layout({{15, "100"}, {24, "12-01-93"}, {34, "Text"}}),
       Record({{19, "100"}, {24, "12-01-93"}, {34, "Text"}}), false},
      {"blank standing for the dot in position 9", "ABCDEFGH IJK", Record({{1, "ABCDEFGH.IJK"}}),
       true},
      {"blank standing for the dot in position 10", "ABCDEFGHI JK", Record({{1, "ABCDEFGHI.JK"}}),
       false},
      {"only the first blank stands for the dot", "AB CD EF", Record({{1, "AB.CDEF"}}), true},
      {"the name keeps its case", "readme.txt", Record({{1, "readme.txt"}}), true},
      {"the name is read from StartNameAt",
       "##NAME.EXT",
       Record({{1, "NAME.EXT"}}),
       true,
       {.name = 3}},
      {"StartNameAt 0: no name and no verdict on it",
       "ABCDEFGHI.ZIP",
       Record({}),
       true,
       {.name = 0}},
      {"the line ends before StartNameAt", "SHORT", Record({}), true, {.name = 10}},
  });
}

TEST(ConvertStartLine, Size) {
  // The size is right-aligned to end in column 21. "12,345" (6 characters) lands in 16-21 and
  // "100" in 19-21. A 12-character size starts at 21 - 12 + 1 = 10 and overwrites name columns. A
  // blank size column lets the date "12-01-93" be read as the size; it is written at 14-21 and
  // fails the digits-and-commas test.
  CheckCases({
      {"size followed by a blank and the date",
       Layout({{1, "README.TXT"}, {15, "12,345"}, {24, "12-01-93"}, {34, "Read this first"}}),
       Record({{1, "README.TXT"}, {16, "12,345"}, {24, "12-01-93"}, {34, "Read this first"}}),
       true},
      {"ten digits followed by a blank are cut to nine, from column 13",
       Layout({{1, "A.ZIP"}, {15, "1234567890"}, {26, "x"}}),
       Record({{1, "A.ZIP"}, {13, "123456789"}}), true},
      {"a nine-character size covers the last name column",
       Layout({{1, "ABCDEFGHIJKLM"}, {15, "123456789"}, {25, "x"}}),
       Record({{1, "ABCDEFGHIJKL123456789"}}), true},
      {"a longer size without a blank behind it reaches into the name",
       Layout({{1, "A.ZIP"}, {15, "123456789012"}}), Record({{1, "A.ZIP"}, {10, "123456789012"}}),
       true},
      {"a 21-character size fills columns 1 to 21",
       Layout({{1, "A.ZIP"}, {15, "123456789012345678901"}}),
       Record({{1, "123456789012345678901"}}),
       true,
       {.date = 0, .desc = 0}},
      {"a 22-character size is invalid and not written",
       Layout({{1, "A.ZIP"}, {15, "1234567890123456789012"}}),
       Record({{1, "A.ZIP"}}),
       false,
       {.date = 0, .desc = 0}},
      {"a size with a dot and a letter is invalid",
       Layout({{1, "A.ZIP"}, {15, "1.5M"}, {24, "12-01-93"}, {34, "Text"}}),
       Record({{1, "A.ZIP"}, {18, "1.5M"}, {24, "12-01-93"}, {34, "Text"}}), false},
      {"a size with a letter is invalid",
       Layout({{1, "A.ZIP"}, {15, "123K"}, {24, "12-01-93"}, {34, "Text"}}),
       Record({{1, "A.ZIP"}, {18, "123K"}, {24, "12-01-93"}, {34, "Text"}}), false},
      {"commas pass in any number and place", Layout({{1, "A.ZIP"}, {15, ",1,,2"}}),
       Record({{1, "A.ZIP"}, {17, ",1,,2"}}), true},
      {"a rest of blanks writes no size", Layout({{1, "A.ZIP"}}, 20), Record({{1, "A.ZIP"}}), true},
      {"a line ending before StartSizeAt writes no size", "A.ZIP", Record({{1, "A.ZIP"}}), true},
      {"a blank size column makes the date the size text",
       Layout({{1, "A.ZIP"}, {24, "12-01-93"}, {34, "Text"}}),
       Record({{1, "A.ZIP"}, {14, "12-01-93"}, {24, "12-01-93"}, {34, "Text"}}), false},
      {"StartSizeAt 0: no size and no verdict on it",
       Layout({{1, "A.ZIP"}, {15, "1.5M"}, {24, "12-01-93"}, {34, "Text"}}),
       Record({{1, "A.ZIP"}, {24, "12-01-93"}, {34, "Text"}}),
       true,
       {.size = 0}},
  });
}

TEST(ConvertStartLine, Date) {
  // The date in column 24, and the line going on behind it.
  auto dated = [](std::string date) {
    // The description at column 45 makes the line reach well past column 31, so the date is
    // converted. The cases pair this with no_desc so that "Text" is not written from column 34
    // into the expected record.
    return Layout({{1, "A.ZIP"}, {15, "100"}, {24, std::move(date)}, {45, "Text"}});
  };
  // The expected record: name, "100" right-aligned to column 21, and the converted date at 24-31.
  auto converted = [](std::string date) {
    return Record({{1, "A.ZIP"}, {19, "100"}, {24, std::move(date)}});
  };
  // Turns off only the description. Name, size and date keep their default columns.
  const Columns no_desc = {.desc = 0};
  // "1-2-3" is followed by 30 runs, each a dot and 20 digits, making 635 characters. Only the
  // first three pieces reach the date, which gives 01-02-03.
  std::string many_runs = "1-2-3";
  for (int i = 0; i < 30; ++i) many_runs += ".12345678901234567890";
  // The boundary cases rest on 24 + 8 = 32. A line ending in column 31 keeps the date columns
  // blank, while padding it to 32 lets "12-01-93" be converted. In the blank-date case the pieces
  // come from "Version 2.5" further on: 2 and 5, with the missing third giving 00, so 02-05-00.
  CheckCases({
      {"month-day-year", dated("12-01-93"), converted("12-01-93"), true, no_desc},
      {"one-digit pieces gain a zero", dated("1/5/94"), converted("01-05-94"), true, no_desc},
      {"a four-digit year gives its last two digits", dated("12/01/1993"), converted("12-01-93"),
       true, no_desc},
      {"the pieces keep their order", dated("1993-12-01"), converted("93-12-01"), true, no_desc},
      {"numbers behind the third are ignored", dated("12-01-93 10:00a"), converted("12-01-93"),
       true, no_desc},
      {"a third piece of three digits gives its last two", dated("12-01-934"),
       converted("12-01-34"), true, no_desc},
      {"a two-digit piece standing against a letter", dated("12-01-93a"), converted("12-01-93"),
       true, no_desc},
      {"a separator of two characters", dated("12--01-93"), converted("12-01-93"), true, no_desc},
      // Bytes 0xB0, 0xB9 and 0xB1 (octal 260, 271, 261): digits but for their high bit.
      {"8-bit separators", dated("12\26001\27193"), converted("12-01-93"), true, no_desc},
      {"an 8-bit byte like a digit before the date", dated("\2612-01-93"), converted("02-01-93"),
       true, no_desc},
      {"numbers of the description fill a blank date column, missing pieces give 00",
       Layout({{1, "A.ZIP"}, {15, "100"}, {34, "Version 2.5"}}),
       Record({{1, "A.ZIP"}, {19, "100"}, {24, "02-05-00"}, {34, "Version 2.5"}}), true},
      {"a line ending exactly at column 31 keeps the date columns blank",
       Layout({{1, "A.ZIP"}, {15, "100"}, {24, "12-01-93"}}), Record({{1, "A.ZIP"}, {19, "100"}}),
       true},
      {"a line reaching column 32 converts the date",
       Layout({{1, "A.ZIP"}, {15, "100"}, {24, "12-01-93"}}, 32), converted("12-01-93"), true},
      {"more than 25 runs of digits, some of them long", dated(many_runs), converted("01-02-03"),
       true, no_desc},
      {"a date without digits gives 00-00-00 and stays valid", dated("xx-yy-zz"),
       converted("00-00-00"), true, no_desc},
      {"StartDateAt 0: no date",
       dated("12-01-93"),
       Record({{1, "A.ZIP"}, {19, "100"}}),
       true,
       {.date = 0, .desc = 0}},
      {"date and size read from other columns",
       Layout({{1, "A.ZIP"}, {16, "12-01-93"}, {26, "4096"}}),
       Record({{1, "A.ZIP"}, {18, "4096"}, {24, "12-01-93"}}),
       true,
       {.size = 26, .date = 16, .desc = 0}},
  });
}

TEST(ConvertStartLine, Description) {
  // 50 characters, more than the 43 columns a 76-character record leaves from column 34 and the 47
  // that an 80-character record leaves.
  const std::string fifty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";
  // The description starts at column 36, two columns after StartDescAt. The expected record shows
  // it trimmed of its leading blanks and written from column 34.
  auto described = [](std::string description) {
    return Layout({{1, "A.ZIP"}, {15, "100"}, {24, "12-01-93"}, {36, std::move(description)}});
  };
  // Builds the expected record, padded to `line_len` so the cases for a record of 80 compare at
  // full length.
  auto converted = [](std::string description, std::size_t line_len = 76) {
    return Record({{1, "A.ZIP"}, {19, "100"}, {24, "12-01-93"}, {34, std::move(description)}},
                  line_len);
  };
  CheckCases({
      {"trimmed and written from column 34", described("Two  blanks inside  "),
       converted("Two  blanks inside"), true},
      {"a long description is cut at the end of the record", described(fifty),
       converted(fifty.substr(0, 43)), true},
      {"a long description in a record of 80",
       described(fifty),
       converted(fifty.substr(0, 47), 80),
       true,
       {},
       80},
      {"StartDescAt 0: no description", described("Text"), converted(""), true, {.desc = 0}},
      {"a line ending before StartDescAt", Layout({{1, "A.ZIP"}, {15, "100"}}),
       Record({{1, "A.ZIP"}, {19, "100"}}), true},
      {"the description is read from StartDescAt",
       Layout({{1, "A.ZIP"}, {15, "100"}, {24, "12-01-93"}, {34, "Skipped"}, {50, "Taken"}}),
       converted("Taken"),
       true,
       {.desc = 50}},
  });
}

TEST(ConvertStartLine, EkdLineComesOutUnchanged) {
  // An EKD line fed back as a start line is rebuilt column for column under the default settings.
  // The size read from column 15 keeps its right alignment to 21.
  for (int line_len : {76, 80}) {
    const std::string ekd =
        Record({{1, "README.TXT"}, {16, "12,345"}, {24, "12-29-93"}, {34, "Read this first"}},
               static_cast<std::size_t>(line_len));
    CheckCases({{"EKD entry line with its category blanked", ekd, ekd, true, {}, line_len}});
  }
}

TEST(ConvertStartLine, NeverSetsEntryValid) {
  RunSettings settings;
  std::string out_line(76, ' ');
  // Starts false: a fully valid line must leave it false, which shows that the conversion never
  // sets the flag.
  bool valid = false;
  ConvertStartLine(Layout({{1, "A.ZIP"}, {15, "100"}, {24, "12-01-93"}, {34, "Text"}}), settings,
                   out_line, valid);
  EXPECT_FALSE(valid);
  EXPECT_EQ(out_line, Record({{1, "A.ZIP"}, {19, "100"}, {24, "12-01-93"}, {34, "Text"}}));
}

}  // namespace

namespace {

// In the short-line case the line ends at column 29, so the raw 8 characters hold only "1/5/94".
// Taking YY from places 7-8 (none), MM from 1-2 ("1/") and DD from 4-5 ("/9") gives "1//9". With
// date_at 0 the key stays empty.
TEST(StartDateKey, ConvertedDateGivesTheKeyWhenTheConversionWritesIt) {
  struct Case {
    const char* name;
    std::string line;
    bool convert;
    int16_t date_at;
    std::string add_date;
    std::string key;
  };
  const std::string slashes = Layout({{1, "GAME.ZIP"}, {24, "1/22/93"}, {34, "A game"}});
  const Case cases[] = {
      // The conversion writes 01-22-93 for this line; cut from the raw line the key would be
      // "3 1/2/" ("301/2/" once its blanks are zeros), far from the entry's date.
      {"converted", slashes, true, 24, "", "930122"},
      {"not converting: raw cut", slashes, false, 24, "", "3 1/2/"},
      {"added date wins", slashes, true, 24, "12-30-93", "931230"},
      // Ending in the date's last column, the line's date is not converted: raw cut.
      {"line too short for the date step", Layout({{1, "A.ZIP"}, {24, "1/5/94"}}), true, 24, "",
       "1//9"},
      {"date column off", slashes, true, 0, "", ""},
      {"four-digit year", Layout({{24, "12/01/1993 x"}}), true, 24, "", "931201"},
  };
  for (const Case& c : cases) {
    // A fresh key for each case, so nothing from the case before it can remain in the compared
    // text.
    MergeKey key;
    StartDateKey(c.line, c.date_at, c.convert, c.add_date, key);
    EXPECT_EQ(key.View(), c.key) << c.name;
  }
}

}  // namespace
