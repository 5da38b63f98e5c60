#include "start/start_reader.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

class StartReaderTest : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    rig.BeginNewDir();
    reader.Begin(rig.Reader("START", text));
  }
  // Reads every entry as "line|ext1|ext2...".
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (reader.NextStartEntry(); !reader.Exhausted(); reader.NextStartEntry()) {
      std::string entry = reader.StartLine;
      for (int k = 1; k <= reader.StartExt.Count(); ++k) entry += "|" + reader.StartExt[k];
      entries.push_back(entry);
      reader.StartExt.Clear();
    }
    return entries;
  }

  Rig rig;
  StartReader reader{rig.settings, rig.state, rig.console, rig.writer};
};

using EntryList = std::vector<std::string>;

TEST_F(StartReaderTest, ExtendedLinesAfterTheNameBelongToTheEntryAbove) {
  Open(CrLf({" orphan", "A", " a1", " a2", "B", "", " b?", "C", " c1"}));
  EXPECT_EQ(Entries(), (EntryList{"A| orphan| a1| a2", "B", "C| b?| c1"}));
  EXPECT_EQ(reader.StartKey.View(), rig.state.HighKey.View());
}

TEST_F(StartReaderTest, ExtendedLinesBeforeTheNameBelongToTheEntryBelow) {
  rig.settings.ExtendedBeforeName = true;
  Open(CrLf({"A", " b1", " b2", "B", " dropped at the end"}));
  EXPECT_EQ(Entries(), (EntryList{"A", "B| b1| b2"}));
  EXPECT_TRUE(reader.StartExt.Empty()) << "lines with no entry below stay in their file";
}

TEST_F(StartReaderTest, NoExtendedMakesBlankLedLinesEntries) {
  rig.settings.NoExtended = true;
  Open(CrLf({"A", " B"}));
  EXPECT_EQ(Entries(), (EntryList{"A", " B"}));
}

TEST_F(StartReaderTest, KeepsAtMost23ExtendedLines) {
  std::string text = "A\r\n";
  for (int i = 1; i <= 30; ++i) text += " x" + std::to_string(i) + "\r\n";
  text += "B\r\n";
  Open(text);
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartExt.Count(), 23);
  EXPECT_EQ(reader.StartExt[23], " x23");
  reader.StartExt.Clear();
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartLine, "B");
}

TEST_F(StartReaderTest, CommentsAreWrittenAtOnceFittedToTheRecord) {
  Open(CrLf({"* short", "\\EKD header", "A", std::string("*") + std::string(100, 'x')}));
  EXPECT_EQ(Entries(), (EntryList{"A"}));
  EXPECT_EQ(rig.Written(), CrLf({Rec("* short"), Rec("\\EKD header"), "*" + std::string(75, 'x')}));
}

TEST_F(StartReaderTest, DirectoryOfLinesNameTheSubDirectory) {
  struct Case {
    std::string line;
    std::string sub_dir;
  };
  const Case cases[] = {
      {" Directory of C:\\FILES\\UPLOADS  more", "C:\\FILES\\UPLOADS\\"},
      {"* Directory of D:\\", "D:\\"},
      {"Directory of ", "\\"},
      {"FOO.ZIP  a note on the Directory of X:\\Y  ", "X:\\Y\\"},
  };
  for (const Case& c : cases) {
    reader.SubDir.clear();
    Open(CrLf({c.line}));
    Entries();
    EXPECT_EQ(reader.SubDir, c.sub_dir) << c.line;
  }
}

TEST_F(StartReaderTest, GatheredExtendedLinesAreNotSearchedForDirectories) {
  Open(CrLf({"A", " Directory of C:\\X", "B"}));
  reader.NextStartEntry();
  EXPECT_EQ(reader.SubDir, "");
  reader.StartExt.Clear();
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartLine, "B");
}

TEST_F(StartReaderTest, DateKeysComeFromFixedPlacesOfTheDateText) {
  struct Case {
    std::string line;
    std::string key;
  };
  const std::string name = "FILE.ZIP" + std::string(8, ' ') + "1,234  ";
  const Case cases[] = {
      {name + "12-01-93  text", "931201"},
      {name + "1-5-94  ", "001--9"},
      {"SHORT", "000000"},
      {name + "12-0", "120000"},
  };
  for (const Case& c : cases) {
    Open(CrLf({c.line}));
    reader.NextStartEntry();
    EXPECT_EQ(reader.StartKey.View(), c.key) << c.line;
  }
}

TEST_F(StartReaderTest, AddDateGivesEveryEntryItsKey) {
  rig.settings.AddDate = "01-02-94";
  rig.state.AddDateOn = true;
  Open(CrLf({"FILE.ZIP" + std::string(8, ' ') + "1,234  12-01-93"}));
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartKey.View(), "940102");
}

TEST_F(StartReaderTest, NameKeysAreTheRawThirteenColumns) {
  rig.settings.TargetSortedByDate = false;
  rig.SetKeyLen(13);
  rig.settings.StartNameAt = 3;
  Open(CrLf({"xx read me.txt and more", "x"}));
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartKey.View(), " read me.txt ");
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartKey.View(), std::string(13, ' '));
}

TEST_F(StartReaderTest, DateKeyInANameLengthKeyIsFilledWithZeros) {
  rig.SetKeyLen(13);
  Open(CrLf({"FILE.ZIP" + std::string(8, ' ') + "1,234  12-01-93"}));
  reader.NextStartEntry();
  EXPECT_EQ(reader.StartKey.View(), "9312010000000");
}

TEST_F(StartReaderTest, EmptyFileIsExhaustedAtOnce) {
  Open("");
  reader.NextStartEntry();
  EXPECT_TRUE(reader.Exhausted());
  EXPECT_EQ(rig.Written(), "");
}

}  // namespace
