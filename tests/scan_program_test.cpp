// The folder scan of the real program on a real folder made at test time: archives made with
// zip, a named pipe that must not hold the run up, and a folder reached through a link.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/program.h"

namespace fs = std::filesystem;

namespace {

int Shell(const fs::path& folder, const std::string& command) {
  Child child;
  child.folder = folder;
  child.argv = {"sh", "-c", command};
  return RunChild(child);
}

TEST(ScanProgramTest, ScansARealFolderThroughALink) {
  ScratchFolder folder;
  if (Shell("/", "command -v zip") != 0) GTEST_SKIP() << "zip is not installed";
  const fs::path real = folder / "REAL";
  fs::create_directories(real / "work");
  // Stored without compression or extra fields: the sizes are the same with any zip.
  ASSERT_EQ(
      Shell(real / "work",
            "printf 'From DESC.SDI\\r\\n' > DESC.SDI && zip -q -0 -X ../sdi.zip DESC.SDI && "
            "rm DESC.SDI && printf '\\033[1;31mAnsi\\033[0m\\033[2Ctext\\r\\n' > FILE_ID.ANS && "
            "zip -q -0 -X ../ans.zip FILE_ID.ANS"),
      0);
  fs::remove_all(real / "work");
  ASSERT_EQ(mkfifo((real / "pipe.zip").c_str(), 0600), 0);
  ASSERT_EQ(Shell(real, "touch -t 202403051200 sdi.zip ans.zip"), 0);
  fs::create_directory_symlink("REAL", folder / "UP");
  WriteFile(folder / "TALVEX.CFG",
            "/SCANDIR=UP /NEWDIR=NEW.DIR /NEWLEN=79 /STARTUSEDIZ /BUILTINDIZ /BATCH "
            "/REPORT=R.TXT\r\n/RUN\r\n");
  Child child;
  child.folder = folder.Path();
  child.before_exec = [] { alarm(60); };  // a run held up by the pipe fails instead
  ASSERT_EQ(RunChild(child), 0);

  auto size_of = [&](const char* name) { return std::to_string(fs::file_size(real / name)); };
  auto entry = [](std::string line, const std::string& size, const std::string& desc) {
    line.resize(21 - size.size(), ' ');
    line += size + "  03-05-24  " + desc;
    line.resize(76, ' ');
    return line + "UNC\r\n";
  };
  EXPECT_EQ(ReadFile(folder / "NEW.DIR"),
            entry("ans.zip", size_of("ans.zip"), "Ansi  text") +
                entry("sdi.zip", size_of("sdi.zip"), "From DESC.SDI"));
  EXPECT_NE(
      ReadFile(folder / "R.TXT").find("  scan: \"pipe.zip\" left out: not a regular file\r\n"),
      std::string::npos)
      << ReadFile(folder / "R.TXT");
}

}  // namespace
