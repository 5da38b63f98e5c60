/*
 * Tests ConfigReader on real settings, a console, a fixed clock and an in-memory configuration
 * file. Apply feeds one line through the same steps as ReadRunOptions. OpenConfig gives the reader
 * a file for runs and for /REPLACECAT= blocks.
 */
#include "run/config_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/text_fields.h"
#include "support/memory_file_system.h"
#include "support/rig.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  // Applies one line as the configuration file would.
  void Apply(const std::string& raw) {
    // These are the same steps ReadRunOptions takes: upper case and one blank appended, after
    // which ApplyOptionLine packs the copy.
    std::string upper = raw;
    UpperCase(upper);
    upper += ' ';
    reader.ApplyOptionLine(raw, upper);
  }
  // Opens a configuration file with the given text.
  void OpenConfig(const std::string& text) {
    files.Files["T.CFG"] = text;
    std::unique_ptr<ReadableFile> file;
    ASSERT_EQ(files.OpenForReading("T.CFG", &file), 0);
    reader.Open(
        std::make_unique<LineReader>(std::move(file), "Unable to read Config file ", "T.CFG"),
        "T.CFG");
  }

  RunSettings settings;
  Console console;
  FixedClock clock;
  ConfigReader reader{settings, console, clock};
  MemoryFileSystem files;
};

TEST_F(ConfigTest, EachKeywordSetsItsField) {
  struct Case {
    std::string line;
    std::function<bool(const RunSettings&)> check;
  };
  // Worked results: "  /TITLE=X" gives "E=X", because the title is taken from column 8 of the raw
  // line. "/ADDDATE=12/29/93" gives "12", because a value ends at the next "/". /NEWLEN= rounds
  // 80.5 down to 80 and 81.5 up to 82, and caps 1e9 at 32767. "/CENTURY = 0 5" packs to 05, while
  // a single digit leaves Century at -1. The FixedClock dates "today" 12-29-93.
  const Case cases[] = {
      {"/startdir=c:\\dirs\\a.dir", [](auto& s) { return s.StartDir == "C:\\DIRS\\A.DIR"; }},
      {"/STARTDIR=", [](auto& s) { return s.StartDir.empty(); }},
      {"/START DIR = A.DIR", [](auto& s) { return s.StartDir == "A.DIR"; }},
      {"/MERGETO=M.DIR", [](auto& s) { return s.MergeTo == "M.DIR"; }},
      {"/NEWDIR=n.dir", [](auto& s) { return s.NewDir == "N.DIR"; }},
      {"/ADDCAT=gam", [](auto& s) { return s.AddCat == "GAM"; }},
      {"/ADDDATE=01-02-94", [](auto& s) { return s.AddDate == "01-02-94"; }},
      {"/ADDDATE=today", [](auto& s) { return s.AddDate == "12-29-93"; }},
      {"/ADDDATE=12/29/93", [](auto& s) { return s.AddDate == "12"; }},
      {"/TITLE=Weekly Uploads", [](auto& s) { return s.Title == "Weekly Uploads\r"; }},
      {"  /TITLE=X", [](auto& s) { return s.Title == "E=X\r"; }},
      {"/HEADER=\\ekd ch(abc)  ", [](auto& s) { return s.Header == "\\EKD CH(ABC)"; }},
      {"/ADDDESC=Great/BATCH stuff",
       [](auto& s) { return s.AddDesc == "Great/BATCH stuff" && s.Batch; }},
      {"/ BATCH", [](auto& s) { return !s.Batch; }},
      {"/batch", [](auto& s) { return s.Batch; }},
      {"/report = logs\\Night.rpt /batch",
       [](auto& s) { return s.Report == "logs\\Night.rpt" && s.Batch; }},
      {"/dropcomments", [](auto& s) { return s.DropComments; }},
      {"/century=80", [](auto& s) { return s.Century == 80; }},
      {"/CENTURY = 0 5", [](auto& s) { return s.Century == 5; }},
      {"/CENTURY=5", [](auto& s) { return s.Century == -1; }},
      {"/SHARING", [](auto& s) { return s.Sharing; }},
      {"/STARTISEKD", [](auto& s) { return s.StartIsEkd; }},
      {"/CONVERT FIELDS", [](auto& s) { return s.ConvertFields; }},
      {"/COMBINEEXTENDED", [](auto& s) { return s.CombineExtended; }},
      {"/EXTENDEDBEFORENAME", [](auto& s) { return s.ExtendedBeforeName; }},
      {"/EXTENDEDBEFORENAME /EXTENDEDAFTERNAME", [](auto& s) { return !s.ExtendedBeforeName; }},
      {"/TARGETSORTEDBYNAME", [](auto& s) { return !s.TargetSortedByDate; }},
      {"/TARGETSORTEDBYDATE /TARGETSORTEDBYNAME", [](auto& s) { return !s.TargetSortedByDate; }},
      {"/STARTUSEDIZ", [](auto& s) { return s.StartUseDiz; }},
      {"/NOEXTENDED", [](auto& s) { return s.NoExtended; }},
      {"/STARTNAMEAT=0", [](auto& s) { return s.StartNameAt == 0; }},
      {"/STARTDATEAT=30 /STARTSIZEAT=5 /STARTDESCAT=40",
       [](auto& s) { return s.StartDateAt == 30 && s.StartSizeAt == 5 && s.StartDescAt == 40; }},
      {"/NEWLEN=80.5", [](auto& s) { return s.NewLen == 80; }},
      {"/NEWLEN=81.5", [](auto& s) { return s.NewLen == 82; }},
      {"/NEWLEN=", [](auto& s) { return s.NewLen == 0; }},
      {"/NEWLEN=1e9", [](auto& s) { return s.NewLen == 32767; }},
      {"/REPLACECAT=ABCXYZ",
       [](auto& s) { return s.OldCatList == ",ABC," && s.NewCatList == ",XYZ,"; }},
      {"/REPLACECAT=ABC,XYZ",
       [](auto& s) { return s.OldCatList == ",ABC," && s.NewCatList == ",XYZ,"; }},
      {"/NOSUCHKEYWORD=1 junk", [](auto& s) { return s.StartDir == "CDMASTER.DIR"; }},
  };
  for (const Case& c : cases) {
    // Settings are reset for each case, so every check sees one line applied to the defaults, e.g.
    // StartDir "CDMASTER.DIR".
    settings = RunSettings();
    Apply(c.line);
    EXPECT_TRUE(c.check(settings)) << c.line;
  }
}

TEST_F(ConfigTest, AbsentKeywordsKeepEarlierValues) {
  Apply("/STARTDIR=A.DIR /NEWLEN=80 /ADDCAT=X /MERGETO=M");
  Apply("/TITLE=One");
  Apply("/BATCH");
  Apply("/TITLE=Two");
  EXPECT_EQ(settings.StartDir, "A.DIR");
  EXPECT_EQ(settings.NewLen, 80);
  EXPECT_EQ(settings.AddCat, "X");
  // Each /TITLE= line adds its text with a trailing carriage return rather than replacing the
  // earlier one.
  EXPECT_EQ(settings.Title, "One\rTwo\r");
  Apply("/MERGETO=");
  EXPECT_EQ(settings.MergeTo, "");
}

TEST_F(ConfigTest, ReplaceCatBlockReadsPairsUpToEnd) {
  OpenConfig(CrLf({"ABC XYZ", "DE", "* old codes", "end", "ENDXYZ", "/BATCH", "/RUN"}));
  // An empty value starts a block. The five block lines are all counted, the block ends at
  // "ENDXYZ", and the /BATCH behind it is not read.
  Apply("/REPLACECAT=");
  // "DE" and "end" are too short for a pair (and "end" ends nothing), a comment line is a
  // pair, and "ENDXYZ" is a pair that ends the block.
  EXPECT_EQ(settings.OldCatList, ",ABC,* o,END,");
  // The lists begin with a comma even before any pair, as these expectations show, and each pair
  // adds three characters and a comma.
  EXPECT_EQ(settings.NewCatList, ",XYZ,des,XYZ,");
  EXPECT_EQ(reader.ConfigLineCount, 5);
  EXPECT_FALSE(settings.Batch);
}

TEST_F(ConfigTest, ReplaceCatValueWithSlashStartsABlock) {
  OpenConfig(CrLf({"OLDNEW", "END"}));
  // The value stops at "/", leaving "ABC". That is shorter than a pair, so the next file lines
  // form a block.
  Apply("/REPLACECAT=ABC/XYZ");
  EXPECT_EQ(settings.OldCatList, ",OLD,");
  EXPECT_EQ(settings.NewCatList, ",NEW,");
}

TEST_F(ConfigTest, ReplaceCatBlockWithoutEndRunsToTheEndOfTheFile) {
  OpenConfig(CrLf({"/REPLACECAT=", "AAABBB", "/RUN", "/BATCH"}));
  reader.ReadRunOptions();
  EXPECT_FALSE(reader.HasDataLeft());
  // Without END the block takes every remaining line. "/RUN" is too short and adds nothing,
  // "/BATCH" becomes the pair "/BA" to "TCH", and the count of 4 includes the /REPLACECAT= line
  // itself.
  EXPECT_EQ(settings.OldCatList, ",AAA,/BA,");
  EXPECT_EQ(reader.ConfigLineCount, 4);
}

TEST_F(ConfigTest, RunEndsAtAnyLineWhosePackedFormBeginsWithRun) {
  struct Case {
    std::string run_line;
    bool ends_run;
  };
  const Case cases[] = {{"/RUN", true},   {"/run", true},  {" /RUN", true},
                        {"/ RUN", true},  {"/RUNX", true}, {"/STARTDIR=A.DIR /RUN", false},
                        {"* /RUN", false}};
  for (const Case& c : cases) {
    settings = RunSettings();
    OpenConfig(CrLf({"/NEWLEN=80", c.run_line, "/NEWLEN=90"}));
    reader.ReadRunOptions();
    // If the line ended the run, /NEWLEN=90 is left for a later run, so the settings show 80 and
    // data remains.
    EXPECT_EQ(settings.NewLen, c.ends_run ? 80 : 90) << c.run_line;
    EXPECT_EQ(reader.HasDataLeft(), c.ends_run) << c.run_line;
  }
}

TEST_F(ConfigTest, RunLineIsAppliedAndEveryLineIsCounted) {
  OpenConfig(CrLf({"* comment", "", "  * note /BATCH", "/RUN /STARTISEKD", "/NEWLEN=90"}));
  reader.ReadRunOptions();
  EXPECT_TRUE(settings.Batch);  // a line with blanks before "*" is no comment
  EXPECT_TRUE(settings.StartIsEkd);
  EXPECT_EQ(settings.NewLen, 0);
  // The count covers the comment and the empty line too. It restarts at 0 for each run, so the
  // second run counts only its one line.
  EXPECT_EQ(reader.ConfigLineCount, 4);
  reader.ReadRunOptions();
  EXPECT_EQ(settings.NewLen, 90);
  EXPECT_EQ(reader.ConfigLineCount, 1);
}

TEST(IdleConfigLine, OnlyEmptyBlankAndCommentLinesSetNothing) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},       {"   ", true}, {"* note", true},    {"*", true},  {"/BATCH", false},
      {" /RUN", false}, {"\t", false}, {"  * note", false}, {"x", false}, {"\x1a", false}};
  for (const auto& [line, idle] : cases) EXPECT_EQ(IsIdleConfigLine(line), idle) << line;
}

TEST_F(ConfigTest, LinesThatSetNothingAfterTheLastRunMakeNoFurtherRun) {
  OpenConfig(CrLf({"/NEWLEN=80", "/RUN", "* done", "", "   "}));
  reader.ReadRunOptions();
  // Comment and blank lines remain, but they would only start a run that merges the same uploads
  // again.
  EXPECT_TRUE(reader.HasDataLeft());
  EXPECT_FALSE(reader.HasRunLeft());
}

TEST_F(ConfigTest, LinesReadAheadAreStillReadByTheNextRun) {
  // The comment and blank lines read while looking for a further run belong to that run: they
  // are counted, and a block line behind them is still a block line.
  OpenConfig(CrLf({"/RUN", "* next", "", "/REPLACECAT=", "AAABBB", "END", "/NEWLEN=90"}));
  reader.ReadRunOptions();
  ASSERT_TRUE(reader.HasRunLeft());
  EXPECT_TRUE(reader.HasRunLeft());  // asking twice reads nothing more
  reader.ReadRunOptions();
  // The six lines are "* next", "", "/REPLACECAT=", "AAABBB", "END" and "/NEWLEN=90". LineNumber
  // also counts the first run's /RUN, giving 7.
  EXPECT_EQ(reader.ConfigLineCount, 6);
  EXPECT_EQ(reader.LineNumber, 7);
  EXPECT_EQ(settings.OldCatList, ",AAA,");
  EXPECT_EQ(settings.NewLen, 90);
  EXPECT_FALSE(reader.HasDataLeft());
}

}  // namespace
