/*
 * Checks the byte-string helpers with tables of cases and exhaustive loops. In-place edits run
 * through one std::function. SplitRuns is checked for its order, its room and the slots it leaves
 * alone. ByteSet is checked over all 256 bytes, and SpanOf at lengths around its eight-byte step.
 */
#include "core/text_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Any in-place edit fits here, from a free function to a lambda that fixes StripTrailing's
// character, so all of them share one table.
struct EditCase {
  const char* name;
  std::function<void(std::string&)> edit;
  std::string input;
  std::string expected;
};

TEST(TextFields, EditsInPlace) {
  const EditCase cases[] = {
      {"trim both ends", TrimBlanks, "  A B  ", "A B"},
      {"trim all blanks", TrimBlanks, "   ", ""},
      {"trim empty", TrimBlanks, "", ""},
      {"trim nothing to do", TrimBlanks, "AB", "AB"},
      {"trim keeps tabs", TrimBlanks, "\tA \t", "\tA \t"},
      {"strip dots", [](std::string& t) { StripTrailing(t, '.'); }, "X..", "X"},
      {"strip all dots", [](std::string& t) { StripTrailing(t, '.'); }, "...", ""},
      {"strip none", [](std::string& t) { StripTrailing(t, '.'); }, "X", "X"},
      {"remove blanks", RemoveBlanks, " A  B ", "AB"},
      {"remove only blanks", RemoveBlanks, "   ", ""},
      {"upper case a..z only", UpperCase, std::string("ab\xe4z{`\x01", 7),
       std::string("AB\xe4Z{`\x01", 7)},
  };
  for (const EditCase& c : cases) {
    std::string text = c.input;
    c.edit(text);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST(TextFields, SplitRunsStoresDigitRunsInOrder) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  // The NUL case is built with an explicit length so that it keeps its zero byte, which must split
  // runs like any other non-digit.
  const Case cases[] = {
      {"", {}},
      {"--", {}},
      {"931229", {"931229"}},
      {"12-29-93", {"12", "29", "93"}},
      {"1/2/93 version 4", {"1", "2", "93", "4"}},
      {std::string("7\0"
                   "8",
                   3),
       {"7", "8"}},
  };
  for (const Case& c : cases) {
    // Every slot starts as "old", so the test can see that the slots past the count are never
    // written.
    std::string_view pieces[6] = {"old", "old", "old", "old", "old", "old"};
    int count = SplitRuns(ByteSet("0123456789"), c.text, pieces, 6);
    ASSERT_EQ(count, static_cast<int>(c.pieces.size())) << c.text;
    for (int i = 0; i < count; ++i) EXPECT_EQ(pieces[i], c.pieces[i]) << c.text;
    for (int i = count; i < 6; ++i) EXPECT_EQ(pieces[i], "old") << "places past the count stay";
  }
}

TEST(TextFields, SplitRunsNeverWritesPastItsRoom) {
  std::string_view pieces[3];
  // Six runs with room for three: the count stops at 3, the third slot holds "3", and the later
  // runs are never read.
  EXPECT_EQ(SplitRuns(ByteSet("0123456789"), "1 2 3 4 5 6", pieces, 3), 3);
  EXPECT_EQ(pieces[2], "3");
}

TEST(TextFields, AllCharsInSet) {
  EXPECT_TRUE(AllCharsInSet("1,234", ByteSet("0123456789,")));
  EXPECT_FALSE(AllCharsInSet("1.234", ByteSet("0123456789,")));
  EXPECT_TRUE(AllCharsInSet("", ByteSet("0123456789,")));
}

TEST(TextFields, FieldsKeepTheRecordLength) {
  std::string record = "ABCDEFGH";
  // Writing "XYZ" from column 7 of an eight-character record keeps "XY" in columns 7 and 8 and
  // cuts the Z.
  WriteField(record, 7, "XYZ");
  EXPECT_EQ(record, "ABCDEFXY");
  // Column 9 lies past the end and column 0 below 1, so neither write changes the record.
  WriteField(record, 9, "Q");
  WriteField(record, 0, "Q");
  EXPECT_EQ(record, "ABCDEFXY");
  EXPECT_EQ(FieldAt("ABCDEF", 5, 13), "EF");
  EXPECT_EQ(FieldAt("ABCDEF", 7, 13), "");
  EXPECT_EQ(FieldAt("ABCDEF", 0, 13), "");
  std::string text = "AB";
  FitTo(text, 4);
  EXPECT_EQ(text, "AB  ");
  FitTo(text, 1);
  EXPECT_EQ(text, "A");
}

}  // namespace

namespace {

TEST(TextFields, ByteSetHoldsExactlyItsMembers) {
  // The members include 0x00, 0x7f, 0x80 and 0xff, so both halves of the byte range are indexed;
  // the explicit length 7 keeps the leading zero byte.
  constexpr ByteSet set(std::string_view("\x00\x3f\x40\x7f\x80\xff/", 7));
  for (int byte = 0; byte < 256; ++byte) {
    const bool member = byte == 0x00 || byte == 0x3f || byte == 0x40 || byte == 0x7f ||
                        byte == 0x80 || byte == 0xff || byte == '/';
    EXPECT_EQ(set.Has(static_cast<char>(byte)), member) << byte;
  }
  EXPECT_TRUE(set.AnyOf("abc/"));
  EXPECT_FALSE(set.AnyOf("abc"));
  // The complement holds every other byte.
  constexpr ByteSet others = AllBytesBut(std::string_view("\x00\xff/", 3));
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(others.Has(static_cast<char>(byte)), byte != 0x00 && byte != 0xff && byte != '/')
        << byte;
  }
}

TEST(TextFields, SpanOfStopsAtTheFirstNonMember) {
  // Texts of lengths around the eight bytes checked at once, with the one non-member at every
  // place (or nowhere: at `length`), searched from several places.
  constexpr ByteSet letters("abcdefgh");
  // The lengths put the non-member inside a block of eight, at its end, and just after it, so both
  // loops of SpanOf are reached.
  for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 25}) {
    for (std::size_t stop = 0; stop <= length; ++stop) {
      std::string text(length, 'a');
      if (stop < length) text[stop] = '\xff';
      for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{8}}) {
        if (from > length) continue;
        // A non-member before `from` is not seen.
        const std::size_t expected = stop >= from ? stop : length;
        EXPECT_EQ(letters.SpanOf(text, from), expected)
            << "length " << length << ", non-member at " << stop << ", from " << from;
      }
    }
  }
}

}  // namespace
