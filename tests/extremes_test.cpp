// Extreme inputs: huge lines, bytes 0 and 255 everywhere, directories of extended lines only,
// thousands of runs, counts past 32767, a record length past 32767. No crash, no hang, no
// line lost, true counts.

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

// Every line of `text` as written (CR LF removed).
std::vector<std::string> Lines(const std::string& text) { return SplitLines(text, "\r\n"); }

TEST(Extremes, LinesOfTenMegabytes) {
  Rig rig;
  const std::string huge(10 << 20, 'x');
  rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /MERGETO=M.DIR /BATCH\r\n";
  rig.files.Files["S.DIR"] = CrLf({"BIG.ZIP" + huge, " " + huge});
  rig.files.Files["M.DIR"] = CrLf({Rec("\\EKD"), "*" + huge + "CAT", Rec("OLD.ZIP")});
  ASSERT_EQ(rig.Run(""), 0) << rig.err;
  // OLD.ZIP has no date: its blank key sorts before the start entry's "xxxxxx".
  EXPECT_EQ(
      Lines(rig.File("MASTER.DIR")),
      (std::vector<std::string>{Rec("\\EKD"), Rec("*" + huge, 76, "CAT"), Rec("OLD.ZIP"),
                                Rec(" " + huge, 76, "  ."), Rec("BIG.ZIP" + huge, 76, "UNC")}));
}

TEST(Extremes, BytesZeroAnd255InEveryField) {
  Rig rig;
  std::string line = "A";
  for (int i = 0; i < 90; ++i) line += (i % 2) ? '\0' : '\xff';
  rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /MERGETO=M.DIR /BATCH /CONVERTFIELDS\r\n";
  rig.files.Files["S.DIR"] = CrLf({line, " " + line});
  rig.files.Files["M.DIR"] = CrLf({Rec(line.substr(0, 76)), "\xff" + line});
  ASSERT_EQ(rig.Run(""), 0) << rig.err;
  // Both target lines are written as they are; the start entry's size column holds bytes
  // that are no digits, so it is left out with its extended line, and counted.
  EXPECT_EQ(Lines(rig.File("MASTER.DIR")),
            (std::vector<std::string>{line.substr(0, 76),
                                      ("\xff" + line).substr(0, 73) + line.substr(88, 3)}));
  EXPECT_NE(rig.out.find(" 1  lines excluded because of invalid file size/extensions\n"),
            std::string::npos);
}

TEST(Extremes, DirectoriesOfExtendedLinesOnly) {
  Rig rig;
  rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /MERGETO=M.DIR /BATCH\r\n";
  rig.files.Files["S.DIR"] = CrLf({" s1", " s2"});
  rig.files.Files["M.DIR"] = CrLf({Rec(" t1"), Rec(" t2"), Rec(" t3")});
  ASSERT_EQ(rig.Run(""), 0) << rig.err;
  // The start's lines have no entry to go with and stay out; the target's are all kept.
  EXPECT_EQ(rig.File("MASTER.DIR"), CrLf({Rec(" t1"), Rec(" t2"), Rec(" t3")}));
}

TEST(Extremes, ThirtyThousandRunsInOneConfiguration) {
  Rig rig;
  std::string config = "/STARTDIR=S.DIR /NEWLEN=76 /BATCH /REPLACECAT=UNCNEW\r\n";
  for (int i = 0; i < 30000; ++i) config += "/RUN\r\n";
  rig.files.Files["TALVEX.CFG"] = config;
  rig.files.Files["S.DIR"] = "A\r\n";
  ASSERT_EQ(rig.Run(""), 0) << rig.err;
  EXPECT_EQ(rig.File("MASTER.DIR"), CrLf({Rec("A", 76, "NEW")}));
  const std::string ask = "A to abort, anything else runs (run batch)\n";
  std::size_t runs = 0;
  for (std::size_t at = rig.out.find(ask); at != std::string::npos; at = rig.out.find(ask, at + 1))
    ++runs;
  EXPECT_EQ(runs, 30000u);
}

TEST(Extremes, CountsPast32767AreTrue) {
  Rig rig;
  std::string start;
  for (int i = 0; i < 33000; ++i) start += "BAD?\r\nSIZE.ZIP     1.5M\r\nOK.ZIP\r\n";
  rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /NEWLEN=76 /BATCH /CONVERTFIELDS\r\n";
  rig.files.Files["S.DIR"] = start;
  ASSERT_EQ(rig.Run(""), 0) << rig.err;
  EXPECT_NE(rig.out.find(" 33000  lines excluded because of invalid chars in names\n"),
            std::string::npos);
  EXPECT_NE(rig.out.find(" 33000  lines excluded because of invalid file size/extensions\n"),
            std::string::npos);
  EXPECT_EQ(rig.File("MASTER.DIR").size(), 33000u * 78);
}

// Record lengths are 16-bit numbers: a longer first line (a master whose line ends were lost,
// read as one line) is no record length, and nothing is written.
TEST(Extremes, FirstTargetLineLongerThan32767) {
  const struct {
    std::size_t length;
    int status;
    std::size_t lines_written;  // 0: the master stays as it was
    std::string report;
  } cases[] = {
      {32767, 0, 3, ""},
      {32768, 2, 0,
       "Target file M.DIR NOT an EKD file\n"
       "First line must be at most 32767 chars long, not 32768 \nAborting...\n"},
      {40000, 2, 0,
       "Target file M.DIR NOT an EKD file\n"
       "First line must be at most 32767 chars long, not 40000 \nAborting...\n"},
  };
  for (const auto& c : cases) {
    Rig rig;
    const std::string first = "\\EKD" + std::string(c.length - 7, ' ') + "  .";
    const std::string master = CrLf({first, Rec("OLD.ZIP", 76, "ABC")});
    rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /MERGETO=M.DIR /NEWDIR=M.DIR /BATCH\r\n";
    rig.files.Files["S.DIR"] = CrLf({"NEW.ZIP"});
    rig.files.Files["M.DIR"] = master;
    EXPECT_EQ(rig.Run(""), c.status) << c.length;
    EXPECT_EQ(rig.err, c.report) << c.length;
    if (c.lines_written == 0) {
      EXPECT_EQ(rig.File("M.DIR"), master) << c.length;
    } else {
      EXPECT_EQ(Lines(rig.File("M.DIR")).size(), c.lines_written) << c.length;
    }
  }
}

}  // namespace
