#include "merge/target_reader.h"

#include <gtest/gtest.h>

#include "platform/file_failure.h"
#include "support/rig.h"

namespace {

// Reads and emits every entry of an opened target, recording its key.
std::vector<std::string> KeysOf(TargetReader& reader) {
  std::vector<std::string> keys;
  if (reader.Exhausted()) return keys;
  for (reader.NextTargetEntry(); !reader.Exhausted(); reader.NextTargetEntry()) {
    keys.push_back(std::string(reader.TargetKey.View()));
    reader.EmitTargetEntry();
  }
  reader.EmitTargetExt();
  return keys;
}

class TargetReaderTest : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    rig.BeginNewDir();
    rig.files.Files["TARGET"] = text;
    rig.settings.MergeTo = "TARGET";
    reader.OpenTarget();
  }
  std::vector<std::string> Keys() { return KeysOf(reader); }

  Rig rig;
  TargetReader reader{rig.settings, rig.state, rig.console, rig.files, rig.writer};
};

using Lines = std::vector<std::string>;

TEST_F(TargetReaderTest, FirstLineSetsTheOrder) {
  struct Case {
    std::string first_line;
    bool by_date;
    bool header;
  };
  const Case cases[] = {
      {"\\EKD NOSORT", false, true},  {"\\EKDNOSORT", true, true}, {"X \\EKD NOSORT", true, false},
      {Rec("FILE.ZIP"), true, false}, {"\\EKD", true, true},
  };
  for (const Case& c : cases) {
    rig.settings.TargetSortedByDate = !c.by_date;
    Open(CrLf({c.first_line}));
    EXPECT_EQ(rig.settings.TargetSortedByDate, c.by_date) << c.first_line;
    EXPECT_EQ(reader.TargetFirstLine, c.first_line);
    EXPECT_EQ(reader.TargetHeader.empty(), !c.header) << c.first_line;
    EXPECT_FALSE(reader.Exhausted());
  }
}

TEST_F(TargetReaderTest, EmptyOrNoTargetIsExhaustedInDateOrder) {
  rig.settings.TargetSortedByDate = false;
  Open("");
  EXPECT_TRUE(reader.Exhausted());
  EXPECT_TRUE(rig.settings.TargetSortedByDate);
  rig.settings.TargetSortedByDate = false;
  rig.settings.MergeTo.clear();
  reader.OpenTarget();
  EXPECT_TRUE(reader.Exhausted());
  EXPECT_FALSE(rig.settings.TargetSortedByDate) << "no target keeps the configured order";
}

TEST_F(TargetReaderTest, MissingTargetFailsWithItsMessage) {
  rig.settings.MergeTo = "NONE";
  try {
    reader.OpenTarget();
    FAIL() << "no failure";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.Number, 53);
    EXPECT_EQ(failure.Message, "Unable to open MergeTo file ");
    EXPECT_EQ(failure.Name, "NONE");
  }
}

// Both orders under both ways of reading: lines arriving over several reads, and each line
// arriving whole, so that the next read reuses the buffer the moment a line is taken.
class TargetOrderTest : public testing::TestWithParam<MemoryFileSystem::Reads> {
 protected:
  void Open(const std::string& text) {
    rig.files.ReadsGive = GetParam();
    rig.BeginNewDir();
    rig.files.Files["TARGET"] = text;
    rig.settings.MergeTo = "TARGET";
    reader.OpenTarget();
  }
  std::vector<std::string> Keys() { return KeysOf(reader); }

  Rig rig;
  TargetReader reader{rig.settings, rig.state, rig.console, rig.files, rig.writer};
};

TEST_P(TargetOrderTest, DateOrderWritesExtendedLinesBeforeTheirEntry) {
  const std::string a = Rec("A" + std::string(15, ' ') + "1,000  01-02-93  desc", 76, "ABC");
  Open(CrLf(
      {Rec(" a2", 76, "  ."), Rec(" a1", 76, "  ."), a, Rec(" x"), Rec("* note"), Rec(" end")}));
  EXPECT_EQ(Keys(), (Lines{"930102"}));
  // " x" goes before the comment that no entry preceded; " end" is written after all.
  EXPECT_EQ(rig.Written(), CrLf({Rec(" a2", 76, "  ."), Rec(" a1", 76, "  ."), a, Rec(" x"),
                                 Rec("* note"), Rec(" end")}));
}

TEST_P(TargetOrderTest, NameOrderWritesExtendedLinesAfterTheirEntry) {
  rig.SetKeyLen(13);
  Open(CrLf({Rec("\\EKD NOSORT"), Rec("B.ZIP"), Rec(" b1"), Rec(" b2"), "", Rec(" c0"),
             Rec("=C.ZIP"), Rec(" c1"), Rec("D.ZIP"), Rec("E.ZIP")}));
  EXPECT_EQ(Keys(), (Lines{"B.ZIP        ", "C.ZIP        ", "D.ZIP        ", "E.ZIP        "}));
  EXPECT_EQ(rig.Written(),
            CrLf({Rec("\\EKD NOSORT"), Rec("B.ZIP"), Rec(" b1"), Rec(" b2"), Rec("=C.ZIP"),
                  Rec(" c0"), Rec(" c1"), Rec("D.ZIP"), Rec("E.ZIP")}));
}

// A Ctrl-Z inside a target is a character of its line (a half-read master once lost every
// entry behind one); only the marks at the very end of the file are no text.
TEST_P(TargetOrderTest, EndOfFileMarkOnlyAtTheEnd) {
  const std::string mark = "\x1A";
  const std::string header = Rec("\\EKD NOSORT");
  struct Case {
    const char* name;
    std::string text;
    int key_len;  // 13 for a target in name order, 6 for one in date order
    Lines keys;
    std::string written;
  };
  const Case cases[] = {
      {"a mark in a description",
       CrLf({header, Rec("B.ZIP" + std::string(28, ' ') + "desc " + mark + " more"), Rec("C.ZIP")}),
       13,
       {"B.ZIP        ", "C.ZIP        "},
       CrLf(
           {header, Rec("B.ZIP" + std::string(28, ' ') + "desc " + mark + " more"), Rec("C.ZIP")})},
      {"marks ending the file",
       CrLf({header, Rec("B.ZIP"), Rec(" b1")}) + mark + mark,
       13,
       {"B.ZIP        "},
       CrLf({header, Rec("B.ZIP"), Rec(" b1")})},
      {"only a mark: the target is empty", mark, 6, {}, ""},
  };
  for (const Case& c : cases) {
    Rig q;
    q.files.ReadsGive = GetParam();
    q.SetKeyLen(c.key_len);
    q.BeginNewDir();
    q.files.Files["TARGET"] = c.text;
    q.settings.MergeTo = "TARGET";
    TargetReader target{q.settings, q.state, q.console, q.files, q.writer};
    target.OpenTarget();
    EXPECT_EQ(KeysOf(target), c.keys) << c.name;
    EXPECT_EQ(q.Written(), c.written) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Reads, TargetOrderTest,
                         testing::Values(MemoryFileSystem::Reads::FewBytes,
                                         MemoryFileSystem::Reads::WholeLines),
                         [](const testing::TestParamInfo<MemoryFileSystem::Reads>& case_info) {
                           return case_info.param == MemoryFileSystem::Reads::FewBytes
                                      ? std::string("FewBytes")
                                      : std::string("WholeLines");
                         });

TEST_F(TargetReaderTest, CategoryCodeMovesIntoTheLastThreeColumns) {
  struct Case {
    std::string line;
    std::string written;
  };
  const Case cases[] = {
      {std::string(80, 'x') + "CAT", std::string(73, 'x') + "CAT"},
      {"* thirteen ch", Rec("* thirteen", 76, " ch")},
      {"*", Rec("", 76, "*  ")},
      {" ", Rec("")},
      {"ABC", Rec("", 76, "ABC")},
  };
  for (const Case& c : cases) {
    Rig fresh;
    TargetReader target(fresh.settings, fresh.state, fresh.console, fresh.files, fresh.writer);
    fresh.BeginNewDir();
    target.TargetLine = c.line;
    target.EmitTargetEntry();
    EXPECT_EQ(fresh.Written(), CrLf({c.written})) << c.line;
  }
}

TEST_F(TargetReaderTest, KeepsAtMost23ExtendedLinesInNameOrder) {
  std::string text = "\\EKD NOSORT\r\nA\r\n";
  for (int i = 0; i < 30; ++i) text += " x\r\n";
  text += "B\r\n";
  Open(text);
  reader.NextTargetEntry();
  EXPECT_EQ(reader.TargetLine, "A");
  EXPECT_EQ(reader.TargetExt.Count(), 23);
  reader.EmitTargetEntry();
  reader.NextTargetEntry();
  EXPECT_EQ(reader.TargetLine, "B");
}

TEST_F(TargetReaderTest, ShortLinesGiveShortBlankFilledKeys) {
  Open(CrLf({std::string(20, 'x'), std::string(23, 'y') + "05-1"}));
  EXPECT_EQ(Keys(), (Lines{"      ", "051   "}));
}

}  // namespace
