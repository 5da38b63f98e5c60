/*
 * Checks start-entry assembly from end to end. Each test writes a configuration and a start
 * directory into the rig's files, runs one or more batch runs and compares the written directory
 * as a whole. RunOn puts the test's options on their own line after the fixed settings, so options
 * that take the rest of their line take nothing else. Fresh rigs keep each case's files and counts
 * apart.
 */
#include "entry/entry_assembly.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

// Runs one batch run on the start directory `start` with the options `options`; returns the
// new directory.
std::string RunOn(Rig& rig, const std::string& options, const std::string& start) {
  // The options stand on a line of their own: "/ADDDESC=" and "/HEADER=" take the rest of
  // their line.
  rig.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /BATCH /NEWLEN=76\r\n" + options + "\r\n";
  rig.files.Files["S.DIR"] = start;
  EXPECT_EQ(rig.Run(""), 0) << rig.err;
  return rig.File("MASTER.DIR");
}

const std::string Entry = "FILE.ZIP        1,234  12-01-93  A file";

TEST(EntryAssembly, NameCheckExcludesForbiddenCharactersAndLeadingDot) {
  std::string start;
  int bad = 0;
  // Each forbidden character makes one bad entry with an extended line under it; the expected
  // output shows that the extended line is dropped along with its entry.
  for (char c : std::string("/\\[]:|<>+=;,*?\"")) {
    start += std::string("AB") + c + "D.ZIP\r\n  extended line of a bad entry\r\n";
    ++bad;
  }
  start += ".PROFILE\r\n";
  start += "FOO  BAR.ZIP\r\n";     // blanks are allowed
  start += "GOOD.ZIP   1,2\r\n";   // the comma in column 13 is in the name field
  start += "OK.ZIP      1,2\r\n";  // ...and in column 14 it is not
  Rig rig;
  std::string written = RunOn(rig, "", start);
  EXPECT_EQ(written, CrLf({Rec("FOO  BAR.ZIP", 76, "UNC"), Rec("OK.ZIP      1,2", 76, "UNC")}));
  // The count is the bad entries plus two more: .PROFILE, for its leading dot, and GOOD.ZIP, whose
  // comma falls inside the name field.
  EXPECT_TRUE(rig.out.find(" " + std::to_string(bad + 2) +
                           "  lines excluded because of invalid chars in names\n") !=
              std::string::npos)
      << rig.out;
  // The "1,2" behind OK.ZIP must not be reported as a file size fault.
  EXPECT_EQ(rig.out.find("invalid file size"), std::string::npos);
}

TEST(EntryAssembly, AddedDateDescriptionAndCategory) {
  struct Case {
    const char* name;
    std::string options;
    std::string written;
  };
  // The description starts after the 33 characters of name, size and date, so 43 of the 50 d's
  // fill the record to 76 and cover the category columns. /ADDCAT=G replaces only the first letter
  // of UNC, giving GNC. /ADDCAT is written before the replacement list is searched, and that
  // search is then skipped.
  const Case cases[] = {
      {"nothing added", "", Rec(Entry, 76, "UNC")},
      {"date", "/ADDDATE=01-02-94", Rec("FILE.ZIP        1,234  01-02-94  A file", 76, "UNC")},
      {"long date is cut to 8", "/ADDDATE=01-02-1994",
       Rec("FILE.ZIP        1,234  01-02-19  A file", 76, "UNC")},
      // Written over the old description it would leave its tail: "Newile".
      {"description replaces the old one", "/ADDDESC=New",
       Rec("FILE.ZIP        1,234  12-01-93  New", 76, "UNC")},
      {"long description reaches the category", "/ADDDESC=" + std::string(50, 'd'),
       "FILE.ZIP        1,234  12-01-93  " + std::string(43, 'd')},
      {"category", "/ADDCAT=GAM", Rec(Entry, 76, "GAM")},
      {"short category", "/ADDCAT=G", Rec(Entry, 76, "GNC")},
      {"replacement", "/REPLACECAT=UNCNEW", Rec(Entry, 76, "NEW")},
      {"second pair", "/REPLACECAT=XXXYYY\r\n/REPLACECAT=UNCZZZ", Rec(Entry, 76, "ZZZ")},
      {"AddCat wins over the replacement", "/ADDCAT=GAM /REPLACECAT=UNCNEW", Rec(Entry, 76, "GAM")},
  };
  for (const Case& c : cases) {
    Rig rig;
    EXPECT_EQ(RunOn(rig, c.options, CrLf({Entry})), CrLf({c.written})) << c.name;
  }
}

// The settings line is followed by two /RUN lines. Both entries in the directory left at the end
// are expected to carry the replaced code.
TEST(EntryAssembly, ReplacementsAreCountedOverAllRuns) {
  Rig rig;
  rig.files.Files["TALVEX.CFG"] =
      CrLf({"/STARTDIR=S.DIR /BATCH /NEWLEN=76 /REPLACECAT=UNCNEW", "/RUN", "/RUN"});
  rig.files.Files["S.DIR"] = CrLf({"A", "B"});
  ASSERT_EQ(rig.Run(""), 0);
  EXPECT_EQ(rig.File("MASTER.DIR"), CrLf({Rec("A", 76, "NEW"), Rec("B", 76, "NEW")}));
}

// The code GAM is taken from the end of the 76-character start line and written at the end of the
// 80-character record. The extended line, marked "  .", comes first by the default date order.
TEST(EntryAssembly, EkdStartKeepsItsCodeInALongerRecord) {
  Rig rig;
  std::string ekd = Rec(Entry, 76, "GAM");
  std::string written =
      RunOn(rig, "/STARTISEKD /NEWLEN=80", CrLf({ekd, Rec(" more text", 76, "  .")}));
  EXPECT_EQ(written, CrLf({Rec(" more text", 80, "  ."), Rec(Entry, 80, "GAM")}));
}

// In date order the extended lines come before the entry, with the nearest one (a1) next to it, so
// a2 is written first. In name order they follow the entry, a1 first. When the start has them
// before the name, b1 is nearest and follows B.
TEST(EntryAssembly, ExtendedLinesStandBeforeTheEntryInDateOrderAndAfterInNameOrder) {
  const std::string start = CrLf({"A", " a1", " a2"});
  Rig by_date;
  EXPECT_EQ(RunOn(by_date, "", start),
            CrLf({Rec(" a2", 76, "  ."), Rec(" a1", 76, "  ."), Rec("A", 76, "UNC")}));
  Rig by_name;
  EXPECT_EQ(RunOn(by_name, "/TARGETSORTEDBYNAME", start),
            CrLf({Rec("A", 76, "UNC"), Rec(" a1", 76, "  ."), Rec(" a2", 76, "  .")}));
  Rig before_by_name;
  EXPECT_EQ(
      RunOn(before_by_name, "/TARGETSORTEDBYNAME /EXTENDEDBEFORENAME", CrLf({" b2", " b1", "B"})),
      CrLf({Rec("B", 76, "UNC"), Rec(" b1", 76, "  ."), Rec(" b2", 76, "  .")}));
}

// The folded texts are put behind the padded entry record as they were read, each led by the fold
// mark, nearest first.
TEST(EntryAssembly, CombinedExtendedLinesAreFoldedBehindTheEntry) {
  Rig rig;
  EXPECT_EQ(RunOn(rig, "/COMBINEEXTENDED", CrLf({"A", " a1", " a2"})),
            CrLf({Rec("A", 76, "UNC") + "\xff\xff a1\xff\xff a2"}));
}

// Comments ahead of the first entry stay ahead of the header line; a comment after A stays after
// A.
TEST(EntryAssembly, StartCommentsComeAheadOfTheHeaderLine) {
  Rig rig;
  EXPECT_EQ(RunOn(rig, "/HEADER=\\EKD", CrLf({"* one", "* two", "A", "* after A", "B"})),
            CrLf({Rec("* one"), Rec("* two"), Rec("\\EKD", 76, "  ."), Rec("A", 76, "UNC"),
                  Rec("* after A"), Rec("B", 76, "UNC")}));
}

TEST(EntryAssembly, FoldedLinesUnfoldToTheSameExtendedLines) {
  const std::string entry = Rec(Entry, 76, "GAM");
  const std::string near_line = Rec(" nearest to the entry", 76, "  .");
  const std::string far_line = Rec(" farther from it", 76, "  .");
  struct Case {
    std::string order;
    std::string start;
  };
  const Case cases[] = {
      {"/EXTENDEDAFTERNAME", CrLf({entry, near_line, far_line})},
      {"/EXTENDEDBEFORENAME", CrLf({far_line, near_line, entry})},
  };
  for (const Case& c : cases) {
    const std::string& order = c.order;
    Rig rig;
    rig.files.Files["S.DIR"] = c.start;
    rig.files.Files["FOLD.CFG"] =
        "/STARTDIR=S.DIR /NEWDIR=F.DIR /STARTISEKD /COMBINEEXTENDED /BATCH /NEWLEN=76 " + order +
        "\r\n";
    // The first run folds the start directory. The next two runs unfold that result and read the
    // start directory directly, both in the same order.
    ASSERT_EQ(rig.Run("FOLD.CFG"), 0) << rig.err;
    // The folded line carries the nearest text first, whatever the order of the start file.
    EXPECT_EQ(rig.File("F.DIR"),
              CrLf({entry + std::string(FoldMark) + near_line + std::string(FoldMark) + far_line}));

    rig.files.Files["UNFOLD.CFG"] =
        "/STARTDIR=F.DIR /NEWDIR=U.DIR /STARTISEKD /BATCH /NEWLEN=76 " + order + "\r\n";
    rig.files.Files["DIRECT.CFG"] =
        "/STARTDIR=S.DIR /NEWDIR=D.DIR /STARTISEKD /BATCH /NEWLEN=76 " + order + "\r\n";
    ASSERT_EQ(rig.Run("UNFOLD.CFG"), 0) << rig.err;
    ASSERT_EQ(rig.Run("DIRECT.CFG"), 0) << rig.err;
    // Unfolding must give back exactly what a direct run gives. Date order is the default, so the
    // far line is written first.
    EXPECT_EQ(rig.File("U.DIR"), rig.File("D.DIR")) << order;
    EXPECT_EQ(rig.File("U.DIR"), CrLf({far_line, near_line, entry})) << order;
  }
}

}  // namespace
