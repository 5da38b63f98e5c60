// The new directory in a real file area: other runs and other programs at work on the same
// master, links, devices and owners. The real program, run in a scratch folder.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

// A directory line of 76 characters: name, size, date and description in their columns.
std::string Entry(const std::string& name, const std::string& date) {
  std::string line = name;
  line.resize(15, ' ');
  line += "1,000  " + date + "  " + name + " described";
  line.resize(73, ' ');
  return line + "UNC";
}

const std::string HeaderLine = "\\EKD" + std::string(69, ' ') + "  .";

class FileAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master = HeaderLine + "\r\n" + Entry("OLD.ZIP", "01-01-93") + "\r\n";
    WriteFile(folder / "MASTER.DIR", master);
  }
  void TearDown() override {
    for (pid_t pid : started) {
      kill(pid, SIGKILL);
      WaitChild(pid);
    }
  }
  // Starts an in-place merge of `start` into MASTER.DIR; its transcript goes to `log`.
  pid_t StartMerge(const std::string& start, const std::string& log) {
    WriteFile(folder / (log + ".CFG"),
              "/STARTDIR=" + start + " /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH\r\n");
    for (const std::string& name : {start, log + ".CFG", std::string("MASTER.DIR")}) {
      Own(folder / name);
    }
    Child child = AreaChild();
    child.argv = {TALVEX_BINARY, log + ".CFG"};
    child.output = folder / (log + ".out");
    child.error = folder / (log + ".err");
    started.push_back(StartChild(child));
    return started.back();
  }
  int Finish(pid_t pid) {
    std::erase(started, pid);
    return WaitChild(pid);
  }
  // Starts a run merging the pipe FIRST.LST (it holds the folder while the pipe stays open)
  // and a second run merging SECOND.LST, and waits until the second says it waits. `*feed` is
  // the pipe's write end, kept from the second run, which would otherwise hold it open.
  void StartSecondRunWaiting(pid_t* first, pid_t* second, int* feed) {
    ASSERT_EQ(mkfifo((folder / "FIRST.LST").c_str(), 0600), 0);
    WriteFile(folder / "SECOND.LST", Entry("SECOND.ZIP", "01-03-93") + "\r\n");
    *first = StartMerge("FIRST.LST", "FIRST");
    *feed = open((folder / "FIRST.LST").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(*feed, 0);
    *second = StartMerge("SECOND.LST", "SECOND");
    ASSERT_TRUE(WaitFor([&] {
      return ReadFile(folder / "SECOND.out").find("Waiting for another run writing MASTER.DIR\n") !=
             std::string::npos;
    })) << ReadFile(folder / "SECOND.out");
  }

  // Makes the folder one that its runs may write but not read: they cannot open it, so
  // cannot lock it. The superuser reads every folder, so its runs are then made by another
  // user, who owns the folder and the files.
  void MakeFolderUnreadable() {
    if (geteuid() == 0) run_as = 12345;
    Own(folder.Path());
    Own(folder / "MASTER.DIR");
    ASSERT_EQ(chmod(folder.Path().c_str(), 0333), 0);
  }
  // A run of the program in the folder, made by `run_as` when set.
  Child AreaChild() const {
    Child child;
    child.folder = folder.Path();
    if (run_as != 0) {
      child.before_exec = [uid = run_as] {
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(125);
      };
    }
    return child;
  }
  void Own(const std::string& path) const {
    if (run_as != 0) {
      ASSERT_EQ(lchown(path.c_str(), run_as, run_as), 0) << path;
    }
  }
  // Two runs merging into one master: the second waits until the first has put its new
  // master in place, then merges into that, so both runs' entries are kept.
  void ExpectTurnsTaken() {
    pid_t first = 0, second = 0;
    int feed = -1;
    ASSERT_NO_FATAL_FAILURE(StartSecondRunWaiting(&first, &second, &feed));
    const std::string first_lines = Entry("FIRST.ZIP", "01-02-93") + "\r\n";
    ASSERT_EQ(write(feed, first_lines.data(), first_lines.size()),
              static_cast<ssize_t>(first_lines.size()));
    close(feed);
    EXPECT_EQ(Finish(first), 0) << ReadFile(folder / "FIRST.err");
    EXPECT_EQ(Finish(second), 0) << ReadFile(folder / "SECOND.err");
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), HeaderLine + "\r\n" + Entry("OLD.ZIP", "01-01-93") +
                                                   "\r\n" + Entry("FIRST.ZIP", "01-02-93") +
                                                   "\r\n" + Entry("SECOND.ZIP", "01-03-93") +
                                                   "\r\n");
  }

  ScratchFolder folder;
  std::string master;
  std::vector<pid_t> started;
  uid_t run_as = 0;  // 0: the runs are made by this process's user
};

TEST_F(FileAreaTest, ConcurrentRunsOnOneMasterTakeTurns) {
  ExpectTurnsTaken();
  EXPECT_FALSE(folder.HasTemporaryFile());
}

// The same where the folder cannot be opened to be locked: the runs lock the master itself.
TEST_F(FileAreaTest, ConcurrentRunsTakeTurnsInAFolderThatCannotBeRead) {
  ASSERT_NO_FATAL_FAILURE(MakeFolderUnreadable());
  ExpectTurnsTaken();
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  EXPECT_FALSE(folder.HasTemporaryFile());
}

// With neither the folder nor a target to lock, the run goes on and its report says so.
TEST_F(FileAreaTest, ARunThatLocksNothingSaysSoInItsReport) {
  ASSERT_NO_FATAL_FAILURE(MakeFolderUnreadable());
  WriteFile(folder / "UPLOADS.LST", Entry("NEW.ZIP", "01-04-93") + "\r\n");
  WriteFile(folder / "T.CFG",
            "/STARTDIR=UPLOADS.LST /NEWLEN=76 /NEWDIR=NEW.DIR /BATCH /REPORT=R.TXT\r\n");
  Own(folder / "UPLOADS.LST");
  Own(folder / "T.CFG");
  Child child = AreaChild();
  child.argv = {TALVEX_BINARY, "T.CFG"};
  EXPECT_EQ(RunChild(child), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  EXPECT_NE(ReadFile(folder / "R.TXT")
                .find("  warning: no lock taken (neither the folder of NEW.DIR "
                      "nor the target could be locked)"),
            std::string::npos)
      << ReadFile(folder / "R.TXT");
}

// An interrupt ends the wait for another run as it ends a run; the waiting run leaves nothing.
TEST_F(FileAreaTest, InterruptEndsTheWaitForAnotherRun) {
  pid_t first = 0, second = 0;
  int feed = -1;
  ASSERT_NO_FATAL_FAILURE(StartSecondRunWaiting(&first, &second, &feed));
  kill(second, SIGINT);
  EXPECT_EQ(Finish(second), 130);
  close(feed);
  EXPECT_EQ(Finish(first), 0) << ReadFile(folder / "FIRST.err");
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), master);
  EXPECT_FALSE(folder.HasTemporaryFile());
}

// A line another program adds to the master while a run merges into it would be lost by the
// replacement: the run ends without replacing it.
TEST_F(FileAreaTest, MasterChangedDuringTheRunIsNotReplaced) {
  ASSERT_EQ(mkfifo((folder / "UPLOADS.LST").c_str(), 0600), 0);
  const pid_t run = StartMerge("UPLOADS.LST", "RUN");
  const int feed = open((folder / "UPLOADS.LST").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(feed, 0);
  // Once the new master is being written, the run has read the old one's first lines.
  ASSERT_TRUE(WaitFor([&] { return folder.WrittenBy(run); }));
  const std::string appended = Entry("ADDED.ZIP", "01-05-93") + "\r\n";
  {
    const int fd = open((folder / "MASTER.DIR").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, appended.data(), appended.size()), static_cast<ssize_t>(appended.size()));
    close(fd);
  }
  const std::string uploads = Entry("NEW.ZIP", "01-04-93") + "\r\n";
  ASSERT_EQ(write(feed, uploads.data(), uploads.size()), static_cast<ssize_t>(uploads.size()));
  close(feed);
  EXPECT_EQ(Finish(run), 1);
  EXPECT_EQ(ReadFile(folder / "RUN.err"),
            "MergeTo file MASTER.DIR was changed during the run\nAborting...\n");
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), master + appended);
  EXPECT_FALSE(folder.HasTemporaryFile());
}

// The same while the new master is flushed to disk, after every other step of the run: the
// flush is slowed down (strace) and a line is added meanwhile.
TEST_F(FileAreaTest, MasterChangedDuringTheFinalFlushIsNotReplaced) {
  Child probe;
  probe.folder = folder.Path();
  probe.argv = {"strace", "-o", "/dev/null", "true"};
  if (RunChild(probe) != 0) GTEST_SKIP() << "strace cannot trace here";
  WriteFile(folder / "UPLOADS.LST", Entry("NEW.ZIP", "01-04-93") + "\r\n");
  WriteFile(folder / "RUN.CFG",
            "/STARTDIR=UPLOADS.LST /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH\r\n");
  Child child;
  child.folder = folder.Path();
  // LeakSanitizer does not work under a tracer.
  child.argv = {"strace",      "-f",
                "-o",          "/dev/null",
                "-E",          "ASAN_OPTIONS=detect_leaks=0",
                "-e",          "inject=fsync:delay_enter=3000000:when=1",
                TALVEX_BINARY, "RUN.CFG"};
  child.error = folder / "RUN.err";
  started.push_back(StartChild(child));
  const pid_t run = started.back();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string appended = Entry("ADDED.ZIP", "01-05-93") + "\r\n";
  {
    const int fd = open((folder / "MASTER.DIR").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, appended.data(), appended.size()), static_cast<ssize_t>(appended.size()));
    close(fd);
  }
  EXPECT_EQ(Finish(run), 1);
  EXPECT_EQ(ReadFile(folder / "RUN.err"),
            "MergeTo file MASTER.DIR was changed during the run\nAborting...\n");
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), master + appended);
  EXPECT_FALSE(folder.HasTemporaryFile());
}

// What the new directory's name stands for decides what is replaced: the file behind a link
// (the link stays), nothing at all for a device, and a hard-linked master not at all.
TEST_F(FileAreaTest, NewDirectoryNamesThatAreNoPlainFile) {
  fs::create_directory(folder / "area");
  WriteFile(folder / "area/REAL.DIR", master);
  fs::create_symlink("area/REAL.DIR", folder / "LINKED.DIR");
  fs::create_hard_link(folder / "MASTER.DIR", folder / "SECOND.NAME");
  WriteFile(folder / "UPLOADS.LST", Entry("NEW.ZIP", "01-04-93") + "\r\n");
  const std::string merged = master + Entry("NEW.ZIP", "01-04-93") + "\r\n";
  const struct {
    std::string new_dir;
    int status;
    std::string error;
    std::string checked;  // a file and what it holds afterwards
    std::string holds;
  } cases[] = {
      {"LINKED.DIR", 0, "", "area/REAL.DIR", merged},
      // A value ends at the next "/": the backslash stands for it.
      {"\\dev\\null", 0, "", "MASTER.DIR", master},
      {"MASTER.DIR", 1,
       "Error 75 \nUnable to replace hard-linked NewDir file MASTER.DIR\nAborting...\n",
       "SECOND.NAME", master},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.new_dir);
    const std::string target = c.new_dir.starts_with("\\") ? "MASTER.DIR" : c.new_dir;
    WriteFile(folder / "TALVEX.CFG",
              "/STARTDIR=UPLOADS.LST /MERGETO=" + target + " /NEWDIR=" + c.new_dir + " /BATCH\r\n");
    Child child;
    child.folder = folder.Path();
    child.error = folder / "err";
    EXPECT_EQ(RunChild(child), c.status);
    EXPECT_EQ(ReadFile(folder / "err"), c.error);
    EXPECT_EQ(ReadFile(folder / c.checked), c.holds);
    EXPECT_TRUE(fs::is_symlink(folder / "LINKED.DIR"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(folder.HasTemporaryFile());
  }
}

// Run by the superuser over another user's master, the new master keeps its owner and mode.
TEST_F(FileAreaTest, ReplacedMasterKeepsOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make another user's file";
  ASSERT_EQ(chown((folder / "MASTER.DIR").c_str(), 1234, 5678), 0);
  ASSERT_EQ(chmod((folder / "MASTER.DIR").c_str(), 0640), 0);
  WriteFile(folder / "UPLOADS.LST", Entry("NEW.ZIP", "01-04-93") + "\r\n");
  WriteFile(folder / "TALVEX.CFG",
            "/STARTDIR=UPLOADS.LST /MERGETO=MASTER.DIR /NEWDIR=MASTER.DIR /BATCH\r\n");
  Child child;
  child.folder = folder.Path();
  ASSERT_EQ(RunChild(child), 0);
  struct stat status;
  ASSERT_EQ(stat((folder / "MASTER.DIR").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), master + Entry("NEW.ZIP", "01-04-93") + "\r\n");
}

// Links in a folder that another user may write: a run follows one to a file it writes only
// when the link belongs to the running user or to the owner of the file it names, and never
// creates a file through a dangling one.
TEST_F(FileAreaTest, OutputLinksPlantedByAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make another user's link";
  const uid_t planter = 12345;
  folder.MakeFolder("root-only");
  WriteFile(folder / "root-only/FILE", "root's file\r\n");
  WriteFile(folder / "root-only/LOG", "root's log\r\n");
  WriteFile(folder / "USERS.DIR", "the user's file\r\n");
  ASSERT_EQ(chown((folder / "USERS.DIR").c_str(), planter, planter), 0);
  WriteFile(folder / "UPLOADS.LST", Entry("NEW.ZIP", "01-04-93") + "\r\n");
  const struct {
    std::string link;  // the link the user plants
    std::string to;
    std::string options;
    int status;
    std::string error;
    std::string checked;  // a file and what it holds afterwards ("<none>": no such file)
    std::string holds;
  } cases[] = {
      {"NEW.DIR", "root-only/FILE", "/NEWDIR=NEW.DIR", 1,
       "Error 70 \nUnable to create NewDir file NEW.DIR\nAborting...\n", "root-only/FILE",
       "root's file\r\n"},
      {"NIGHTLY.RPT", "root-only/LOG", "/NEWDIR=OUT.DIR /REPORT=NIGHTLY.RPT", 1,
       "Error 70 \nUnable to open Report file NIGHTLY.RPT\nAborting...\n", "root-only/LOG",
       "root's log\r\n"},
      {"NIGHTLY.RPT", "root-only/NEW.LOG", "/NEWDIR=OUT.DIR /REPORT=NIGHTLY.RPT", 1,
       "Error 70 \nUnable to open Report file NIGHTLY.RPT\nAborting...\n", "root-only/NEW.LOG",
       "<none>"},
      // A link to the user's own file writes that file, as the user could.
      {"NEW.DIR", "USERS.DIR", "/NEWDIR=NEW.DIR", 0, "", "USERS.DIR",
       Entry("NEW.ZIP", "01-04-93") + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link + " -> " + c.to);
    fs::remove(folder / c.link);
    fs::create_symlink(c.to, folder / c.link);
    ASSERT_EQ(lchown((folder / c.link).c_str(), planter, planter), 0);
    WriteFile(folder / "TALVEX.CFG",
              "/STARTDIR=UPLOADS.LST /NEWLEN=76 /BATCH " + c.options + "\r\n");
    Child child;
    child.folder = folder.Path();
    child.error = folder / "err";
    EXPECT_EQ(RunChild(child), c.status);
    EXPECT_EQ(ReadFile(folder / "err"), c.error);
    EXPECT_EQ(fs::exists(folder / c.checked) ? ReadFile(folder / c.checked) : "<none>", c.holds);
    EXPECT_TRUE(fs::is_symlink(folder / c.link));
    EXPECT_FALSE(folder.HasTemporaryFile());
  }
}

}  // namespace
