// The real program with `--check` and `/REPORT=`: what it leaves in its folder, its
// transcript and its exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

// The exit status of one run, with its standard output and standard error as captured text.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

// The binary is put in front as argv[0]. The two streams go to files in a separate scratch folder,
// so they never show up in a Snapshot of the run's folder.
Ran RunTalvex(const ScratchFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), TALVEX_BINARY);
  Child child;
  child.folder = folder.Path();
  child.argv = args;
  ScratchFolder streams;
  child.output = streams / "out";
  child.error = streams / "err";
  const int status = RunChild(child);
  return {status, ReadFile(streams / "out"), ReadFile(streams / "err")};
}

// Every file below `root` with its bytes, mode and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat status;
    // lstat records a link as itself rather than its target. Its result is not checked.
    lstat(entry.path().c_str(), &status);
    // Mode and nanosecond modification time are both part of the state. A file rewritten with the
    // same bytes still compares as changed.
    std::string state = std::to_string(status.st_mode) + " " +
                        std::to_string(status.st_mtim.tv_sec) + "." +
                        std::to_string(status.st_mtim.tv_nsec);
    // Only regular files add their bytes. Folders and links compare by mode and time alone.
    if (entry.is_regular_file()) state += " " + ReadFile(entry.path());
    // Keys are paths relative to root, so two snapshots of one folder compare as plain maps.
    files[fs::relative(entry.path(), root).string()] = state;
  }
  return files;
}

// A report's text with the time stamp at the start of each block's first line replaced.
std::string WithoutStamps(std::string text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // A line counts as stamped when more than 20 characters remain and places 4 and 13 hold '-'
    // and ':', as in "YYYY-MM-DD hh:mm:ss". Its first 19 characters are then overwritten. Indented
    // detail lines fail the test and are left alone.
    if (text.size() - at > 20 && text[at + 4] == '-' && text[at + 13] == ':') {
      text.replace(at, 19, "YYYY-MM-DD hh:mm:ss");
    }
    at = text.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
  return text;
}

void CopyDemo(const ScratchFolder& folder) {
  const fs::path examples = fs::path(TALVEX_SOURCE_DIR) / "examples";
  for (const auto& entry : fs::directory_iterator(examples / "demo")) {
    // Everything in the demo folder except "expected" is copied, and GETDIZ.BAT is added from the
    // examples.
    if (entry.path().filename() != "expected") {
      fs::copy(entry.path(), folder / entry.path().filename().string());
    }
  }
  fs::copy_file(examples / "GETDIZ.BAT", folder / "GETDIZ.BAT");
}

TEST(CheckTest, ChangesNothingInTheFolder) {
  ScratchFolder folder;
  CopyDemo(folder);
  // Every file the configuration names, written or not, and a few findings on the way.
  WriteFile(folder / "NIGHTLY.CFG",
            "/STARTDIR=uploads.lst /MERGETO=master.dir /NEWDIR=master.dir /REPORT=NIGHTLY.RPT\r\n"
            "/STARTDATAT=25 /STARTUSEDIZ /BATCH\r\n/RUN\r\n\r\n");
  fs::create_directory(folder / "sub");
  WriteFile(folder / "sub/KEEP.TXT", "kept\r\n");
  // The snapshot is taken before the check. The check may not change any byte, mode or time,
  // including those in sub/KEEP.TXT.
  const auto before = Snapshot(folder.Path());
  const Ran ran = RunTalvex(folder, {"--check", "nightly.cfg"});
  // A check with findings exits with 5.
  EXPECT_EQ(ran.status, 5) << ran.out << ran.err;
  EXPECT_NE(ran.out.find("NIGHTLY.CFG:2: /STARTDATAT= is no keyword"), std::string::npos)
      << ran.out;
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST(CheckTest, StatusTellsWhetherAnythingWasFound) {
  ScratchFolder folder;
  CopyDemo(folder);
  const Ran clean = RunTalvex(folder, {"--check"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  // rfind starts at size-2 to skip the final newline, so the substring is the last line alone: the
  // summary.
  EXPECT_EQ(clean.out.substr(clean.out.rfind('\n', clean.out.size() - 2) + 1),
            "TALVEX.CFG: 1 runs checked, 0 findings\n");
  WriteFile(folder / "TWO.CFG", "/STARTDIR=UPLOADS.LST /NEWLEN=60\r\n/RUN\r\n");
  // An argument after the configuration name is accepted. TWO.CFG has findings and gives 5, and a
  // configuration that does not exist gives 4.
  EXPECT_EQ(RunTalvex(folder, {"--check", "two.cfg", "/BATCH"}).status, 5);
  EXPECT_EQ(RunTalvex(folder, {"--check", "none.cfg"}).status, 4);
}

// The configuration upper-cases names, so MASTER.DIR is taken even where the sysop meant
// master.dir; where neither is written exactly, the first in byte order is taken.
TEST(CheckTest, NamesThatMatchTwoFilesSayWhichOneTheRunUses) {
  struct Case {
    std::vector<std::string> masters;
    std::string finding;
  };
  // In the first case MASTER.DIR is written exactly as the upper-cased name and is the one used.
  // In the second no name matches exactly, and byte order puts 'M' before 'm', so Master.dir is
  // used. The names in each message are listed in byte order too.
  const Case cases[] = {
      {{"master.dir", "MASTER.DIR"},
       "run 1: MergeTo MASTER.DIR matches MASTER.DIR and master.dir, which differ only in letter "
       "case: the run uses MASTER.DIR"},
      {{"master.DIR", "Master.dir", "mASTER.dir"},
       "run 1: MergeTo MASTER.DIR matches Master.dir, mASTER.dir and master.DIR, which differ "
       "only in letter case: the run uses Master.dir"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(folder / "UP.LST", "A.ZIP\r\n");
    for (const std::string& master : c.masters) WriteFile(folder / master, "");
    WriteFile(folder / "T.CFG",
              "/STARTDIR=up.lst /MERGETO=master.dir /NEWDIR=new.dir /NEWLEN=76 /BATCH\r\n/RUN\r\n");
    const Ran ran = RunTalvex(folder, {"--check", "t.cfg"});
    EXPECT_EQ(ran.status, 5) << ran.out;
    EXPECT_NE(ran.out.find("T.CFG:2: " + c.finding + "\n"), std::string::npos) << ran.out;
  }
}

// --check never waits for a named pipe nor reads a device without end: it says what the run
// would meet instead.
TEST(CheckTest, NamedPipesAndDevicesAreNamedNotRead) {
  const struct {
    const char* config;  // empty: TALVEX.CFG is a named pipe
    const char* finding;
  } cases[] = {
      {"", "TALVEX.CFG: configuration is a named pipe or a device"},
      {"/STARTDIR=PIPE.LST /NEWLEN=76\r\n/RUN\r\n", "start directory PIPE.LST is a named pipe"},
      {"/STARTDIR=\\dev\\zero /NEWLEN=76\r\n/RUN\r\n",
       "start directory \\DEV\\ZERO is a named pipe or a device"},
      {"/MERGETO=PIPE.LST\r\n/RUN\r\n", "target PIPE.LST is a named pipe or a device"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    // PIPE.LST is a named pipe in every case, even where the configuration does not name it.
    ASSERT_EQ(mkfifo((folder / "PIPE.LST").c_str(), 0600), 0);
    // An empty config string makes TALVEX.CFG itself a named pipe.
    if (*c.config == '\0') {
      ASSERT_EQ(mkfifo((folder / "TALVEX.CFG").c_str(), 0600), 0);
    } else {
      WriteFile(folder / "TALVEX.CFG", c.config);
    }
    Child child;
    child.folder = folder.Path();
    child.argv = {TALVEX_BINARY, "--check"};
    child.output = folder / "out";
    // Each check is run with a 20-second bound.
    EXPECT_EQ(RunChildWithin(child, std::chrono::seconds(20)), 5) << c.finding;
    EXPECT_NE(ReadFile(folder / "out").find(c.finding), std::string::npos)
        << ReadFile(folder / "out");
  }
}

TEST(ReportTest, DemoReportAndTheSameOutputWithoutIt) {
  ScratchFolder plain;
  ScratchFolder reported;
  CopyDemo(plain);
  CopyDemo(reported);
  // Both runs use the same demo in separate folders. Same stdout, stderr and NEWMAST.DIR mean the
  // report changes nothing else.
  const Ran without = RunTalvex(plain, {"TALVEX.CFG"});
  const Ran with = RunTalvex(reported, {"TALVEX.CFG", "/REPORT=demo.rpt"});
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.err, without.err);
  EXPECT_EQ(ReadFile(reported / "NEWMAST.DIR"), ReadFile(plain / "NEWMAST.DIR"));
  // Of 6 entries read, 4 are written. The 2 left out are listed with file name and line number.
  EXPECT_EQ(
      WithoutStamps(ReadFile(reported / "DEMO.RPT")),
      "YYYY-MM-DD hh:mm:ss TALVEX.CFG run 1: ended normally\r\n"
      "  start UPLOADS.LST: 6 entries read, 4 written, 2 left out\r\n"
      "  left out UPLOADS.LST:6 \"BAD|NAME ZIP\" bad character in name\r\n"
      "  left out UPLOADS.LST:7 \"NOTES    TXT\" invalid size\r\n"
      "  target MASTER.DIR: 5 entries copied\r\n"
      "  order date\r\n"
      "  record length 76\r\n"
      "  new NEWMAST.DIR: 17 lines written, 5 extended lines, 3 comment lines, 1 start "
      "comment lines dropped (/DROPCOMMENTS)\r\n"
      "  diz: 2 descriptions taken, 0 archives without FILE_ID.DIZ, 0 archives not found\r\n");
}

// The manual's nightly job greps nightly.rpt: the report is made under the name as written,
// and an existing report in another letter case is still the one appended to.
TEST(ReportTest, KeepsTheLetterCaseOfItsName) {
  ScratchFolder folder;
  WriteFile(folder / "CDMASTER.DIR", "A.ZIP\r\n");
  WriteFile(folder / "TALVEX.CFG", "/NEWLEN=76 /BATCH /REPORT=nightly.rpt\r\n");
  // With no arguments the run reads TALVEX.CFG, as its report line shows.
  const Ran made = RunTalvex(folder, {});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(folder / "nightly.rpt"));
  EXPECT_FALSE(fs::exists(folder / "NIGHTLY.RPT"));

  ScratchFolder earlier;
  WriteFile(earlier / "CDMASTER.DIR", "A.ZIP\r\n");
  WriteFile(earlier / "TALVEX.CFG", "/NEWLEN=76 /BATCH /REPORT=nightly.rpt\r\n");
  // An earlier report exists as Nightly.Rpt. The run must append to it rather than make
  // nightly.rpt beside it.
  WriteFile(earlier / "Nightly.Rpt", "last night's block\r\n");
  const Ran appended = RunTalvex(earlier, {});
  ASSERT_EQ(appended.status, 0) << appended.err;
  EXPECT_FALSE(fs::exists(earlier / "nightly.rpt"));
  const std::string report = ReadFile(earlier / "Nightly.Rpt");
  EXPECT_TRUE(report.starts_with("last night's block\r\n")) << report;
  EXPECT_NE(report.find("TALVEX.CFG run 1: ended normally"), std::string::npos) << report;
}

TEST(ReportTest, FailuresOfTheReportFileKeepTheEarlierDirectory) {
  struct Case {
    const char* report;
    std::string error;
  };
  // The first case fails on opening, since no LOGS folder exists. The second fails on writing,
  // because every write to \dev\full fails.
  const Case cases[] = {
      {"LOGS\\R.TXT", "Error 76 \nUnable to open Report file LOGS\\R.TXT\nAborting...\n"},
      // A full disk: every write fails with "no space".
      {"\\dev\\full", "Error 61 \nUnable to write to Report file \\dev\\full\nAborting...\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(folder / "CDMASTER.DIR", "A.ZIP\r\n");
    WriteFile(folder / "MASTER.DIR", "the earlier directory\r\n");
    WriteFile(folder / "TALVEX.CFG", std::string("/NEWLEN=76 /BATCH /REPORT=") + c.report + "\r\n");
    const Ran ran = RunTalvex(folder, {});
    EXPECT_EQ(ran.status, 1) << c.report;
    EXPECT_EQ(ran.err, c.error) << c.report;
    // Whichever way the report fails, MASTER.DIR stays as it was and no temporary file is left.
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier directory\r\n") << c.report;
    EXPECT_FALSE(folder.HasTemporaryFile()) << c.report;
  }
}

// A report that names a file of the run in another way (a link, "." and ".." parts, an
// absolute path) is that file all the same: the run and --check refuse it.
TEST(ReportTest, AReportNamingAFileOfTheRunAnotherWayIsRefused) {
  ScratchFolder folder;
  std::string absolute = folder / "MASTER.DIR";
  // Paths in the configuration use backslashes, as in \dev\zero, so the absolute path is rewritten
  // that way.
  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  // The first four cases name MASTER.DIR through a link, a "." step, an absolute path and a ".."
  // step. The last names the configuration file itself.
  const std::pair<std::string, const char*> cases[] = {
      {"R.LNK", "MergeTo"},   {".\\MASTER.DIR", "MergeTo"},
      {absolute, "MergeTo"},  {"SUB\\..\\MASTER.DIR", "MergeTo"},
      {".\\T.CFG", "Config"},
  };
  folder.MakeFolder("SUB");
  fs::create_symlink("MASTER.DIR", folder / "R.LNK");
  WriteFile(folder / "UP.LST", "A.ZIP          1,000  01-02-93  new\r\n");
  for (const auto& [report, kind] : cases) {
    // MASTER.DIR is written afresh for each case as one \EKD line padded to 76 characters.
    const std::string master = "\\EKD" + std::string(72, ' ') + "\r\n";
    WriteFile(folder / "MASTER.DIR", master);
    const std::string config =
        "/STARTDIR=UP.LST /MERGETO=MASTER.DIR /NEWDIR=NEW.DIR /BATCH /REPORT=" + report + "\r\n";
    WriteFile(folder / "T.CFG", config);
    const Ran ran = RunTalvex(folder, {"T.CFG"});
    EXPECT_EQ(ran.status, 1) << report;
    EXPECT_TRUE(
        ran.err.starts_with(std::string("Error 75 \nReport file is the ") + kind + " file: "))
        << report << ": " << ran.err;
    // --check must name the same clash and exit with 5.
    const Ran check = RunTalvex(folder, {"--check", "T.CFG"});
    EXPECT_EQ(check.status, 5) << report;
    EXPECT_NE(check.out.find(std::string(" is the ") + kind + " file: the run refuses it"),
              std::string::npos)
        << report << ": " << check.out;
    // Neither the refused run nor the check may touch the master or the configuration.
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), master) << report;
    EXPECT_EQ(ReadFile(folder / "T.CFG"), config) << report;
  }
}

// A report on standard output reaches the pipe a nightly job reads, though /dev/stdout leads
// through a link of /proc that names the pipe by no path.
TEST(ReportTest, AReportOnStandardOutputReachesItsPipe) {
  ScratchFolder folder;
  WriteFile(folder / "CDMASTER.DIR", "A.ZIP\r\n");
  WriteFile(folder / "TALVEX.CFG", "/NEWLEN=76 /BATCH /REPORT=\\dev\\stdout\r\n");
  Child child;
  child.folder = folder.Path();
  // The shell pipe makes the program's standard output a pipe, not a file, so /dev/stdout leads to
  // a pipe.
  child.argv = {"sh", "-c", std::string(TALVEX_BINARY) + " | cat > out.txt"};
  EXPECT_EQ(RunChild(child), 0);
  EXPECT_NE(ReadFile(folder / "out.txt").find(" TALVEX.CFG run 1: ended normally\r\n"),
            std::string::npos)
      << ReadFile(folder / "out.txt");
}

TEST(ReportTest, AnInterruptedRunAppendsItsBlock) {
  ScratchFolder folder;
  // S.DIR is a named pipe. Once the two lines are read, the run blocks waiting for more.
  ASSERT_EQ(mkfifo((folder / "S.DIR").c_str(), 0600), 0);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH /REPORT=R.TXT\r\n");
  WriteFile(folder / "R.TXT", "last night's block\r\n");
  Child child;
  child.folder = folder.Path();
  const pid_t program = StartChild(child);
  // Opening a named pipe for writing waits until the program opens it for reading.
  const int feed = open((folder / "S.DIR").c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  const std::string lines = "FIRST.ZIP\r\nSECOND.ZIP\r\n";
  ASSERT_EQ(write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  // The run waits for more of its start directory now.
  WaitFor([&] { return folder.HasTemporaryFile(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // SIGINT is signal 2, and the expected status 130 is the 128 + 2 named in the report line.
  kill(program, SIGINT);
  EXPECT_EQ(WaitChild(program), 130);
  // The pipe is closed only after the program ends, so the run never sees an end of file before
  // the signal.
  close(feed);
  // The earlier block must stay at the top, with the interrupted run's block after it.
  const std::string report = WithoutStamps(ReadFile(folder / "R.TXT"));
  EXPECT_TRUE(
      report.starts_with("last night's block\r\n"
                         "YYYY-MM-DD hh:mm:ss TALVEX.CFG run 1: ended by signal 2 (status 130)\r\n"
                         "  start S.DIR: "))
      << report;
}

}  // namespace
