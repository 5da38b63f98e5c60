/*
 * Tests of PosixCommandRunner that run a small shell script in a scratch folder and judge each run
 * only by the files the script leaves behind. They check that the argument arrives as one
 * untouched argument, that "#!" decides between a direct start and /bin/sh, that the command file
 * is found by name, what Run returns, and what the command's standard files are.
 * ScratchFolder::Read gives "<missing>" for an absent file, so a marker file that was never made
 * shows up as that text.
 */
#include "platform/posix_command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/error_numbers.h"
#include "platform/posix_file_system.h"
#include "support/scratch_folder.h"

namespace {

using namespace std::string_literals;

class PosixCommandRunnerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

  // A command file that records its argument count, its first argument and what it reads
  // from standard input, and writes to both outputs. Commands run in the test's folder.
  void WriteRecorder(const std::string& name, const std::string& first_line, mode_t mode) {
    // "$#" and "$1" go to files, so a count of "1" proves the argument was not split, even when it
    // is empty or blank; "cat > input" records what the command was given to read.
    folder_.Write(name, first_line + R"(printf '%s' "$#" > count
printf '%s' "$1" > argument
cat > input
echo to standard output
echo to standard error >&2
)");
    chmod((folder_ / name).c_str(), mode);
  }

  // An interpreter for "#!" lines that notes its use and lets /bin/sh read the file. Returns
  // the line that chooses it.
  std::string WriteInterpreter() {
    // Under "#!" this script gets the command's path and argument in "$@" and hands both on to
    // /bin/sh, so the recorder still runs and leaves the "interpreter-used" marker.
    folder_.Write("interpreter",
                  "#!/bin/sh\nprintf used > interpreter-used\nexec /bin/sh \"$@\"\n");
    chmod((folder_ / "interpreter").c_str(), 0755);
    return "#!" + (folder_ / "interpreter") + "\n";
  }

  ScratchFolder folder_;
  PosixFileSystem files_;
  PosixCommandRunner runner_{files_};
};

TEST_F(PosixCommandRunnerTest, PassesTheArgumentUnparsed) {
  const std::string interpreter_line = WriteInterpreter();
  // Each of these would create "pwned", or reach the script as something other than one argument,
  // if a shell parsed it.
  const std::string arguments[] = {
      "C:\\FILES\\MY FILE.ZIP",
      "$(touch pwned)",
      "`touch pwned`",
      "a.zip & touch pwned",
      "a.zip; touch pwned | cat > x",
      "it's \"quoted\"",
      "  two  blanks  ",
      "-n",
      "*",
      "\xE9\xFF\x01",
      "",
  };
  for (const bool direct : {false, true}) {
    // The direct case needs both an executable mode and the "#!" line; the other case has neither,
    // so the runner passes the file to /bin/sh.
    WriteRecorder("GETDIZ.BAT", direct ? interpreter_line : "", direct ? 0755 : 0644);
    for (const std::string& argument : arguments) {
      SCOPED_TRACE((direct ? "direct: "s : "through /bin/sh: "s) + argument);
      // Without this, a run that never started would still find the previous run's count of "1".
      unlink((folder_ / "count").c_str());
      {
        const CurrentFolder inside(folder_.Path());
        ASSERT_TRUE(inside.Entered());
        runner_.Run("GETDIZ.BAT", argument);
      }
      EXPECT_EQ(folder_.Read("count"), "1");
      EXPECT_EQ(folder_.Read("argument"), argument);
      EXPECT_EQ(folder_.Read("pwned"), "<missing>");
    }
  }
  // Once Run has returned, no child is reported as running.
  EXPECT_EQ(runner_.RunningChild(), 0);
}

TEST_F(PosixCommandRunnerTest, StartsTheFileDirectlyOnlyWhenExecutableWithInterpreterLine) {
  const std::string interpreter_line = WriteInterpreter();
  struct Case {
    const char* title;
    bool with_interpreter_line;
    mode_t mode;
    bool interpreter_used;
  };
  const Case cases[] = {
      {"executable with #!", true, 0755, true},
      {"not executable with #!", true, 0644, false},
      {"executable without #!", false, 0755, false},
      {"neither", false, 0644, false},
  };
  const CurrentFolder inside(folder_.Path());
  ASSERT_TRUE(inside.Entered());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    unlink((folder_ / "interpreter-used").c_str());
    unlink((folder_ / "count").c_str());
    // The file is written in lower case while Run asks for upper case, so every case also goes
    // through the name lookup. Without execute permission the file goes to /bin/sh, which reads
    // the "#!" line as a comment.
    WriteRecorder("getdiz.bat", c.with_interpreter_line ? interpreter_line : "", c.mode);
    runner_.Run("GETDIZ.BAT", "FILE.ZIP");
    EXPECT_EQ(folder_.Read("interpreter-used"), c.interpreter_used ? "used" : "<missing>");
    EXPECT_EQ(folder_.Read("argument"), "FILE.ZIP");
  }
}

TEST_F(PosixCommandRunnerTest, RunsOnlyAFileOfTheName) {
  struct Case {
    const char* title;
    const char* present;  // the recording file's name, or a folder's
    bool as_folder;
    int error;  // what Run gives: 0 when the command ran
  };
  const Case cases[] = {
      {"exact name", "GETDIZ.BAT", false, 0},
      {"other case", "GetDiz.bat", false, 0},
      {"longer name", "GETDIZ.BAT.bak", false, FileError::NotFound},
      {"shorter name", "GETDIZ.BA", false, FileError::NotFound},
      {"a folder of the name", "GETDIZ.BAT", true, FileError::PathFileAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case gets a fresh folder, so a file left by an earlier case cannot match.
    ScratchFolder folder;
    if (c.as_folder) {
      folder.MakeFolder(c.present);
    } else {
      folder.Write(c.present, "printf ran > ran\n");
    }
    const CurrentFolder inside(folder.Path());
    ASSERT_TRUE(inside.Entered());
    EXPECT_EQ(runner_.Run("GETDIZ.BAT", "FILE.ZIP"), c.error);
    // Only a command that actually ran can leave "ran" behind.
    EXPECT_EQ(folder.Read("ran"), c.error == 0 ? "ran" : "<missing>");
  }
}

// The caller must know when nothing ran, or it would take a FILE_ID.DIZ left from before.
TEST_F(PosixCommandRunnerTest, ReportsWhetherTheCommandStarted) {
  const CurrentFolder inside(folder_.Path());
  ASSERT_TRUE(inside.Entered());
  EXPECT_EQ(runner_.Run("GETDIZ.BAT", "FILE.ZIP"), FileError::NotFound);
  folder_.Write("GETDIZ.BAT", "#!/no/such/interpreter\n");
  chmod((folder_ / "GETDIZ.BAT").c_str(), 0755);
  // The named interpreter does not exist, so starting the command fails and Run must not report 0.
  EXPECT_NE(runner_.Run("GETDIZ.BAT", "FILE.ZIP"), 0);
  folder_.Write("GETDIZ.BAT", "exit 3\n");  // a failing command did start
  // Run does not report the command's exit status: 0 only says that the command started.
  EXPECT_EQ(runner_.Run("GETDIZ.BAT", "FILE.ZIP"), 0);
}

// Points standard input, output and error of this process at files for its lifetime.
class RedirectedStandardFiles {
 public:
  explicit RedirectedStandardFiles(const ScratchFolder& folder) {
    folder.Write("our-input", "input meant for the test program\n");
    const int input = open((folder / "our-input").c_str(), O_RDONLY);
    const int output = open((folder / "our-output").c_str(), O_WRONLY | O_CREAT, 0644);
    // The saved copies let the destructor put back this process's standard files.
    for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    close(input);
    close(output);
  }
  ~RedirectedStandardFiles() {
    for (int fd = 0; fd < 3; ++fd) {
      dup2(saved_[fd], fd);
      close(saved_[fd]);
    }
  }
  RedirectedStandardFiles(const RedirectedStandardFiles&) = delete;
  RedirectedStandardFiles& operator=(const RedirectedStandardFiles&) = delete;

 private:
  int saved_[3];
};

// This process's input holds text and its output goes to "our-output". An empty "input" and an
// empty "our-output" therefore show that the command read nothing and that its outputs did not
// reach this process's files.
TEST_F(PosixCommandRunnerTest, CommandReadsNothingAndItsOutputIsDropped) {
  WriteRecorder("GETDIZ.BAT", "", 0644);
  {
    const CurrentFolder inside(folder_.Path());
    ASSERT_TRUE(inside.Entered());
    const RedirectedStandardFiles redirected(folder_);
    runner_.Run("GETDIZ.BAT", "FILE.ZIP");
  }
  EXPECT_EQ(folder_.Read("count"), "1");
  EXPECT_EQ(folder_.Read("input"), "");
  EXPECT_EQ(folder_.Read("our-output"), "");
}

}  // namespace
