/*
 * Tests a run's report file end to end through the test rig. Each test writes a configuration and
 * its input files into the rig, runs it, then reads the report back and compares its lines with
 * the exact text expected. The blocks cover counts of start and target entries, entries left out,
 * keys out of order, uploads merged twice, FILE_ID.DIZ import, and the line that tells how each
 * run ended. Further tests check that a report naming one of the run's own files is refused, that
 * the report leaves the run's other output untouched, and that it keeps its own name's letter
 * case.
 */
#include "run/run_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/rig.h"

namespace {

// A start or target entry line in the EKD columns: name from 1, size ending in 21, date from
// 24, description from 34; `cat` in the last three of 76 columns when given.
std::string Entry(const std::string& name, const std::string& size, const std::string& date,
                  const std::string& desc = "", const std::string& cat = "") {
  // Worked example: Entry("GOOD.ZIP", "1,000", "01-12-93", "A good file") starts from 34 blanks.
  // The name goes at index 0 and "1,000" at indexes 16 to 20, so it ends in column 21. The date
  // goes at index 23 and the description at 33, where replace grows the string past its 34
  // characters.
  std::string line(cat.empty() ? 34 : 76, ' ');
  line.replace(0, name.size(), name);
  // The size must be at most 21 characters, as 21 - size.size() is the index it starts at.
  line.replace(21 - size.size(), size.size(), size);
  line.replace(23, date.size(), date);
  line.replace(33, desc.size(), desc);
  // The category takes indexes 73 to 75, the last three of the 76 blanks.
  if (!cat.empty()) line.replace(73, 3, cat);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Used as the first line of targets that carry a header; the first test expects a warning once the
// merge puts another line before it.
const std::string Header = Rec("\\EKD Utilities", 76, "  .");

// The report's lines without their CR LF, the time stamp of each block's first line cut off.
std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines = SplitLines(text, "\r\n");
  for (std::string& line : lines) {
    // A stamp such as "1993-12-29 02:00:01 " has '-' at index 4 and ':' at 13. These checks and
    // the length test pick out block openings and cut their 20 characters; indented lines and
    // lines without a stamp stay whole.
    if (line.size() > 20 && line[4] == '-' && line[13] == ':') line.erase(0, 20);
  }
  return lines;
}

class RunReportTest : public ::testing::Test {
 protected:
  // One rig per test; tests that need several untouched states in a loop build a fresh Rig for
  // each case instead.
  Rig rig;
};

TEST_F(RunReportTest, NamesTheFilesCountsTheLinesAndListsEveryEntryLeftOut) {
  rig.files.Files["NIGHTLY.CFG"] =
      CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=M.DIR /CONVERTFIELDS /BATCH",
            "/REPORT=NIGHTLY.RPT", "/RUN"});
  // Of the nine listing lines six are entries; the comment, the extended line and the blank line
  // are not read as entries. Only GOOD.ZIP and LAST.ZIP pass, giving 6 read, 2 written, 4 left
  // out.
  rig.files.Files["UP.LST"] = CrLf({
      "* uploads of the week",                                // 1
      Entry("GOOD.ZIP", "1,000", "01-12-93", "A good file"),  // 2
      " its extended line",                                   // 3
      Entry("BAD|NAME.ZIP", "10", "01-13-93"),                // 4
      Entry(".HIDDEN", "10", "01-13-93"),                     // 5
      Entry("NOTES.TXT", "1.5K", "01-14-93"),                 // 6
      "",                                                     // 7
      Entry("LONGNAMEX.TXT", "10", "01-14-93"),               // 8
      Entry("LAST.ZIP", "20", "01-20-93"),                    // 9
  });
  // The target holds two entries around a comment; after the merge the start's comment stands
  // above the header, hence the closing warning.
  rig.files.Files["M.DIR"] =
      CrLf({Header, Entry("OLD.ZIP", "5", "01-01-93", "Old", "GAM"), Rec("* a comment", 76),
            Entry("NEWER.ZIP", "6", "01-15-93", "Newer", "GAM")});
  ASSERT_EQ(rig.Run("NIGHTLY.CFG"), 0) << rig.err;
  const std::vector<std::string> expected = {
      "NIGHTLY.CFG run 1: ended normally",
      "  start UP.LST: 6 entries read, 2 written, 4 left out",
      "  left out UP.LST:4 \"BAD|NAME.ZIP\" bad character in name",
      "  left out UP.LST:5 \".HIDDEN\" name begins with \".\"",
      "  left out UP.LST:6 \"NOTES.TXT\" invalid size",
      "  left out UP.LST:8 \"LONGNAMEX.TXT\" invalid name after conversion",
      "  target M.DIR: 2 entries copied",
      "  order date",
      "  record length 76",
      // The start's comment, the header, 2 + 2 entries, the extended line, the target comment.
      "  new M.DIR: 8 lines written, 1 extended lines, 3 comment lines",
      "  warning M.DIR:1 first line is no longer the header line of the target: the next run "
      "reads it without that header",
  };
  EXPECT_EQ(ReportLines(rig.File("NIGHTLY.RPT")), expected);
  // The stamp ReportLines cuts off is checked here once, as the exact first 20 characters of the
  // file.
  EXPECT_EQ(rig.File("NIGHTLY.RPT").substr(0, 20), "1993-12-29 02:00:01 ");
}

TEST_F(RunReportTest, KeysGoingBackwardsAreListedForEachInputThenCounted) {
  std::vector<std::string> start;
  // Twelve steps back in the start directory: ten listed, two counted.
  for (int day = 28; day >= 16; --day) {
    // Day 28 down to day 16 makes 13 entries, each dated a day before the one above it, so twelve
    // steps back.
    start.push_back(
        Entry("F" + std::to_string(day) + ".ZIP", "1", "02-" + std::to_string(day) + "-93"));
  }
  std::string start_text;
  // Each line ends with CR LF, as the other listings do.
  for (const std::string& line : start) start_text += line + "\r\n";
  rig.files.Files["UP.LST"] = start_text;
  // In the target only B.ZIP steps back (01-03 after 01-05); C.ZIP at 01-09 is in order again, so
  // one target warning follows those of the start.
  rig.files.Files["M.DIR"] =
      CrLf({Entry("A.ZIP", "1", "01-05-93", "", "GAM"), Entry("B.ZIP", "1", "01-03-93", "", "GAM"),
            Entry("C.ZIP", "1", "01-09-93", "", "GAM")});
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /REPORT=R.TXT /BATCH", "/RUN"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  std::vector<std::string> warnings;
  for (const std::string& line : ReportLines(rig.File("R.TXT"))) {
    if (line.starts_with("  warning")) warnings.push_back(line);
  }
  std::vector<std::string> expected;
  for (int line = 2; line <= 11; ++line) {
    const int day = 29 - line;
    expected.push_back("  warning UP.LST:" + std::to_string(line) + " key 9302" +
                       std::to_string(day) + " after 9302" + std::to_string(day + 1) + " at line " +
                       std::to_string(line - 1) + ": start directory not in date order");
  }
  expected.push_back("  warning: 2 more keys out of order in UP.LST");
  expected.push_back(
      "  warning M.DIR:2 key 930103 after 930105 at line 1: target not in date order");
  EXPECT_EQ(warnings, expected);
}

TEST_F(RunReportTest, NameOrderKeysAreQuoted) {
  // With this header the run reads the target in name order, so BETA.ZIP before ALPHA.ZIP is out
  // of order.
  rig.files.Files["M.DIR"] =
      CrLf({Rec("\\EKD NOSORT", 76, "  ."), Entry("BETA.ZIP", "1", "01-05-93", "", "GAM"),
            Entry("ALPHA.ZIP", "1", "01-03-93", "", "GAM")});
  rig.files.Files["UP.LST"] = CrLf({Entry("ZULU.ZIP", "1", "01-01-93")});
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /REPORT=R.TXT /BATCH", "/RUN"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  const std::vector<std::string> lines = ReportLines(rig.File("R.TXT"));
  // Index 3 comes after the run heading, the start line and the target line.
  EXPECT_EQ(lines.at(3), "  order name");
  // The key length is fixed before the target's header turns the order to names.
  EXPECT_EQ(
      lines.back(),
      "  warning M.DIR:3 key \"ALPHA.\" after \"BETA.Z\" at line 2: target not in name order");
}

TEST_F(RunReportTest, TheSameUploadsMergedAgainAreNamed) {
  // Last night's run merged these uploads in place; tonight's merges them once more.
  rig.files.Files["UP.LST"] = CrLf({Entry("TOOL.ZIP", "100", "01-20-93", "A tool"),
                                    Entry("game.zip", "200", "01-20-93", "A game"),
                                    Entry("NEWONE.ZIP", "300", "01-20-93", "Not merged yet")});
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=M.DIR /REPORT=R.TXT /BATCH", "/RUN"});
  // The target starts with a header and one older entry, so after the first night it holds four
  // entries.
  rig.files.Files["M.DIR"] = CrLf({Header, Entry("OLD.ZIP", "1", "01-19-93", "", "GAM")});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  for (std::string& line : ReportLines(rig.File("R.TXT"))) {
    // On the first night the uploads are new to the target, so no line may speak of a second
    // merge.
    EXPECT_EQ(line.find("merged twice"), std::string::npos) << "first night: " << line;
  }
  // Tonight's GAME.ZIP is upper case where last night's was game.zip, yet the expected warning
  // names it, so letter case does not stop the match. NEWONE.ZIP is not offered again and draws no
  // warning.
  rig.files.Files["UP.LST"] = CrLf({Entry("TOOL.ZIP", "100", "01-20-93", "A tool"),
                                    Entry("GAME.ZIP", "200", "01-20-93", "A game")});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  std::vector<std::string> lines = ReportLines(rig.File("R.TXT"));
  // R.TXT now holds both nights' blocks one after the other; the search starts past the first
  // heading so it lands on the second night's.
  auto second = std::find_if(lines.begin() + 1, lines.end(),
                             [](const std::string& line) { return line.starts_with("T.CFG"); });
  // 4 target entries are OLD.ZIP and the three merged last night; the 7 lines are the header,
  // those 4 and the 2 start entries.
  std::vector<std::string> second_night(second, lines.end());
  const std::vector<std::string> expected = {
      "T.CFG run 1: ended normally",
      "  start UP.LST: 2 entries read, 2 written, 0 left out",
      "  target M.DIR: 4 entries copied",
      "  order date",
      "  record length 76",
      "  new M.DIR: 7 lines written, 0 extended lines, 1 comment lines",
      "  warning M.DIR:3 \"TOOL.ZIP\" key 930120 also at UP.LST:1: the same upload merged twice",
      "  warning M.DIR:4 \"GAME.ZIP\" key 930120 also at UP.LST:2: the same upload merged twice",
  };
  EXPECT_EQ(second_night, expected);
}

TEST_F(RunReportTest, NamesOfOneKeyAreCheckedUpToTheLimit) {
  // All uploads get one date, so they are one group of keys: one more than the limit.
  std::string start;
  // With the limit of 10000 that the expected text shows, this makes 10001 entries, F0.ZIP to
  // F10000.ZIP. They are undated until /ADDDATE gives them all 01-20-93.
  const int count = static_cast<int>(RunReport::NamesPerKeyLimit) + 1;
  for (int i = 0; i < count; ++i)
    start += Entry("F" + std::to_string(i) + ".ZIP", "1", "") + "\r\n";
  rig.files.Files["UP.LST"] = start;
  // F0.ZIP is the first start entry and draws the merged-twice warning; F10000.ZIP is the 10001st,
  // past the limit, so it draws none.
  rig.files.Files["M.DIR"] = CrLf({Entry("F0.ZIP", "1", "01-20-93", "", "GAM"),
                                   Entry("F10000.ZIP", "1", "01-20-93", "", "GAM")});
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /REPORT=R.TXT /ADDDATE=01-20-93 /BATCH",
            "/RUN"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  std::vector<std::string> warnings;
  for (const std::string& line : ReportLines(rig.File("R.TXT"))) {
    if (line.starts_with("  warning")) warnings.push_back(line);
  }
  const std::vector<std::string> expected = {
      "  warning M.DIR:1 \"F0.ZIP\" key 930120 also at UP.LST:1: the same upload merged twice",
      "  warning: 1 keys with more than 10000 start entries (first 930120): only the first 10000 "
      "of a key checked for uploads merged twice",
  };
  EXPECT_EQ(warnings, expected);
}

// The report's lines from its first "  diz:" line on.
std::vector<std::string> DizLines(const std::string& report) {
  std::vector<std::string> lines = ReportLines(report);
  // When no line starts with "  diz:", first is the end and an empty vector comes back.
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("  diz:"); });
  return {first, lines.end()};
}

TEST_F(RunReportTest, DizImportIsCountedAndEachArchiveWithoutADescriptionNamed) {
  // The fake command leaves FILE_ID.DIZ behind, so the archive without one comes first.
  rig.files.Files["UP.LST"] =
      CrLf({Entry("WITHOUT.ZIP", "1", "01-20-93"), Entry("WITH.ZIP", "1", "01-20-93"),
            Entry("GONE.ZIP", "1", "01-20-93"), Entry("PLAIN.TXT", "1", "01-20-93")});
  rig.files.Files["WITH.ZIP"] = "zip";
  rig.files.Files["WITHOUT.ZIP"] = "zip";
  rig.commands.DizFor["WITH.ZIP"] = "From the archive\r\n";
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=UP.LST /NEWDIR=N.DIR /NEWLEN=76 /REPORT=R.TXT /STARTUSEDIZ /BATCH", "/RUN"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(DizLines(rig.File("R.TXT")),
            (std::vector<std::string>{
                "  diz: 1 descriptions taken, 1 archives without FILE_ID.DIZ, 1 archives not found",
                "  diz: GETDIZ.BAT missing: no description taken from archives",
                "  diz: UP.LST:3 \"GONE.ZIP\": archive not found",
                "  diz: UP.LST:1 \"WITHOUT.ZIP\": no FILE_ID.DIZ in the archive"}));

  rig.files.Files["GETDIZ.BAT"] = "unzip";
  // The leftover FILE_ID.DIZ of the first run is erased so the second run starts as the first did.
  // The report is erased too, because DizLines reads from the first diz line of the file and would
  // otherwise find the first run's block.
  rig.files.Files.erase("FILE_ID.DIZ");
  rig.files.Files.erase("R.TXT");
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  // With GETDIZ.BAT present only the counts line is checked, and it matches the first run's.
  EXPECT_EQ(DizLines(rig.File("R.TXT")).front(),
            "  diz: 1 descriptions taken, 1 archives without FILE_ID.DIZ, 1 archives not found");
}

TEST_F(RunReportTest, ArchivesTheLibraryCannotReadAreNamedAndListsStopAtTheLimit) {
  std::vector<std::string> lines;
  // ListedLimit + 2 files that hold no archive data; the expected 1002 puts ListedLimit at 1000.
  for (int i = 1; i <= RunReport::ListedLimit + 2; ++i) {
    lines.push_back(Entry("B" + std::to_string(i) + ".7Z", "1", "01-20-93"));
    rig.files.Files["B" + std::to_string(i) + ".7Z"] = "not an archive";
  }
  std::string listing;
  for (const std::string& line : lines) listing += line + "\r\n";
  rig.files.Files["UP.LST"] = listing;
  rig.files.Files["GETDIZ.BAT"] = "unzip";
  rig.files.Files["T.CFG"] = CrLf(
      {"/STARTDIR=UP.LST /NEWDIR=N.DIR /NEWLEN=76 /REPORT=R.TXT /STARTUSEDIZ /BUILTINDIZ /BATCH",
       "/RUN"});
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  const std::vector<std::string> diz = DizLines(rig.File("R.TXT"));
  // One counts line, ListedLimit named archives, and one closing line for the two left unnamed.
  ASSERT_EQ(diz.size(), static_cast<std::size_t>(RunReport::ListedLimit) + 2);
  EXPECT_EQ(diz[0],
            "  diz: 0 descriptions taken, 1002 archives without FILE_ID.DIZ, 0 archives "
            "not found");
  EXPECT_EQ(diz[1], "  diz: UP.LST:1 \"B1.7Z\": archive could not be read");
  EXPECT_EQ(diz.back(), "  diz: 2 more archives that could not be read not listed");
}

TEST_F(RunReportTest, EveryEndAppendsItsBlockBehindTheEarlierLines) {
  struct Case {
    const char* name;
    std::string config;
    std::string reply;
    int status;
    std::string ending;
  };
  // Each case pairs an ending with its exit status: 1 for a file failure, 3 for the reply A, 2 for
  // a record length check.
  const Case cases[] = {
      {"missing start", "/STARTDIR=NONE.LST /NEWLEN=76 /BATCH", "", 1,
       "T.CFG run 1: ended by a file failure: Error 53 Unable to open StartDir file NONE.LST "
       "(status 1)"},
      {"reply A", "/STARTDIR=UP.LST /NEWLEN=76", "a", 3,
       "T.CFG run 1: ended by the reply A (status 3)"},
      {"record length", "/STARTDIR=UP.LST /NEWLEN=60 /BATCH", "", 2,
       "T.CFG run 1: ended by a record length check: /NewLen= in config must set at least 76 "
       "chars, not 60 (status 2)"},
      {"read failure", "/STARTDIR=BROKEN.LST /NEWLEN=76 /BATCH", "", 1,
       "T.CFG run 1: ended by a file failure: Error 57 Unable to read StartDir file BROKEN.LST "
       "(status 1)"},
  };
  for (const Case& c : cases) {
    // A fresh rig per case, so no file written by one case reaches the next.
    Rig fresh;
    fresh.files.Files["T.CFG"] = CrLf({c.config + " /REPORT=R.TXT", "/RUN"});
    fresh.files.Files["UP.LST"] = CrLf({Entry("A.ZIP", "1", "01-20-93")});
    fresh.files.Files["BROKEN.LST"] = CrLf({Entry("A.ZIP", "1", "01-20-93"), "more"});
    // The first entry line is 31 characters plus CR LF, 33 bytes, so 36 lies past it, inside the
    // "more" line.
    fresh.files.ReadFailsAfter["BROKEN.LST"] = 36;
    fresh.files.Files["MASTER.DIR"] = "the earlier directory\r\n";
    // The report already holds a line, so each case shows its block appended after it rather than
    // written over it.
    fresh.files.Files["R.TXT"] = "an earlier report line\r\n";
    // Only the reply A case lacks /BATCH; its lower-case a is reported as the reply A.
    fresh.keyboard.Replies = {c.reply};
    EXPECT_EQ(fresh.Run("T.CFG"), c.status) << c.name;
    const std::vector<std::string> lines = ReportLines(fresh.File("R.TXT"));
    ASSERT_GE(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0], "an earlier report line") << c.name;
    EXPECT_EQ(lines[1], c.ending) << c.name;
    // No ending may touch the existing master.
    EXPECT_EQ(fresh.File("MASTER.DIR"), "the earlier directory\r\n") << c.name;
  }
}

TEST_F(RunReportTest, AReportNamingAFileOfTheRunIsRefused) {
  // Report lines appended to a directory or the configuration would be read by later runs.
  const std::pair<const char*, const char*> cases[] = {
      {"T.CFG", "Config"}, {"UP.LST", "StartDir"}, {"M.DIR", "MergeTo"}, {"N.DIR", "NewDir"}};
  for (const auto& [report, kind] : cases) {
    Rig each;
    const std::string config =
        CrLf({"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH /REPORT=" + std::string(report),
              "/RUN"});
    each.files.Files = {{"T.CFG", config},
                        {"UP.LST", CrLf({Entry("A.ZIP", "1", "01-20-93")})},
                        {"M.DIR", CrLf({Header})}};
    // A copy of every file before the run, so the check below shows the refusal wrote nothing,
    // neither a report nor a directory.
    const auto before = each.files.Files;
    EXPECT_EQ(each.Run("T.CFG"), 1) << report;
    EXPECT_EQ(each.err, std::string("Error 75 \nReport file is the ") + kind + " file: " + report +
                            "\nAborting...\n");
    EXPECT_EQ(each.files.Files, before) << report;
  }
}

TEST_F(RunReportTest, ANewDirectoryThatFailsToGoInPlaceIsToldByTheLastLine) {
  // With no /STARTDIR, /MERGETO or /NEWDIR, the test puts its entry in CDMASTER.DIR and expects
  // the new directory as MASTER.DIR.
  rig.files.Files["T.CFG"] = CrLf({"/NEWLEN=76 /BATCH /REPORT=R.TXT", "/RUN"});
  rig.files.Files["CDMASTER.DIR"] = CrLf({Entry("A.ZIP", "1", "01-20-93")});
  rig.files.Files["MASTER.DIR"] = "the earlier directory\r\n";
  // The new directory's lines wait in the writer's buffer until it is put in place.
  rig.files.WriteFailsAfter["MASTER.DIR"] = 10;
  EXPECT_EQ(rig.Run("T.CFG"), 1);
  const std::vector<std::string> lines = ReportLines(rig.File("R.TXT"));
  ASSERT_GE(lines.size(), 2u);
  // The block still opens with the normal ending, written before the directory is put in place;
  // the failure then comes as a further line at the end.
  EXPECT_EQ(lines.front(), "T.CFG run 1: ended normally");
  EXPECT_EQ(lines.back(),
            "T.CFG run 1: ended by a file failure: Error 61 Unable to write to NewDir file "
            "MASTER.DIR (status 1)");
  // The failed write leaves the earlier MASTER.DIR as it was.
  EXPECT_EQ(rig.File("MASTER.DIR"), "the earlier directory\r\n");
}

TEST_F(RunReportTest, EveryRunOfTheFileAppendsItsOwnBlock) {
  // /REPORT given for the second run still holds for the third; the first run, without a report,
  // leaves nothing in R.TXT.
  rig.files.Files["T.CFG"] = CrLf({"/STARTDIR=A.LST /NEWDIR=A.DIR /NEWLEN=76 /BATCH", "/RUN",
                                   "/STARTDIR=B.LST /NEWDIR=B.DIR /REPORT=R.TXT", "/RUN",
                                   "/STARTDIR=C.LST /NEWDIR=C.DIR", "/RUN"});
  for (const char* name : {"A.LST", "B.LST", "C.LST"}) {
    rig.files.Files[name] = CrLf({Entry("A.ZIP", "1", "01-20-93")});
  }
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  std::vector<std::string> firsts;
  for (const std::string& line : ReportLines(rig.File("R.TXT"))) {
    // Keeps the heading and the start line of each block. Run numbers count the /RUN lines of the
    // file, so the blocks read run 2 and run 3.
    if (line.starts_with("T.CFG") || line.starts_with("  start")) firsts.push_back(line);
  }
  const std::vector<std::string> expected = {
      "T.CFG run 2: ended normally", "  start B.LST: 1 entries read, 1 written, 0 left out",
      "T.CFG run 3: ended normally", "  start C.LST: 1 entries read, 1 written, 0 left out"};
  EXPECT_EQ(firsts, expected);
}

// The report only listens: the new directory, screen and transcript stay as they are.
TEST_F(RunReportTest, ChangesNothingTheRunWrites) {
  const std::map<std::string, std::string> inputs = {
      {"UP.LST", CrLf({"* uploads", Entry("B.ZIP", "1", "01-22-93"), " ext",
                       Entry("BAD|X.ZIP", "1", "01-21-93"), Entry("A.ZIP", "1", "01-20-93")})},
      {"M.DIR", CrLf({Header, Entry("A.ZIP", "1", "01-20-93", "", "GAM"),
                      Entry("OLD.ZIP", "5", "01-01-93", "Old", "GAM")})},
  };
  // Four ways a run goes: in batch, waiting for a reply, stopped by a record length check, and
  // with a start listing that is not there. Each is run once without and once with a report.
  for (const char* options : {"/BATCH", "", "/NEWLEN=60 /BATCH", "/STARTDIR=NONE /BATCH"}) {
    std::string outputs[2][4];
    for (int with = 0; with < 2; ++with) {
      Rig each;
      each.files.Files = inputs;
      each.files.Files["T.CFG"] =
          CrLf({std::string("/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR ") + options +
                    (with ? " /REPORT=R.TXT" : ""),
                "/RUN"});
      // Both passes get the same reply, so a run that asks reads the same answer either way.
      each.keyboard.Replies = {"A"};
      const int status = each.Run("T.CFG");
      std::string screen;
      for (const std::string& row : each.screen) screen += row + "\n";
      // Status with standard output, error output, screen rows and the new directory are the four
      // things compared between the passes.
      outputs[with][0] = std::to_string(status) + each.out;
      outputs[with][1] = each.err;
      outputs[with][2] = screen;
      outputs[with][3] = each.files.Files.count("N.DIR") ? each.File("N.DIR") : "<none>";
      // R.TXT exists only in the pass that asks for it: 0 files without the option, 1 with it.
      EXPECT_EQ(each.files.Files.count("R.TXT"), static_cast<std::size_t>(with)) << options;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(outputs[0][i], outputs[1][i]) << options << " " << i;
  }
}

TEST_F(RunReportTest, KeepsTheLetterCaseOfItsNameAndNamesFilesThatDifferOnlyInCase) {
  rig.files.Files["T.CFG"] = CrLf(
      {"/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH /REPORT=logs\\Night.rpt", "/RUN"});
  rig.files.Files["UP.LST"] = CrLf({Entry("A.ZIP", "1", "01-20-93")});
  rig.files.Files["M.DIR"] = CrLf({Header});
  // Two targets that differ only in letter case make the run name both in a warning and use M.DIR
  // as the configuration writes it.
  rig.files.Files["m.dir"] = CrLf({Header});
  // The report already exists under this mixed-case name, and the run must append to it rather
  // than make an upper-case LOGS\NIGHT.RPT.
  rig.files.Files["logs\\Night.rpt"] = "";
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  const std::vector<std::string> lines = ReportLines(rig.File("logs\\Night.rpt"));
  EXPECT_EQ(rig.files.Files.count("LOGS\\NIGHT.RPT"), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  warning: MergeTo M.DIR matches M.DIR and m.dir, which differ only in "
                      "letter case: the run uses M.DIR"),
            lines.end())
      << rig.File("logs\\Night.rpt");
}

}  // namespace
