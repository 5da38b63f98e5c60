// Faults injected into real runs: each ends with its report, error number and status, leaves
// no temporary file, and keeps the earlier new directory byte for byte.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

// The user id the runs drop to; a test that changes identity runs only as root or as this user.
constexpr uid_t Nobody = 65534;
// What MASTER.DIR holds before each run; every fault must leave exactly these bytes, as
// ExpectNothingLeft checks.
const std::string Earlier = "the earlier new directory\r\n";

struct Outcome {
  int status;
  std::string err;
};

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(folder / "MASTER.DIR", Earlier); }
  // The error file sits beside the folder, not in it, so HasTemporaryFile never counts it; it is
  // read and removed here. The before_exec hook lets a limit or identity change reach only the
  // program, not the test.
  Outcome RunProgram(std::function<void()> before_exec = {}) {
    const fs::path err = folder.Path() + ".err";
    Child child;
    child.folder = folder.Path();
    child.error = err;
    child.before_exec = before_exec;
    int status = RunChild(child);
    Outcome outcome{status, ReadFile(err)};
    fs::remove(err);
    return outcome;
  }
  void ExpectNothingLeft() {
    EXPECT_FALSE(folder.HasTemporaryFile());
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), Earlier);
  }

  ScratchFolder folder;
};

TEST_F(FaultTest, DiskFillingWhileWritingIsAFullDisk) {
  std::string start;
  for (int i = 0; i < 5000; ++i) start += "FILE" + std::to_string(i) + ".ZIP\r\n";
  WriteFile(folder / "S.DIR", start);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  Outcome outcome = RunProgram([] {
    // 5000 records of 76 characters plus CR LF come to 390,000 bytes, well past this 65,536-byte
    // file size cap, so the write fails partway.
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Error 61 \nUnable to write to NewDir file MASTER.DIR\nAborting...\n");
  ExpectNothingLeft();
}

TEST_F(FaultTest, NewDirectoryThatMayNotBeWritten) {
  if (geteuid() != 0 && geteuid() != Nobody) GTEST_SKIP() << "needs to run as root or nobody";
  WriteFile(folder / "S.DIR", "A\r\n");
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  // No write bit for anyone, so no new file can be made in a folder with these bits.
  const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::others_read | fs::perms::others_exec;
  struct Case {
    const char* name;
    fs::perms folder_perms;
    fs::perms file_perms;
  };
  const Case cases[] = {
      {"read-only folder", read_only, fs::perms::all},
      {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::others_read},
  };
  for (const Case& c : cases) {
    fs::permissions(folder / "MASTER.DIR", c.file_perms);
    fs::permissions(folder.Path(), c.folder_perms);
    // Root may write anything: the run drops to an ordinary user.
    Outcome outcome = RunProgram([] {
      // A failed drop ends the child with 126, so the status check fails rather than passing as
      // root.
      if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(126);
    });
    // The modes are restored before the checks, so that the next case and the folder's removal
    // find them writable.
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(folder / "MASTER.DIR", fs::perms::all);
    EXPECT_EQ(outcome.status, 1) << c.name << outcome.err;
    EXPECT_EQ(outcome.err, "Error 70 \nUnable to create NewDir file MASTER.DIR\nAborting...\n")
        << c.name;
    ExpectNothingLeft();
  }
}

}  // namespace
