#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

const std::string Banner = std::string(BannerLine) + "\n";

// Lines of a transcript.
std::vector<std::string> TranscriptLines(const std::string& text) { return SplitLines(text, "\n"); }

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
  struct Case {
    const char* options;
    const char* row_below;  // the row below "Use DIZ for desc"
  };
  const Case cases[] = {
      {"", "Adding cat code. <none>"},
      {" /builtindiz", "Built-in DIZ.... Yes"},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files["T.CFG"] =
        CrLf({std::string("/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ") + c.options});
    r.files.Files["S.DIR"] = "";
    ASSERT_EQ(r.Run("T.CFG"), 0) << r.err;
    const std::vector<std::string> lines = TranscriptLines(r.out);
    const auto row = std::find(lines.begin(), lines.end(), "Use DIZ for desc Yes");
    ASSERT_NE(row, lines.end());
    ASSERT_NE(row + 1, lines.end());
    EXPECT_EQ(row[1], c.row_below) << c.options;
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

TEST_F(RunDriverTest, EveryRunInheritsAndTrailingCommentsMakeNoFurtherRun) {
  rig.files.Files["T.CFG"] =
      CrLf({"/STARTDIR=S.DIR /NEWDIR=A.DIR /NEWLEN=76 /BATCH", "/TITLE=One", "/RUN",
            "/NEWDIR=B.DIR", "/TITLE=Two", "/RUN", "* trailing", "", "  "});
  rig.files.Files["S.DIR"] = "X\r\n";
  rig.files.Files["B.DIR"] = "old";
  ASSERT_EQ(rig.Run("T.CFG"), 0) << rig.err;
  EXPECT_EQ(rig.File("A.DIR"), CrLf({Rec("X", 76, "UNC")}));
  EXPECT_EQ(rig.File("B.DIR"), CrLf({Rec("X", 76, "UNC")}));
  // Two runs: the titles accumulate and are shown one per line. The lines behind the last
  // /RUN set nothing, so they make no third run (which would merge S.DIR into B.DIR again).
  std::vector<std::string> lines = TranscriptLines(rig.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "One"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Two"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "A to abort, anything else runs (run batch)"),
            2);
}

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

TEST_F(RunDriverTest, NewLenOfZeroOrBelowIsNoError) {
  rig.files.Files["TALVEX.CFG"] = "/NEWLEN=-5 /BATCH /MERGETO=M.DIR\r\n";
  rig.files.Files["CDMASTER.DIR"] = "";
  rig.files.Files["M.DIR"] = Rec("\\EKD") + "\r\n";
  EXPECT_EQ(rig.Run(""), 0) << rig.err;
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
      {"config read", three_runs, [](MemoryFileSystem& f) { f.ReadFailsAfter["TALVEX.CFG"] = 43; },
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

// The earlier new directory's cached pages may go while the new one is written, unless the run
// reads that file: as its target (a master updated in place) or as its start directory.
TEST_F(RunDriverTest, LetsTheEarlierNewDirectoryGoOnlyWhenNothingReadsIt) {
  struct Case {
    const char* config;
    bool let_go;
  };
  const Case cases[] = {
      {"/STARTDIR=S.DIR /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH", true},
      {"/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=76 /BATCH", true},
      {"/STARTDIR=S.DIR /MERGETO=N.DIR /NEWDIR=N.DIR /BATCH", false},
      {"/STARTDIR=N.DIR /MERGETO=M.DIR /NEWDIR=N.DIR /BATCH", false},
  };
  for (const Case& c : cases) {
    Rig r;
    r.files.Files["T.CFG"] = CrLf({c.config});
    r.files.Files["S.DIR"] = "A\r\n";
    r.files.Files["M.DIR"] = CrLf({Rec("T1")});
    r.files.Files["N.DIR"] = CrLf({Rec("N1")});
    ASSERT_EQ(r.Run("T.CFG"), 0) << c.config << r.err;
    EXPECT_EQ(r.files.LetGo.contains("N.DIR"), c.let_go) << c.config;
  }
  // Without an earlier file there is nothing to let go.
  Rig r;
  r.files.Files["T.CFG"] = CrLf({"/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=76 /BATCH"});
  r.files.Files["S.DIR"] = "A\r\n";
  ASSERT_EQ(r.Run("T.CFG"), 0) << r.err;
  EXPECT_TRUE(r.files.LetGo.empty());
}

}  // namespace
