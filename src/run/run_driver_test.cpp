#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

const std::string Banner = std::string(BannerLine) + "\n";

// Lines of a transcript.
std::vector<std::string> TranscriptLines(const std::string& text) {
  return SplitLines(text, "\n");
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : TranscriptLines(text)) {
    if (l == line) return true;
  }
  return false;
}

class RunDriverTest : public ::testing::Test {
 protected:
  Rig rig;
};

TEST_F(RunDriverTest, SummaryShowsEverySettingRow) {
  rig.files.Files["T.CFG"] = CrLf({"/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=80 /BATCH", "/ADDCAT=GAM",
                                   "/HEADER=\\ekd", "/REPLACECAT=AAABBB"});
  rig.files.Files["S.DIR"] = "";
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  const std::vector<std::string> expected = {
      "Config file..... T.CFG ",
      "Convert fields.. No",
      "Name begins col  1 ",
      "Size begins col  15 ",
      "Date begins col  24 ",
      "Desc begins col  34 ",
      "Start dir format Non-EKD",
      "Extended descriptions in start After name",
      "Use DIZ for desc No",
      "Adding cat code. GAM",
      "Adding date .... <none>",
      "Adding desc .... <none>",
      "Sub cat codes... Yes",
      "Files sorted by. Date",
      "Combine Extended No",
      "Starting dir.... S.DIR  ",
      "Merging into.... <none>",
      "New dir......... N.DIR  ",
      "Length new dir.. 80 ",
      "Header.......... \\EKD",
      "",
      "A to abort, anything else runs (run batch)",
  };
  std::vector<std::string> lines = TranscriptLines(rig.out);
  ASSERT_GE(lines.size(), 3 + expected.size());
  EXPECT_EQ(lines[0] + "\n", Banner);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + expected.size()),
            expected);
  EXPECT_EQ(rig.File("N.DIR"), CrLf({Rec("\\EKD", 80, "  .")}));
}

// The row of /BUILTINDIZ stands below "Use DIZ for desc" only when the keyword is given, so
// that every other configuration shows what it always showed.
TEST_F(RunDriverTest, SummaryShowsTheBuiltInDizRowOnlyWhenOn) {
  for (const bool on : {false, true}) {
    Rig r;
    r.files.Files["T.CFG"] =
        CrLf({std::string("/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ") +
              (on ? " /builtindiz" : "")});
    r.files.Files["S.DIR"] = "";
    ASSERT_EQ(r.Run("T.CFG"), 0) << r.err;
    const std::vector<std::string> lines = TranscriptLines(r.out);
    const auto row = std::find(lines.begin(), lines.end(), "Use DIZ for desc Yes");
    ASSERT_NE(row, lines.end());
    ASSERT_NE(row + 1, lines.end());
    EXPECT_EQ(row[1], on ? "Built-in DIZ.... Yes" : "Adding cat code. <none>") << on;
  }
}

TEST_F(RunDriverTest, CommandLineNamesTheConfigAndGivesOptions) {
  rig.files.Files["MY.CFG"] = "/STARTDIR=S.DIR\r\n";
  rig.files.Files["S.DIR"] = "A\r\n";
  EXPECT_EQ(rig.Run("my.cfg /batch /newlen=76"), 0) << rig.err;
  EXPECT_EQ(rig.File("MASTER.DIR"), CrLf({Rec("A", 76, "UNC")}));
  EXPECT_EQ(rig.keyboard.Reads, 0);
}

TEST_F(RunDriverTest, CommandLineStartingWithSlashUsesTheDefaultConfig) {
  rig.files.Files["TALVEX.CFG"] = "";
  rig.files.Files["CDMASTER.DIR"] = "";
  EXPECT_EQ(rig.Run("/BATCH /NEWLEN=76"), 0) << rig.err;
  EXPECT_TRUE(rig.files.Files.count("MASTER.DIR"));
}

TEST_F(RunDriverTest, EveryRunInheritsAndTrailingCommentsMakeOneMoreRun) {
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=S.DIR /NEWDIR=A.DIR /NEWLEN=76 /BATCH", "/TITLE=One", "/RUN",
            "/NEWDIR=B.DIR", "/TITLE=Two", "/RUN", "* trailing", ""});
  rig.files.Files["S.DIR"] = "X\r\n";
  rig.files.Files["B.DIR"] = "old";
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(rig.File("A.DIR"), CrLf({Rec("X", 76, "UNC")}));
  EXPECT_EQ(rig.File("B.DIR"), CrLf({Rec("X", 76, "UNC")}));
  // Three runs: the titles accumulate and are shown one per line.
  std::vector<std::string> lines = TranscriptLines(rig.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "One"), 3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Two"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "A to abort, anything else runs (run batch)"),
            3);
}

TEST_F(RunDriverTest, ReplyAEndsTheProgramAndLeavesTheOldFile) {
  for (std::string reply : {"a", "A"}) {
    Rig r;
    r.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /NEWLEN=76\r\n";
    r.files.Files["S.DIR"] = "X\r\n";
    r.files.Files["MASTER.DIR"] = "earlier";
    r.keyboard.Replies = {reply};
    EXPECT_EQ(r.Run(""), 3);
    EXPECT_EQ(r.File("MASTER.DIR"), "earlier");
    EXPECT_TRUE(HasLine(r.out, "A to abort, anything else runs? " + reply)) << r.out;
  }
}

TEST_F(RunDriverTest, OtherRepliesRunOn) {
  for (std::string reply : {"", "AB", "B", " a"}) {
    Rig r;
    r.files.Files["TALVEX.CFG"] = "/STARTDIR=S.DIR /NEWLEN=76\r\n";
    r.files.Files["S.DIR"] = "X\r\n";
    r.keyboard.Replies = {reply};
    EXPECT_EQ(r.Run(""), 0) << reply;
    EXPECT_EQ(r.File("MASTER.DIR"), CrLf({Rec("X", 76, "UNC")}));
  }
}

struct AbortCase {
  const char* name;
  std::string config;
  std::map<std::string, std::string> files;
  int status;
  std::string err;
};

// An empty target file with /NEWLEN= is a new master: the start entries are written under the
// header line, as without a target.
TEST_F(RunDriverTest, EmptyTargetWithNewLenStartsANewDirectory) {
  rig.files.Files["TALVEX.CFG"] =
      CrLf({"/STARTDIR=S.DIR /MERGETO=M.DIR /NEWDIR=M.DIR /NEWLEN=76 /BATCH", "/HEADER=\\EKD"});
  rig.files.Files["S.DIR"] = "A\r\n";
  rig.files.Files["M.DIR"] = "";
  EXPECT_EQ(rig.Run(""), 0) << rig.err;
  EXPECT_EQ(rig.File("M.DIR"), CrLf({Rec("\\EKD", 76, "  ."), Rec("A", 76, "UNC")}));
}

TEST_F(RunDriverTest, AbortsReportTheirMessageAndKeepTheEarlierNewDirectory) {
  const AbortCase cases[] = {
      {"missing start",
       "/NEWLEN=76 /BATCH",
       {},
       1,
       "Error 53 \n Unable to open StartDir file CDMASTER.DIR\nAborting...\n"},
      {"missing target",
       "/NEWLEN=76 /BATCH /MERGETO=M.DIR",
       {{"CDMASTER.DIR", ""}},
       1,
       "Error 53 \nUnable to open MergeTo file M.DIR\nAborting...\n"},
      {"short NewLen",
       "/NEWLEN=75 /BATCH",
       {{"CDMASTER.DIR", ""}},
       2,
       "/NewLen= in config must set at least 76 chars, not 75 \nAborting...\n"},
      {"short target line",
       "/NEWLEN=80 /BATCH /MERGETO=M.DIR",
       {{"CDMASTER.DIR", ""}, {"M.DIR", std::string(75, 'x') + "\r\n"}},
       2,
       "Target file M.DIR NOT an EKD file\nFirst line must be at least 76 chars long, not 75 \n"
       "Aborting...\n"},
      {"no record length",
       "/BATCH",
       {{"CDMASTER.DIR", ""}},
       2,
       "No target and no /NEWLEN= : record length unknown\nAborting...\n"},
      {"target with no line",
       "/BATCH /MERGETO=m.dir",
       {{"CDMASTER.DIR", "A\r\n"}, {"M.DIR", ""}},
       2,
       "Target file M.DIR is empty: set /NEWLEN= to start a new directory\nAborting...\n"},
      {"target whose first line is empty",
       "/BATCH /MERGETO=M.DIR",
       {{"CDMASTER.DIR", "A\r\n"}, {"M.DIR", "\r\n" + std::string(76, 'x') + "\r\n"}},
       2,
       "Target file M.DIR is empty: set /NEWLEN= to start a new directory\nAborting...\n"},
      {"empty target and a short NewLen",
       "/NEWLEN=75 /BATCH /MERGETO=M.DIR",
       {{"CDMASTER.DIR", ""}, {"M.DIR", ""}},
       2,
       "/NewLen= in config must set at least 76 chars, not 75 \nAborting...\n"},
  };
  for (const AbortCase& c : cases) {
    Rig r;
    r.files.Files = c.files;
    r.files.Files["TALVEX.CFG"] = c.config + "\r\n";
    r.files.Files["MASTER.DIR"] = "earlier";
    EXPECT_EQ(r.Run(""), c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.File("MASTER.DIR"), "earlier") << c.name;
  }
}

TEST_F(RunDriverTest, NewLenOfZeroOrBelowIsNoError) {
  rig.files.Files["TALVEX.CFG"] = "/NEWLEN=-5 /BATCH /MERGETO=M.DIR\r\n";
  rig.files.Files["CDMASTER.DIR"] = "";
  rig.files.Files["M.DIR"] = Rec("\\EKD") + "\r\n";
  EXPECT_EQ(rig.Run(""), 0) << rig.err;
}

TEST_F(RunDriverTest, MissingConfigFile) {
  EXPECT_EQ(rig.Run("NONE.CFG /BATCH"), 4);
  EXPECT_EQ(rig.err, "Missing Config File NONE.CFG\nAborting...\n");
  EXPECT_EQ(rig.out.substr(rig.out.size() - 2), "\n\n") << "an empty line comes first";
}

TEST_F(RunDriverTest, FileFailureReportStandsAtRow22) {
  rig.files.Files["TALVEX.CFG"] = "/NEWLEN=76 /BATCH\r\n";
  EXPECT_EQ(rig.Run(""), 1);
  // The cursor was at row 22 after ClearBottom; the last printed lines end the screen.
  std::vector<std::string> tail(rig.screen.end() - 4, rig.screen.end());
  EXPECT_EQ(tail[0], Rec("Error 53 ", 80));
  EXPECT_EQ(tail[1], Rec(" Unable to open StartDir file CDMASTER.DIR", 80));
  EXPECT_EQ(tail[2], Rec("Aborting...", 80));
}

// Read and write failures need the in-memory files to happen at a chosen byte. The
// configuration holds three runs: a failure in the first leaves the earlier new directory as it
// was, while a failure while reading the configuration for the second run comes after the
// first run has put its new directory in place.
TEST_F(RunDriverTest, ReadAndWriteFailuresAbortAndLeaveNoPartialDirectory) {
  const std::string three_runs = CrLf({"/STARTDIR=S.DIR /NEWLEN=76 /BATCH", "/RUN", "/RUN"});
  const std::string merge_run = CrLf({"/STARTDIR=S.DIR /BATCH /MERGETO=M.DIR"});
  const std::string earlier = "earlier";
  const std::string first_run_written =
      CrLf({Rec("A", 76, "UNC"), Rec("B", 76, "UNC"), Rec("C", 76, "UNC"), Rec("D", 76, "UNC")});
  struct Case {
    const char* name;
    std::string config;
    std::function<void(MemoryFileSystem&)> fault;
    std::string err;
    const std::string& master;  // MASTER.DIR afterwards
  };
  const Case cases[] = {
      {"start read", three_runs, [](MemoryFileSystem& f) { f.ReadFailsAfter["S.DIR"] = 10; },
       "Error 57 \nUnable to read StartDir file S.DIR\nAborting...\n", earlier},
      {"config read", three_runs,
       [](MemoryFileSystem& f) { f.ReadFailsAfter["TALVEX.CFG"] = 43; },
       "Error 57 \nUnable to read Config file TALVEX.CFG\nAborting...\n", first_run_written},
      {"target read", merge_run, [](MemoryFileSystem& f) { f.ReadFailsAfter["M.DIR"] = 100; },
       "Error 57 \nUnable to read MergeTo file M.DIR\nAborting...\n", earlier},
      {"write", three_runs, [](MemoryFileSystem& f) { f.WriteFailsAfter["MASTER.DIR"] = 100; },
       "Error 61 \nUnable to write to NewDir file MASTER.DIR\nAborting...\n", earlier},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files["TALVEX.CFG"] = c.config;
    r.files.Files["S.DIR"] = CrLf({"A", "B", "C", "D"});
    r.files.Files["M.DIR"] = CrLf({Rec("\\EKD"), Rec("T1"), Rec("T2"), Rec("T3")});
    r.files.Files["MASTER.DIR"] = earlier;
    c.fault(r.files);
    EXPECT_EQ(r.Run(""), 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.File("MASTER.DIR"), c.master) << c.name;
  }
}

}  // namespace
