/*
 * Table tests of PlainAnsiText: escape sequences are dropped and forward moves become blanks, then
 * a closing SAUCE record is removed with its COMNT block and the byte 26 before it.
 */
#include "entry/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A SAUCE record of 128 bytes announcing `comments` comment lines.
std::string Sauce(int comments) {
  // Seven bytes of "SAUCE00" and 121 blanks give the 128-byte record.
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[104] = static_cast<char>(comments);
  return record;
}

TEST(AnsiTextTest, EscapeSequencesGoAndForwardMovesBecomeBlanks) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A move of 99999 yields only 80 blanks, and a sequence cut off by a line end leaves that line
  // end in place.
  const Case cases[] = {
      {"\x1b[1;33mBright\x1b[0m tool\r\n", "Bright tool\r\n"},
      {"A\x1b[5CB", "A     B"},
      {"A\x1b[CB\x1b[0CC", "A B C"},
      {"A\x1b[99999CB", "A" + std::string(80, ' ') + "B"},
      {"A\x1b[2;5HB\x1b[2JC\x1b[?7hD", "ABCD"},
      {"A\x1b"
       "7B\x1b"
       "8C",
       "ABC"},                 // ESC and one character
      {"Cut\x1b[1;3", "Cut"},  // a sequence cut off at the end
      {"Cut\x1b", "Cut"},
      {"Broken\x1b[1;\r\nline", "Broken\r\nline"},
      {"\x1a in the middle\xff\x01", "\x1a in the middle\xff\x01"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainAnsiText(c.text), c.expected) << c.text;
  }
}

TEST(AnsiTextTest, SauceRecordItsCommentsAndTheEndMarkGo) {
  // A COMNT tag and two 64-byte lines: the block that Sauce(2) announces.
  const std::string comment = "COMNT" + std::string(64, 'c') + std::string(64, 'd');
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Only a record at the very end counts; a record followed by "x" leaves the whole text in place.
  const Case cases[] = {
      {"record", "Tool\r\n\x1a" + Sauce(0), "Tool\r\n"},
      {"record without end mark", "Tool" + Sauce(0), "Tool"},
      {"with two comment lines", "Tool\x1a" + comment + Sauce(2), "Tool"},
      {"comment count without a block", "Tool\x1a" + Sauce(3), "Tool"},
      {"no record at the very end", "Tool\x1a" + Sauce(0) + "x", "Tool\x1a" + Sauce(0) + "x"},
      {"record alone", Sauce(0), ""},
      {"colours and record", "\x1b[31mRed\x1b[0m\x1a" + Sauce(0), "Red"},
  };
  for (const Case& c : cases) {
    // Cases are reported by name, since their texts carry control bytes.
    EXPECT_EQ(PlainAnsiText(c.text), c.expected) << c.name;
  }
}

}  // namespace
