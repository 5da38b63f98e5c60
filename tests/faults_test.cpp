// Faults injected into real runs: each ends with its report, error number and status, leaves
// no temporary file, and keeps the earlier new directory byte for byte.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

constexpr uid_t Nobody = 65534;

struct Outcome {
  int status;
  std::string err;
};

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/talvex-fault-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    fs::permissions(folder, fs::perms::all);
    WriteFile(folder / "MASTER.DIR", "the earlier new directory\r\n");
  }
  void TearDown() override {
    fs::permissions(folder, fs::perms::all);
    fs::remove_all(folder);
  }
  // Runs the program in the folder; `in_child` runs in the child just before the program.
  Outcome Run(const std::function<void()>& in_child = [] {}) {
    int err = open((folder.parent_path() / (folder.filename().string() + ".err")).c_str(),
                   O_RDWR | O_CREAT | O_TRUNC, 0644);
    pid_t child = fork();
    if (child == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(err, 2);
      in_child();
      execl(TALVEX_BINARY, TALVEX_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(err);
    fs::path err_path = folder.parent_path() / (folder.filename().string() + ".err");
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status),
                    ReadFile(err_path)};
    fs::remove(err_path);
    return outcome;
  }
  void ExpectNothingLeft() {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
    EXPECT_EQ(ReadFile(folder / "MASTER.DIR"), "the earlier new directory\r\n");
  }

  fs::path folder;
};

TEST_F(FaultTest, DiskFillingWhileWritingIsAFullDisk) {
  std::string start;
  for (int i = 0; i < 5000; ++i) start += "FILE" + std::to_string(i) + ".ZIP\r\n";
  WriteFile(folder / "S.DIR", start);
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  Outcome outcome = Run([] {
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Error 61 \nUnable to write to NewDir file MASTER.DIR\nAborting...\n");
  ExpectNothingLeft();
}

TEST_F(FaultTest, FoldersWhereFilesBelong) {
  struct Case {
    const char* name;
    std::string config;
    std::string folder_name;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"start directory", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH", "S.DIR", 1,
       "Error 75 \n Unable to open StartDir file S.DIR\nAborting...\n"},
      {"target", "/STARTDIR=S.DIR /MERGETO=M.DIR /BATCH", "M.DIR", 1,
       "Error 75 \nUnable to open MergeTo file M.DIR\nAborting...\n"},
      {"configuration file", "", "TALVEX.CFG", 4, "Missing Config File TALVEX.CFG\nAborting...\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder / "S.DIR");
    fs::remove_all(folder / "M.DIR");
    fs::remove_all(folder / "TALVEX.CFG");
    WriteFile(folder / "S.DIR", "A\r\n");
    if (!c.config.empty()) WriteFile(folder / "TALVEX.CFG", c.config + "\r\n");
    fs::remove_all(folder / c.folder_name);
    fs::create_directory(folder / c.folder_name);
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, c.status) << c.name;
    EXPECT_EQ(outcome.err, c.err) << c.name;
    ExpectNothingLeft();
  }
}

TEST_F(FaultTest, NewDirectoryThatMayNotBeWritten) {
  if (geteuid() != 0 && geteuid() != Nobody) GTEST_SKIP() << "needs to run as root or nobody";
  WriteFile(folder / "S.DIR", "A\r\n");
  WriteFile(folder / "TALVEX.CFG", "/STARTDIR=S.DIR /NEWLEN=76 /BATCH\r\n");
  struct Case {
    const char* name;
    fs::perms folder_perms;
    fs::perms file_perms;
  };
  const Case cases[] = {
      {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec,
       fs::perms::all},
      {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::others_read},
  };
  for (const Case& c : cases) {
    fs::permissions(folder / "MASTER.DIR", c.file_perms);
    fs::permissions(folder, c.folder_perms);
    // Root may write anything: the run drops to an ordinary user.
    Outcome outcome = Run([] {
      if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(126);
    });
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "MASTER.DIR", fs::perms::all);
    EXPECT_EQ(outcome.status, 1) << c.name << outcome.err;
    EXPECT_EQ(outcome.err, "Error 70 \nUnable to create NewDir file MASTER.DIR\nAborting...\n")
        << c.name;
    ExpectNothingLeft();
  }
}

}  // namespace
