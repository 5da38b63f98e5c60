/*
 * Tests ConfigCheck against an in-memory folder: each test writes a configuration file and
 * listings, runs Main with a command line, and Check splits what it prints into findings, sample
 * lines and the closing summary line. The table test starts every case from the same folder: a
 * configuration, a start directory holding the Good entry, and a target holding Header and Target.
 * It lays the case's own files and its injected open and read failures over that folder. It then
 * compares the findings text, the exit status, the count in the closing line, and the files, which
 * must be unchanged. The other tests cover the entry samples, a listing read by shape, a missing
 * or unreadable configuration, and the line length cap.
 */
#include "run/config_check.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

// The second argument of Rec sets the line's length: the short-target case builds a 60-character
// line and is told "first line is 60 characters". This header is therefore 76 characters, the
// least record length a run accepts.
const std::string Header = Rec("\\EKD Utilities", 76, "  .");
// A start entry that reads as valid under the default columns. The "date column in the size" case
// only reports "no sampled entry is valid" once its columns move.
const std::string Good = "GOOD.ZIP        1,000  01-12-93  A good file";
const std::string Target = Rec("OLD.ZIP          5  01-01-93  Old", 76, "GAM");
// With the three files below and a following /RUN, this line yields no finding. Cases add to it
// rather than rewrite it, so each case shows the one finding it provokes.
const std::string Clean = "/STARTDIR=UP.LST /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH";

struct Checked {
  int status;
  std::vector<std::string> findings;  // every line but the samples and the closing line
  std::vector<std::string> samples;
  std::string closing;
};

// The last printed line is split off first as the closing summary, so a run that prints only that
// line leaves both lists empty. Of the lines that remain, each one containing ": sample " goes to
// samples and every other line goes to findings.
Checked Check(MemoryFileSystem& files, const std::string& command_line) {
  std::string out;
  StringSink sink(out);
  FixedClock clock;
  Checked checked;
  checked.status = ConfigCheck(files, clock, sink).Main(command_line);
  std::vector<std::string> lines = SplitLines(out, "\n");
  if (!lines.empty()) {
    checked.closing = lines.back();
    lines.pop_back();
  }
  for (const std::string& line : lines) {
    (line.find(": sample ") != std::string::npos ? checked.samples : checked.findings)
        .push_back(line);
  }
  return checked;
}

TEST(ConfigCheckTest, EachFindingIsNamedWithItsLine) {
  struct Case {
    const char* name;
    std::string config;
    std::map<std::string, std::string> files;  // added to or replacing the clean folder's
    // These are the exact lines expected, in order. Size-column case: with /STARTSIZEAT=18, column
    // 17 holds a size digit in ONE.ZIP ("12,000,238" spans columns 12 to 21) and in TWO.ZIP (13 to
    // 21). THREE.ZIP has a blank there, hence "2 of 3". Comments case: Clean's /NEWDIR=N.DIR
    // differs from the target M.DIR, so no header is overwritten and nothing is reported.
    std::vector<std::string> findings;
    // Command-line options are checked as well: "t.cfg /bathc" yields a finding prefixed "command
    // line:" and shown in upper case.
    std::string command_line = "T.CFG";
    // Maps a file name to the error code its open returns, e.g. 76 for a file in a missing folder.
    std::map<std::string, int> open_errors = {};
    // Maps a file name to the point after which its reads fail; the unreadable-start and
    // unreadable-target cases then see error 57.
    std::map<std::string, std::size_t> read_fails_after = {};
  };
  const Case cases[] = {
      {"clean", CrLf({Clean, "/RUN"}), {}, {}},
      {"unknown keyword",
       CrLf({Clean, "/STARTDATAT=25", "/RUN"}),
       {},
       {"T.CFG:2: /STARTDATAT= is no keyword (nearest: /STARTDATEAT=)"}},
      {"misspelt /RUN",
       CrLf({Clean, "/RNU"}),
       {},
       {"T.CFG:2: /RNU is no keyword (nearest: /RUN)",
        "T.CFG: no /RUN line: the whole file is one run"}},
      {"title not at the start",
       CrLf({Clean + " /TITLE=Nightly", "/RUN"}),
       {},
       {"T.CFG:1: /TITLE= not at the start of its line: its value is taken from column 8 of the "
        "line"}},
      {"header followed by a keyword",
       CrLf({"/HEADER=\\EKD Files /NEWDIR=N.DIR", Clean, "/RUN"}),
       {},
       {"T.CFG:1: /HEADER= followed by /NEWDIR= on the same line: the value of /HEADER= is the "
        "rest of the line, and /NEWDIR= applies as well"}},
      // Lines that set nothing make no further run.
      {"empty and blank lines after the last /RUN", CrLf({Clean, "/RUN", "", "   "}), {}, {}},
      {"comment after the last /RUN", CrLf({Clean, "/RUN", "* done", "* really"}), {}, {}},
      {"option line after the last /RUN",
       CrLf({Clean, "/RUN", "* and then", "/BATCH"}),
       {},
       {"T.CFG:3: line after the last /RUN: one more run follows with the settings carried over, "
        "which merges the same start directory again (end the file with /RUN)"}},
      {"no /RUN", CrLf({Clean}), {}, {"T.CFG: no /RUN line: the whole file is one run"}},
      // A scanned folder stands in for the start directory.
      {"scan",
       CrLf({Clean, "/STARTDIR=NONE.LST /SCANDIR=UPLOADS", "/RUN"}),
       {{"UPLOADS/A.ZIP", "a"}},
       {}},
      {"scan folder missing",
       CrLf({Clean, "/SCANDIR=NOWHERE", "/RUN"}),
       {},
       {"T.CFG:3: run 1: scan folder NOWHERE cannot be listed: error 53"}},
      {"start missing",
       CrLf({Clean, "/STARTDIR=NONE.LST", "/RUN"}),
       {},
       {"T.CFG:3: run 1: start directory NONE.LST cannot be opened: error 53"}},
      {"target missing",
       CrLf({Clean, "/MERGETO=NONE.DIR", "/RUN"}),
       {},
       {"T.CFG:3: run 1: target NONE.DIR cannot be opened: error 53"}},
      {"new directory's folder missing",
       CrLf({Clean, "/NEWDIR=OUT\\N.DIR", "/RUN"}),
       {},
       {"T.CFG:3: run 1: new directory OUT\\N.DIR cannot be created: error 76"},
       "T.CFG",
       {{"OUT\\N.DIR", 76}}},
      {"start unreadable",
       CrLf({Clean, "/RUN"}),
       {},
       {"T.CFG:2: run 1: start directory UP.LST cannot be read: error 57"},
       "T.CFG",
       {},
       {{"UP.LST", 3}}},
      {"target unreadable",
       CrLf({Clean, "/RUN"}),
       {},
       {"T.CFG:2: run 1: target M.DIR cannot be read: error 57"},
       "T.CFG",
       {},
       {{"M.DIR", 3}}},
      {"report's folder missing",
       CrLf({Clean, "/REPORT=LOGS\\R.TXT", "/RUN"}),
       {},
       {"T.CFG:3: run 1: report file LOGS\\R.TXT cannot be opened: error 76"},
       "T.CFG",
       {{"LOGS\\R.TXT", 76}}},
      {"report is the start directory",
       CrLf({Clean, "/REPORT=UP.LST", "/RUN"}),
       {},
       {"T.CFG:3: run 1: report file UP.LST is the StartDir file: the run refuses it (status 1)"}},
      {"newlen below 76",
       CrLf({Clean, "/NEWLEN=60", "/RUN"}),
       {},
       {"T.CFG:3: run 1: /NEWLEN=60 is below 76: the run stops (status 2)"}},
      {"settings carry over to the next run",
       CrLf({Clean, "/NEWLEN=60", "/RUN", "/NEWDIR=TWO.DIR", "/RUN"}),
       {},
       {"T.CFG:3: run 1: /NEWLEN=60 is below 76: the run stops (status 2)",
        "T.CFG:5: run 2: /NEWLEN=60 is below 76: the run stops (status 2)"}},
      {"short target line",
       CrLf({Clean, "/RUN"}),
       {{"M.DIR", CrLf({Rec("\\EKD Utilities", 60)})}},
       {"T.CFG:2: run 1: target M.DIR: first line is 60 characters, at least 76 are needed: the "
        "run stops (status 2)"}},
      {"no record length",
       CrLf({"/STARTDIR=UP.LST /NEWDIR=N.DIR /BATCH", "/RUN"}),
       {},
       {"T.CFG:2: run 1: no target and no /NEWLEN=: record length unknown, the run stops "
        "(status 2)"}},
      {"empty target",
       CrLf({Clean, "/RUN"}),
       {{"M.DIR", ""}},
       {"T.CFG:2: run 1: target M.DIR is empty and no /NEWLEN= is set: record length unknown, "
        "the run stops (status 2)"}},
      {"target without header",
       CrLf({Clean, "/RUN"}),
       {{"M.DIR", CrLf({Target})}},
       {"T.CFG:2: run 1: target M.DIR has no \\EKD header line: date order assumed"}},
      {"start comments above the header in place",
       CrLf({Clean, "/NEWDIR=M.DIR", "/RUN"}),
       {{"UP.LST", CrLf({"* uploads of the week", Good})}},
       {"T.CFG:3: run 1: start directory UP.LST begins with 1 comment lines, written above the "
        "header line of M.DIR, which the new directory replaces: the next run no longer sees "
        "that header (/DROPCOMMENTS leaves them out)"}},
      {"start comments dropped",
       CrLf({Clean, "/NEWDIR=M.DIR /DROPCOMMENTS", "/RUN"}),
       {{"UP.LST", CrLf({"* uploads of the week", Good})}},
       {}},
      {"target years across 99 -> 00",
       CrLf({Clean, "/RUN"}),
       {{"M.DIR", CrLf({Header, Rec("A.ZIP               5  12-30-99  Old", 76, "GAM"),
                        Rec("B.ZIP               5  01-05-00  New", 76, "GAM")})}},
       {"T.CFG:2: run 1: target M.DIR:3: year 00 follows 99: two-digit years run across 99 -> 00 "
        "and compare as written (00 before 99), so new entries go above the old ones: set "
        "/CENTURY=NN (years from NN on are 19NN, below 20NN)"}},
      {"target years across 99 -> 00 with /CENTURY=",
       CrLf({Clean, "/CENTURY=80", "/RUN"}),
       {{"M.DIR", CrLf({Header, Rec("A.ZIP               5  12-30-99  Old", 76, "GAM"),
                        Rec("B.ZIP               5  01-05-00  New", 76, "GAM")})}},
       {}},
      {"target in name order: years not read",
       CrLf({Clean, "/RUN"}),
       {{"M.DIR", CrLf({Rec("\\EKD NOSORT", 76, "  ."),
                        Rec("A.ZIP               5  12-30-99  Old", 76, "GAM"),
                        Rec("B.ZIP               5  01-05-00  New", 76, "GAM")})}},
       {}},
      {"start directory named in two letter cases",
       CrLf({Clean, "/RUN"}),
       {{"up.lst", CrLf({Good})}},
       {"T.CFG:2: run 1: StartDir UP.LST matches UP.LST and up.lst, which differ only in letter "
        "case: the run uses UP.LST"}},
      {"Linux path as a value",
       CrLf({Clean, "/REPORT=/var/log/talvex.rpt", "/RUN"}),
       {},
       {"T.CFG:2: /VAR/LOG/TALVEX.RPT is a path with \"/\", but a value ends at the next \"/\": "
        "write it with backslashes (\\VAR\\LOG\\TALVEX.RPT)"}},
      {"size column inside the sizes",
       CrLf({Clean, "/STARTSIZEAT=18", "/RUN"}),
       {{"UP.LST", CrLf({"ONE.ZIP    12,000,238  01-12-93  A big file",
                         "TWO.ZIP     1,000,001  01-12-93  Another",
                         "THREE.ZIP          100  01-12-93  A small one"})}},
       {"T.CFG:3: run 1: /STARTSIZEAT=18: 2 of 3 entries have a character other than a blank in "
        "column 17, so the size field starts inside a number or word (first UP.LST:1: "
        "\"ONE.ZIP    12,000,238  01-12-93  A big file\")"}},
      {"start comments into another file",
       CrLf({Clean, "/RUN"}),
       {{"UP.LST", CrLf({"* uploads of the week", Good})}},
       {}},
      {"no GETDIZ.BAT",
       CrLf({Clean, "/STARTUSEDIZ", "/RUN"}),
       {},
       {"T.CFG:3: run 1: /STARTUSEDIZ without GETDIZ.BAT in the current folder: no description "
        "is taken from the archives"}},
      {"with GETDIZ.BAT", CrLf({Clean, "/STARTUSEDIZ", "/RUN"}), {{"GETDIZ.BAT", "unzip"}}, {}},
      {"date column inside the name",
       CrLf({Clean, "/STARTDATEAT=10", "/RUN"}),
       {},
       {"T.CFG:3: run 1: /STARTDATEAT=10: the date field begins inside the name field (columns 1 "
        "to 13), which it cuts off",
        "T.CFG:3: run 1: /STARTSIZEAT=15: the size field begins inside the date field (columns "
        "10 to 17), which it cuts off",
        "T.CFG:3: run 1: no sampled entry of UP.LST is valid as read with these columns: check "
        "the column settings",
        "T.CFG:3: run 1: /STARTDATEAT=10: 1 of 1 date texts lack the separators of MM-DD-YY at "
        "places 3 and 6 (first UP.LST:1: \"GOOD.ZIP        1,000  01-12-93  A good file\")"}},
      {"date column in the size",
       CrLf({Clean, "/STARTDATEAT=16", "/RUN"}),
       {},
       {"T.CFG:3: run 1: no sampled entry of UP.LST is valid as read with these columns: check "
        "the column settings",
        "T.CFG:3: run 1: /STARTDATEAT=16: 1 of 1 date texts lack the separators of MM-DD-YY at "
        "places 3 and 6 (first UP.LST:1: \"GOOD.ZIP        1,000  01-12-93  A good file\")"}},
      {"date column inside the dates",
       CrLf({Clean, "/STARTDATEAT=25", "/RUN"}),
       {{"UP.LST",
         CrLf({"ONE.ZIP             1  12-12-26  First", "TWO.ZIP             1  01-02-93  Second",
               "ODD.ZIP             1  1/5/93    Odd"})}},
       {"T.CFG:3: run 1: /STARTDATEAT=25: 3 of 3 entries have a character other than a blank in "
        "column 24, so the date field starts inside a number or word (first UP.LST:1: "
        "\"ONE.ZIP             1  12-12-26  First\")",
        "T.CFG:3: run 1: /STARTDATEAT=25: 3 of 3 date texts lack the separators of MM-DD-YY at "
        "places 3 and 6 (first UP.LST:1: \"ONE.ZIP             1  12-12-26  First\")"}},
      {"command line",
       CrLf({Clean, "/RUN"}),
       {},
       {"command line: /BATHC is no keyword (nearest: /BATCH)"},
       "t.cfg /bathc"},
  };
  // Each case gets a fresh folder, so one case's files or injected errors cannot leak into the
  // next.
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Files = {
        {"T.CFG", c.config}, {"UP.LST", CrLf({Good})}, {"M.DIR", CrLf({Header, Target})}};
    // A name already in the clean folder is replaced (e.g. an empty M.DIR); any other name is
    // added (e.g. up.lst beside UP.LST).
    for (const auto& [name, text] : c.files) files.Files[name] = text;
    files.OpenErrors = c.open_errors;
    files.ReadFailsAfter = c.read_fails_after;
    // This is a copy of the contents taken before the check, so the last expectation can show that
    // the check only reads, even where it probes whether a file could be created.
    const auto before = files.Files;
    const Checked checked = Check(files, c.command_line);
    EXPECT_EQ(checked.findings, c.findings) << c.name;
    // Main returns 5 whenever there is at least one finding and 0 otherwise.
    EXPECT_EQ(checked.status, c.findings.empty() ? 0 : 5) << c.name;
    // The closing line looks like "T.CFG: 1 runs checked, 0 findings". The text after its first
    // comma and blank must be the findings count.
    EXPECT_EQ(checked.closing.substr(checked.closing.find(',') + 2),
              std::to_string(c.findings.size()) + " findings")
        << c.name;
    EXPECT_EQ(files.Files, before) << c.name << ": the check changed a file";
  }
}

TEST(ConfigCheckTest, SampleShowsTheFirstEntriesAsTheRunConvertsThem) {
  MemoryFileSystem files;
  files.Files["T.CFG"] = CrLf(
      {"/STARTDIR=UP.LST /NEWDIR=N.DIR /NEWLEN=80", "/STARTDATEAT=25", "/STARTDESCAT=35", "/RUN"});
  files.Files["UP.LST"] = CrLf({
      "* Uploads",
      "UNZIP50  EXE    142,336  01-12-93  Info-ZIP UnZip",
      " extended line",
      "",
      "BAD|NAME ZIP      1,024  01-15-93  Forbidden character",
      "NOTES    TXT       1.5K  01-15-93  Size in K",
      "LONGNAMES.TXT        10  01-15-93  Dot too far",
      "SHIFTED  ZIP      2,000 01-16-93  Date one column early",
      "SEVENTH  ZIP         10  01-17-93  Not sampled",
  });
  // SHIFTED's date begins at column 25, one early, but in the other lines column 25 is a blank
  // before the date. Read from /STARTDATEAT=25, both give a date of "01-12-93" form, so SHIFTED is
  // still valid.
  const Checked checked = Check(files, "T.CFG");
  const std::vector<std::string> expected = {
      "T.CFG:4: run 1: sample UP.LST:2: name \"UNZIP50.EXE\" size \"142,336\" date \"01-12-93\": "
      "valid",
      "T.CFG:4: run 1: sample UP.LST:5: name \"BAD|NAME.ZIP\" size \"1,024\" date \"01-15-93\": "
      "left out: bad character in name",
      "T.CFG:4: run 1: sample UP.LST:6: name \"NOTES.TXT\" size \"1.5K\" date \"01-15-93\": left "
      "out: invalid size",
      "T.CFG:4: run 1: sample UP.LST:7: name \"LONGNAMES.TXT\" size \"10\" date \"01-15-93\": "
      "left out: invalid name after conversion",
      "T.CFG:4: run 1: sample UP.LST:8: name \"SHIFTED.ZIP\" size \"2,000\" date \"01-16-93\": "
      "valid",
  };
  EXPECT_EQ(checked.samples, expected);
  // A sample line that says "left out" is not a finding, so the status stays 0 and the closing
  // line counts 0 findings.
  EXPECT_EQ(checked.findings, std::vector<std::string>{});
  EXPECT_EQ(checked.closing, "T.CFG: 1 runs checked, 0 findings");
}

// A listing in another format is read by shape: no columns to sample or check there.
TEST(ConfigCheckTest, AListingInAnotherFormatIsNotSampledByColumns) {
  MemoryFileSystem files;
  // The same run also names a JSON export, a new-files list and an all-files list. None of them
  // draws a finding while each can be created.
  files.Files["T.CFG"] = CrLf({"/STARTDIR=FILES.BBS /NEWDIR=N.DIR /NEWLEN=80 /STARTDATEAT=25",
                               "/STARTFORMAT=FILESBBS /EXPORT=JSON:A.JSON /NEWFILES=NEW.TXT",
                               "/NEWDAYS=3 /ALLFILES=ALL.TXT", "/RUN"});
  files.Files["FILES.BBS"] = CrLf({"GAME.ZIP [03] 12,345 01-05-94 Space game", " | more"});
  const Checked checked = Check(files, "T.CFG");
  EXPECT_EQ(checked.samples, std::vector<std::string>{});
  EXPECT_EQ(checked.findings, std::vector<std::string>{});
  EXPECT_EQ(checked.status, 0);

  // The second check reuses this folder. A failed create of the export file is a run finding,
  // numbered with the /RUN line, 4.
  files.OpenErrors["A.JSON"] = 70;
  EXPECT_EQ(
      Check(files, "T.CFG").findings,
      std::vector<std::string>{"T.CFG:4: run 1: export file A.JSON cannot be created: error 70"});
}

// With no configuration there are no runs and no findings. The closing line alone carries the
// error 53, and the status is 4 rather than 5.
TEST(ConfigCheckTest, MissingConfigurationIsStatusFour) {
  MemoryFileSystem files;
  const Checked checked = Check(files, "NONE.CFG /BATCH");
  EXPECT_EQ(checked.status, 4);
  EXPECT_EQ(checked.closing, "Missing Config File NONE.CFG (error 53)");
}

TEST(ConfigCheckTest, AnUnreadableConfigurationIsStatusOne) {
  MemoryFileSystem files;
  files.Files["T.CFG"] = CrLf({Clean, "/RUN", "/NEWDIR=X.DIR", "/RUN"});
  files.Files["UP.LST"] = CrLf({Good});
  // Reading T.CFG fails part way through, before its second run is complete. This ends the check
  // with status 1, and the read error is the last finding printed.
  files.ReadFailsAfter["T.CFG"] = 60;
  const Checked checked = Check(files, "T.CFG");
  EXPECT_EQ(checked.status, 1);
  ASSERT_FALSE(checked.findings.empty());
  EXPECT_EQ(checked.findings.back(), "T.CFG: error 57: Unable to read Config file T.CFG");
}

TEST(ConfigCheckTest, LinesBeyondTheCapAreCheckedUpToThere) {
  MemoryFileSystem files;
  // A keyword far out on a huge line is not seen; the line is named instead.
  files.Files["T.CFG"] =
      CrLf({Clean, "/NOEXTENDED" + std::string(ConfigCheck::LineCap, ' ') + "/BATHC", "/RUN"});
  files.Files["UP.LST"] = CrLf({Good});
  files.Files["M.DIR"] = CrLf({Header, Target});
  const Checked checked = Check(files, "T.CFG");
  const std::vector<std::string> expected = {
      "T.CFG:2: 1 lines longer than 65536 bytes, from this one on: checked up to there only"};
  EXPECT_EQ(checked.findings, expected);
  EXPECT_EQ(checked.status, 5);
}

}  // namespace
