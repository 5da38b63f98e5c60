// Interrupts end a run at once, remove the temporary new directory, keep the earlier one and
// end a running GETDIZ.BAT: the real program, signalled mid-run.

#include <fcntl.h>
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

class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(folder / "MASTER.DIR", "the earlier new directory\r\n"); }
  void TearDown() override {
    if (program > 0) {
      kill(program, SIGKILL);
      WaitChild(program);
    }
  }
  // Starts the program in the folder; its standard input is `input`, its output a file.
  void Start(int input) {
    fs::remove(folder / "transcript");
    Child child;
    child.folder = folder.Path();
    child.input = input;
    child.output = folder / "transcript";
    program = StartChild(child);
  }
  // Sends `signal_number` and returns the exit status (-1 when it did not end in 10 s).
  int Interrupt(int signal_number) {
    kill(program, signal_number);
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; });
    if (!ended) return -1;
    program = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  bool TemporaryFileExists() { return folder.HasTemporaryFile(); }
  bool WritesNewDirectory() { return folder.WrittenBy(program); }
  std::string Transcript() { return ReadFile(folder / "transcript"); }

  ScratchFolder folder;
  pid_t program = 0;
};

TEST_F(InterruptTest, MidRunLeavesTheEarlierNewDirectory) {
  // The start directory is a pipe that this test fills slowly, so the run is surely busy.
  ASSERT_EQ(mkfifo((folder / "S.DIR").c_str(), 0600), 0);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  int devnull = open("/dev/null", O_RDONLY);
  Start(devnull);
  close(devnull);
  int feed = open((folder / "S.DIR").c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "FILE" + std::to_string(i) + ".ZIP\r\n";
  ASSERT_EQ(write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ASSERT_TRUE(WaitFor([&] { return WritesNewDirectory(); })) << Transcript();
  EXPECT_EQ(Interrupt(SIGINT), 130) << Transcript();
  close(feed);
  EXPECT_FALSE(TemporaryFileExists());
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
}

// Killed outright, the program cannot clean up: where the file system offers unnamed files,
// the new directory is one until it is put in place, so nothing is left behind.
TEST_F(InterruptTest, KilledMidRunLeavesNoTemporaryFile) {
  const int probe = open(folder.Path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system offers no unnamed files";
  close(probe);
  ASSERT_EQ(mkfifo((folder / "S.DIR").c_str(), 0600), 0);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  Start(-1);
  int feed = open((folder / "S.DIR").c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  const std::string lines = "FILE.ZIP\r\n";
  ASSERT_EQ(write(feed, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ASSERT_TRUE(WaitFor([&] { return WritesNewDirectory(); })) << Transcript();
  EXPECT_EQ(Interrupt(SIGKILL), 1000 + SIGKILL);
  close(feed);
  EXPECT_FALSE(TemporaryFileExists());
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
}

// Opening a start directory that is a pipe waits for a writer; an interrupt ends that wait
// like any other.
TEST_F(InterruptTest, WaitingToOpenAPipeEndsWithTheSignalsStatus) {
  ASSERT_EQ(mkfifo((folder / "S.DIR").c_str(), 0600), 0);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  Start(-1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Interrupt(SIGINT), 130) << Transcript();
  EXPECT_FALSE(TemporaryFileExists());
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
}

TEST_F(InterruptTest, AtThePromptEndsWithTheSignalsStatus) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
    WriteFile(folder / "TALVEX.CFG", "/NEWLEN=76\r\n");
    WriteFile(folder / "CDMASTER.DIR", "A\r\n");
    int keyboard[2];
    ASSERT_EQ(pipe(keyboard), 0);
    Start(keyboard[0]);
    close(keyboard[0]);
    ASSERT_TRUE(WaitFor([&] {
      return Transcript().find("anything else runs? ") != std::string::npos;
    })) << Transcript();
    EXPECT_EQ(Interrupt(signal_number), 128 + signal_number) << Transcript();
    close(keyboard[1]);
    EXPECT_FALSE(TemporaryFileExists());
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
  }
}

// True while process `pid` runs (a zombie waiting to be reaped has ended).
bool Running(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::size_t state = stat.rfind(')');
  return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
}

TEST_F(InterruptTest, RunningGetDizIsEnded) {
  // The command starts a process of its own and waits for it, as an archiver would run.
  WriteFile(folder / "GETDIZ.BAT", "sleep 30 &\necho $! > sleep.pid\nwait\n");
  WriteFile(folder / "A.ZIP", "zip");
  WriteFile(folder / "S.DIR", "A.ZIP\r\n");
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH /STARTUSEDIZ\r\n");
  int devnull = open("/dev/null", O_RDONLY);
  Start(devnull);
  close(devnull);
  pid_t sleeper = 0;
  ASSERT_TRUE(WaitFor([&] {
    sleeper = std::atoi(ReadFile(folder / "sleep.pid").c_str());
    return sleeper > 0;
  })) << Transcript();
  EXPECT_TRUE(Running(sleeper));
  EXPECT_EQ(Interrupt(SIGINT), 130) << Transcript();
  EXPECT_FALSE(TemporaryFileExists());
  EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
  EXPECT_TRUE(WaitFor([&] { return !Running(sleeper); })) << "the command's process is left";
  if (Running(sleeper)) kill(sleeper, SIGKILL);
}

}  // namespace
