/*
 * Tests the target reader against in-memory files, running each test under both read modes of the
 * memory file system. ItemsOf drains an opened target into one string per item: the key or kind,
 * the line, then the attached extended lines. The cases cover the header and order, a missing
 * file, where extended lines attach in each order, end-of-file marks, the cap on extended lines
 * and the keys of short lines.
 */
#include "merge/target_reader.h"

#include <gtest/gtest.h>

#include "platform/file_failure.h"
#include "support/rig.h"

namespace {

using Lines = std::vector<std::string>;

// Every item of an opened target: an entry as "KEY: line|ext...", a comment as "*: line|ext...",
// the trailing extended lines as "~: |ext...".
Lines ItemsOf(TargetReader& reader) {
  Lines items;
  TargetItem item;
  // An entry's text starts with its key, so the key length given to Begin shows in the output: 6
  // for date order, 13 for name order.
  while (reader.NextTargetEntry(item)) {
    std::string text = item.kind == TargetItem::Kind::Entry     ? std::string(item.Key.View())
                       : item.kind == TargetItem::Kind::Comment ? "*"
                                                                : "~";
    text += ": " + std::string(item.Line);
    for (int k = 1; k <= item.Ext.Count(); ++k) text += "|" + item.Ext[k];
    items.push_back(text);
  }
  return items;
}

class TargetReaderTest : public testing::TestWithParam<MemoryFileSystem::Reads> {
 protected:
  TargetHead Open(const std::string& text, bool by_date = true) {
    rig.files.ReadsGive = GetParam();
    rig.files.Files["TARGET"] = text;
    TargetHead head = reader.OpenTarget(rig.files, "TARGET");
    reader.Begin(by_date, by_date ? 6 : 13);
    return head;
  }

  Rig rig;
  TargetReader reader;
};

TEST_P(TargetReaderTest, TheHeadSaysTheOrder) {
  struct Case {
    std::string first_line;
    bool by_date;
    bool header;
  };
  // In these cases a header is a first line starting with \EKD, and only "\EKD NOSORT" gives name
  // order. "\EKDNOSORT" is a header in date order, and after other text the mark makes no header.
  const Case cases[] = {
      {"\\EKD NOSORT", false, true},  {"\\EKDNOSORT", true, true}, {"X \\EKD NOSORT", true, false},
      {Rec("FILE.ZIP"), true, false}, {"\\EKD", true, true},       {"", true, false},
  };
  for (const Case& c : cases) {
    const TargetHead head = Open(c.first_line.empty() ? "" : CrLf({c.first_line}));
    EXPECT_TRUE(head.Opened);
    EXPECT_EQ(head.ByDate, c.by_date) << c.first_line;
    EXPECT_EQ(head.FirstLine, c.first_line);
    EXPECT_EQ(head.Header.empty(), !c.header) << c.first_line;
    EXPECT_TRUE(head.Stamp.Known());
  }
  // An empty name opens nothing, and the reader then gives no items.
  EXPECT_FALSE(reader.OpenTarget(rig.files, "").Opened);
  EXPECT_TRUE(ItemsOf(reader).empty());
}

TEST_P(TargetReaderTest, MissingTargetFailsWithItsMessage) {
  try {
    reader.OpenTarget(rig.files, "NONE");
    FAIL() << "no failure";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.Number, 53);
    EXPECT_EQ(failure.Message, "Unable to open MergeTo file ");
    EXPECT_EQ(failure.Name, "NONE");
  }
}

TEST_P(TargetReaderTest, DateOrderGivesExtendedLinesToTheItemBelow) {
  const std::string a = Rec("A" + std::string(15, ' ') + "1,000  01-02-93  desc", 76, "ABC");
  // In date order an extended line goes with the item after it: a2 and a1 go with A's entry, x
  // with the comment, and end, which no item follows, with the trailing item. The key 930102 comes
  // from the date 01-02-93.
  Open(CrLf({" a2", " a1", a, " x", "* note", " end"}));
  EXPECT_EQ(ItemsOf(reader), (Lines{"930102: " + a + "| a2| a1", "*: * note| x", "~: | end"}));
}

TEST_P(TargetReaderTest, NameOrderGivesExtendedLinesToTheEntryAbove) {
  // In name order an entry takes the extended lines below it, up to the next other line. B keeps
  // b1 and b2, and the empty line ends them; c0 is under no entry, so it joins C's c1. The key of
  // "=C.ZIP" leaves out the '=' and is padded to 13.
  Open(CrLf({"\\EKD NOSORT", "B.ZIP", " b1", " b2", "", " c0", "=C.ZIP", " c1", "D.ZIP",
             "E.ZIP"}),
       false);
  EXPECT_EQ(ItemsOf(reader),
            (Lines{"*: \\EKD NOSORT", "B.ZIP        : B.ZIP| b1| b2",
                   "C.ZIP        : =C.ZIP| c0| c1", "D.ZIP        : D.ZIP",
                   "E.ZIP        : E.ZIP"}));
}

// A Ctrl-Z inside a target is a character of its line (a half-read master once lost every
// entry behind one); only the marks at the very end of the file are no text.
TEST_P(TargetReaderTest, EndOfFileMarkOnlyAtTheEnd) {
  const std::string mark = "\x1A";
  const std::string desc = "B.ZIP" + std::string(28, ' ') + "desc " + mark + " more";
  struct Case {
    const char* name;
    std::string text;
    Lines items;
  };
  // A mark inside a line stays in its text, and marks at the very end are dropped; a file of only
  // a mark gives no items, not even a header.
  const Case cases[] = {
      {"a mark in a description",
       CrLf({"\\EKD NOSORT", desc, "C.ZIP"}),
       {"*: \\EKD NOSORT", "B.ZIP        : " + desc, "C.ZIP        : C.ZIP"}},
      {"marks ending the file",
       CrLf({"\\EKD NOSORT", "B.ZIP", " b1"}) + mark + mark,
       {"*: \\EKD NOSORT", "B.ZIP        : B.ZIP| b1"}},
      {"only a mark: the target is empty", mark, {}},
  };
  for (const Case& c : cases) {
    const TargetHead head = Open(c.text);
    reader.Begin(head.ByDate, head.ByDate ? 6 : 13);
    EXPECT_EQ(ItemsOf(reader), c.items) << c.name;
  }
}

TEST_P(TargetReaderTest, KeepsAtMost23ExtendedLinesInNameOrder) {
  std::string text = "\\EKD NOSORT\r\nA\r\n";
  for (int i = 0; i < 30; ++i) text += " x\r\n";
  text += "B\r\n";
  Open(text, false);
  TargetItem item;
  ASSERT_TRUE(reader.NextTargetEntry(item));  // the header
  ASSERT_TRUE(reader.NextTargetEntry(item));
  EXPECT_EQ(item.Line, "A");
  EXPECT_EQ(item.Ext.Count(), 23);
  ASSERT_TRUE(reader.NextTargetEntry(item));
  EXPECT_EQ(item.Line, "B");
  EXPECT_EQ(item.LineNumber, 33);
}

TEST_P(TargetReaderTest, ShortLinesGiveShortBlankFilledKeys) {
  // Lines too short for a whole date give six-character keys filled with blanks: all blanks for
  // the 20-character line, and "051" from the partial "05-1" after 23 characters.
  Open(CrLf({std::string(20, 'x'), std::string(23, 'y') + "05-1"}));
  const Lines items = ItemsOf(reader);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].substr(0, 6), "      ");
  EXPECT_EQ(items[1].substr(0, 6), "051   ");
}

INSTANTIATE_TEST_SUITE_P(Reads, TargetReaderTest,
                         testing::Values(MemoryFileSystem::Reads::FewBytes,
                                         MemoryFileSystem::Reads::WholeLines),
                         [](const testing::TestParamInfo<MemoryFileSystem::Reads>& case_info) {
                           return case_info.param == MemoryFileSystem::Reads::FewBytes
                                      ? std::string("FewBytes")
                                      : std::string("WholeLines");
                         });

}  // namespace
