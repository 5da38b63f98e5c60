/*
 * Tests for StartReader built on a fixture that opens a reader over text made by the Rig. Each
 * test sets the reader's settings fields before calling Open. Items flattens every item into one
 * string, so a whole listing is checked in one expectation. KeyOf reads the first item of a
 * one-line file and returns its sort key. The cases cover where extended lines attach, the cap on
 * them, comments and their line numbers, "Directory of" lines, and date and name keys.
 */
#include "start/start_reader.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

class StartReaderTest : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    // The reader takes no_extended, extended_before_name and key_rule when it is built, so Open
    // must come after any change to them. Calling Open again replaces the earlier reader.
    reader = std::make_unique<StartReader>(rig.Reader("START", text), no_extended,
                                           extended_before_name, key_rule);
  }
  // Reads every item: an entry as "line|ext1|ext2...", a comment as "comment: line".
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    while (reader->Next(item)) {
      if (item.kind == StartItem::Kind::Comment) {
        items.push_back("comment: " + item.Line);
        continue;
      }
      std::string entry = item.Line;
      // Ext runs from index 1 to Count(). Each kept line keeps its leading blank, so entry A with
      // " a1" and " a2" reads "A| a1| a2".
      for (int k = 1; k <= item.Ext.Count(); ++k) entry += "|" + item.Ext[k];
      items.push_back(entry);
    }
    return items;
  }
  std::string KeyOf(const std::string& line) {
    Open(CrLf({line}));
    // Only the first item is read, so the line must come back as an entry for its key to mean
    // anything.
    EXPECT_TRUE(reader->Next(item));
    return std::string(item.Key.View());
  }

  Rig rig;
  bool no_extended = false;
  bool extended_before_name = false;
  StartKeyRule key_rule;
  std::unique_ptr<StartReader> reader;
  StartItem item;
};

using ItemList = std::vector<std::string>;

TEST_F(StartReaderTest, ExtendedLinesAfterTheNameBelongToTheEntryAbove) {
  // The leading " orphan" joins A. " b?" comes after B and an empty line, and it is expected under
  // C, not B.
  Open(CrLf({" orphan", "A", " a1", " a2", "B", "", " b?", "C", " c1"}));
  EXPECT_EQ(Items(), (ItemList{"A| orphan| a1| a2", "B", "C| b?| c1"}));
}

TEST_F(StartReaderTest, ExtendedLinesBeforeTheNameBelongToTheEntryBelow) {
  extended_before_name = true;
  // " dropped at the end" has no entry line below it, so it is never returned.
  Open(CrLf({"A", " b1", " b2", "B", " dropped at the end"}));
  EXPECT_EQ(Items(), (ItemList{"A", "B| b1| b2"})) << "lines with no entry below stay in their file";
}

TEST_F(StartReaderTest, NoExtendedMakesBlankLedLinesEntries) {
  no_extended = true;
  Open(CrLf({"A", " B"}));
  EXPECT_EQ(Items(), (ItemList{"A", " B"}));
}

TEST_F(StartReaderTest, KeepsAtMost23ExtendedLines) {
  std::string text = "A\r\n";
  for (int i = 1; i <= 30; ++i) text += " x" + std::to_string(i) + "\r\n";
  text += "B\r\n";
  Open(text);
  ASSERT_TRUE(reader->Next(item));
  EXPECT_EQ(item.Ext.Count(), 23);
  EXPECT_EQ(item.Ext[23], " x23");
  ASSERT_TRUE(reader->Next(item));
  EXPECT_EQ(item.Line, "B");
  EXPECT_EQ(item.Ext.Count(), 0);
}

TEST_F(StartReaderTest, CommentsComeBackInTheirPlaceWithTheirLineNumbers) {
  Open(CrLf({"* short", "\\EKD header", "A", " a1", "* after"}));
  EXPECT_EQ(Items(), (ItemList{"comment: * short", "comment: \\EKD header", "A| a1",
                               "comment: * after"}));
  Open(CrLf({"* one", "", "A", " a1", "B"}));
  const long long expected[] = {1, 3, 5};
  for (long long line_number : expected) {
    ASSERT_TRUE(reader->Next(item));
    EXPECT_EQ(item.LineNumber, line_number);
  }
}

TEST_F(StartReaderTest, DirectoryOfLinesNameTheSubDirectory) {
  struct Case {
    std::string line;
    std::string sub_dir;
  };
  // The path runs from after "Directory of " up to a double blank or the end, with trailing blanks
  // dropped, and a backslash is added. An empty path gives just "\". The phrase is found anywhere
  // in a line, even after a comment sign or an entry name.
  const Case cases[] = {
      {" Directory of C:\\FILES\\UPLOADS  more", "C:\\FILES\\UPLOADS\\"},
      {"* Directory of D:\\", "D:\\"},
      {"Directory of ", "\\"},
      {"FOO.ZIP  a note on the Directory of X:\\Y  ", "X:\\Y\\"},
  };
  for (const Case& c : cases) {
    Open(CrLf({c.line, "NEXT.ZIP"}));
    std::string sub_dir;
    while (reader->Next(item)) sub_dir = item.SubDir;
    EXPECT_EQ(sub_dir, c.sub_dir) << c.line;
  }
}

TEST_F(StartReaderTest, GatheredExtendedLinesAreNotSearchedForDirectories) {
  // " Directory of C:\X" is gathered as an extended line of A, so B keeps an empty SubDir.
  Open(CrLf({"A", " Directory of C:\\X", "B"}));
  ASSERT_TRUE(reader->Next(item));
  ASSERT_TRUE(reader->Next(item));
  EXPECT_EQ(item.Line, "B");
  EXPECT_EQ(item.SubDir, "");
}

TEST_F(StartReaderTest, DateKeysComeFromFixedPlacesOfTheDateText) {
  struct Case {
    std::string line;
    std::string key;
  };
  const std::string name = "FILE.ZIP" + std::string(8, ' ') + "1,234  ";
  // The date starts at column 24, after 16 columns of name and 7 of size. For "12-01-93", places
  // 7-8, 1-2 and 4-5 give "93", "12" and "01", so the key is "931201". "1-5-94" shows that fixed
  // places are taken, not parsed fields. The last two show that lines ending before or inside the
  // date still give six characters.
  const Case cases[] = {
      {name + "12-01-93  text", "931201"},
      {name + "1-5-94  ", "001--9"},
      {"SHORT", "000000"},
      {name + "12-0", "120000"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyOf(c.line), c.key) << c.line;
}

TEST_F(StartReaderTest, AddDateGivesEveryEntryItsKey) {
  // AddDate takes the place of the line's own date by the same rule: "01-02-94" becomes "940102".
  key_rule.AddDate = "01-02-94";
  EXPECT_EQ(KeyOf("FILE.ZIP" + std::string(8, ' ') + "1,234  12-01-93"), "940102");
}

TEST_F(StartReaderTest, NameKeysAreTheRawThirteenColumns) {
  // With ByDate off, the key is KeyLen raw columns from column NameAt, blanks included. A line too
  // short for them gives all blanks.
  key_rule.ByDate = false;
  key_rule.KeyLen = 13;
  key_rule.NameAt = 3;
  EXPECT_EQ(KeyOf("xx read me.txt and more"), " read me.txt ");
  EXPECT_EQ(KeyOf("x"), std::string(13, ' '));
}

TEST_F(StartReaderTest, DateKeyInANameLengthKeyIsFilledWithZeros) {
  // With ByDate left on, the six-character date key "931201" is filled out to KeyLen 13 with seven
  // zeros.
  key_rule.KeyLen = 13;
  EXPECT_EQ(KeyOf("FILE.ZIP" + std::string(8, ' ') + "1,234  12-01-93"), "9312010000000");
}

TEST_F(StartReaderTest, EmptyFileHasNoItem) {
  // Empty input gives no item at all: the first Next returns false.
  Open("");
  EXPECT_FALSE(reader->Next(item));
}

}  // namespace
