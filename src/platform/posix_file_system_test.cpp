#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "platform/test_folder.h"

namespace {

mode_t PermissionBits(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 07777;
}

class PosixFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    folder_.MakeFolder("Sub");
    folder_.MakeFolder("Sub/Dir");
    folder_.Write("Sub/Dir/File.Txt", "contents\r\n");
    folder_.MakeFolder("Pick");
    for (const char* name : {"data", "DATA", "Data"})
      folder_.Write(std::string("Pick/") + name, name);
    folder_.Write("\xE9t\xE9.txt", "accented");
  }

  // Writes `contents` through CreateReplacing and commits it; returns the error number.
  int CreateAndCommit(const std::string& name, const std::string& contents) {
    std::unique_ptr<WritableFile> file;
    if (int error = fs_.CreateReplacing(name, &file); error != 0) return error;
    int error = 0;
    EXPECT_TRUE(file->Write(contents.data(), contents.size(), &error));
    EXPECT_TRUE(file->Commit(&error)) << error;
    return error;
  }

  TestFolder folder_;
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, ResolvesNamesWithoutRegardToCase) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"Sub/Dir/File.Txt", "Sub/Dir/File.Txt"},
      {"SUB\\DIR\\FILE.TXT", "Sub/Dir/File.Txt"},
      {"sub/dir\\missing.txt", "Sub/Dir/missing.txt"},
      {"SUB\\NOPE\\FILE.TXT", "Sub/NOPE/FILE.TXT"},
      {"SUB\\", "Sub/"},
      {"SUB/./DIR/../DIR/FILE.TXT", "Sub/./Dir/../Dir/File.Txt"},
      {"PICK\\dAtA", "Pick/DATA"},  // "DATA" < "Data" < "data" in byte order
      {"Pick/data", "Pick/data"},   // an exact name wins over an earlier match
      {"Pick/Data", "Pick/Data"},
      {"\xE9T\xE9.TXT", "\xE9t\xE9.txt"},
      {"\xC9T\xC9.TXT", "\xC9T\xC9.TXT"},  // only a..z have a case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveName(folder_.Path() + "\\" + c.name), folder_ / c.expected) << c.name;
  }
  const CurrentFolder inside(folder_.Path());
  ASSERT_TRUE(inside.Entered());
  EXPECT_EQ(ResolveName("SUB\\DIR\\FILE.TXT"), "Sub/Dir/File.Txt");
  EXPECT_EQ(ResolveName("NEW.DIR"), "NEW.DIR");
}

TEST_F(PosixFileSystemTest, OpenForReadingReportsErrorNumbers) {
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"SUB\\DIR\\FILE.TXT", 0},  {"Sub", 75},
      {"SUB\\DIR", 75},           {"missing.txt", 53},
      {"SUB\\missing.txt", 53},   {"no-folder\\missing.txt", 76},
      {"Sub/Dir/File.Txt/x", 76}, {std::string(300, 'n'), 64},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ReadableFile> file;
    EXPECT_EQ(fs_.OpenForReading(folder_ / c.name, &file), c.expected) << c.name;
    EXPECT_EQ(file != nullptr, c.expected == 0) << c.name;
  }
}

TEST_F(PosixFileSystemTest, ReadsTheWholeFile) {
  std::string contents;
  for (int i = 0; i < 200000; ++i) contents += "line " + std::to_string(i) + "\r\n";
  contents += std::string("\0\xFF\x1A", 3);
  folder_.Write("Big.Dir", contents);
  std::unique_ptr<ReadableFile> file;
  ASSERT_EQ(fs_.OpenForReading(folder_ / "BIG.DIR", &file), 0);
  std::string read;
  char block[65536];
  int error = 0;
  for (long count; (count = file->Read(block, sizeof block, &error)) > 0;)
    read.append(block, count);
  EXPECT_TRUE(read == contents) << read.size() << " bytes read of " << contents.size();
}

TEST_F(PosixFileSystemTest, ExistsOnlyForReadableFiles) {
  EXPECT_TRUE(fs_.Exists(folder_ / "SUB\\DIR\\FILE.TXT"));
  EXPECT_FALSE(fs_.Exists(folder_ / "SUB\\DIR"));
  EXPECT_FALSE(fs_.Exists(folder_ / "SUB\\OTHER.TXT"));
  EXPECT_FALSE(fs_.Exists(folder_ / "no-folder\\FILE.TXT"));
}

TEST_F(PosixFileSystemTest, CreateRefusesFoldersAndMissingFolders) {
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"SUB", 75},
      {"Sub/", 75},
      {"SUB\\DIR\\..", 75},
      {"no-folder\\NEW.DIR", 76},
      {"Sub/Dir/File.Txt/NEW.DIR", 76},
  };
  const std::string before = folder_.Listing();
  for (const Case& c : cases) {
    std::unique_ptr<WritableFile> file;
    EXPECT_EQ(fs_.CreateReplacing(folder_ / c.name, &file), c.expected) << c.name;
    EXPECT_EQ(file, nullptr) << c.name;
  }
  EXPECT_EQ(folder_.Listing(), before);
}

TEST_F(PosixFileSystemTest, CreateWritesATemporaryFileAndRenamesIt) {
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(fs_.CreateReplacing(folder_ / "sub\\dir\\NEW.DIR", &file), 0);
  int error = 0;
  ASSERT_TRUE(file->Write("abc\r\n", 5, &error));
  // Until the commit only a temporary file beside it holds the bytes.
  const std::string listing = folder_.Listing("Sub/Dir");
  EXPECT_EQ(listing.rfind(".NEW.DIR.", 0), 0u) << listing;
  EXPECT_NE(listing.find(".tmp File.Txt"), std::string::npos) << listing;

  ASSERT_TRUE(file->Commit(&error)) << error;
  file.reset();
  EXPECT_EQ(folder_.Read("Sub/Dir/NEW.DIR"), "abc\r\n");
  EXPECT_EQ(folder_.Listing("Sub/Dir"), "File.Txt NEW.DIR");
}

TEST_F(PosixFileSystemTest, CreateReplacesTheMatchedName) {
  folder_.Write("Master.Dir", "old\r\n");
  EXPECT_EQ(CreateAndCommit(folder_ / "MASTER.DIR", "new\r\n"), 0);
  EXPECT_EQ(folder_.Read("Master.Dir"), "new\r\n");
  EXPECT_EQ(folder_.Listing(), "Master.Dir Pick Sub \xE9t\xE9.txt");
}

TEST_F(PosixFileSystemTest, UncommittedFileLeavesTheEarlierOneAsItWas) {
  for (const bool discard : {true, false}) {
    SCOPED_TRACE(discard ? "Discard" : "destroyed");
    folder_.Write("Master.Dir", "old\r\n");
    const std::string before = folder_.Listing();
    std::unique_ptr<WritableFile> file;
    ASSERT_EQ(fs_.CreateReplacing(folder_ / "MASTER.DIR", &file), 0);
    int error = 0;
    ASSERT_TRUE(file->Write("new\r\n", 5, &error));
    if (discard) file->Discard();
    file.reset();
    EXPECT_EQ(folder_.Read("Master.Dir"), "old\r\n");
    EXPECT_EQ(folder_.Listing(), before);
  }
}

TEST_F(PosixFileSystemTest, CommitKeepsThePermissionBits) {
  folder_.Write("Group.Dir", "old");
  chmod((folder_ / "Group.Dir").c_str(), 0640);
  folder_.Write("Other.Dir", "old");
  chmod((folder_ / "Other.Dir").c_str(), 0604);
  EXPECT_EQ(CreateAndCommit(folder_ / "GROUP.DIR", "new"), 0);
  EXPECT_EQ(CreateAndCommit(folder_ / "OTHER.DIR", "new"), 0);
  EXPECT_EQ(PermissionBits(folder_ / "Group.Dir"), 0640u);
  EXPECT_EQ(PermissionBits(folder_ / "Other.Dir"), 0604u);

  // A new file gets the permissions a plain create would give it.
  const mode_t saved_mask = umask(027);
  const int error = CreateAndCommit(folder_ / "Fresh.Dir", "new");
  umask(saved_mask);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(PermissionBits(folder_ / "Fresh.Dir"), 0640u);
}

// Writes of many sizes, together longer than a stretch of writeback, land in order; a discard
// leaves the earlier file as it was.
TEST_F(PosixFileSystemTest, WritesLandInOrderOrAreDiscarded) {
  PosixFileSystem fs;
  folder_.Write("Master.Dir", "old\r\n");
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "discarded");
    std::unique_ptr<WritableFile> file;
    ASSERT_EQ(fs.CreateReplacing(folder_ / "MASTER.DIR", &file), 0);
    std::string expected;
    std::string block;
    int error = 0;
    for (int round = 0; round < 24; ++round) {
      const std::size_t size = (static_cast<std::size_t>(round) * 104729) % (std::size_t{1} << 19);
      block.assign(size, static_cast<char>('A' + round % 26));
      ASSERT_TRUE(file->Write(block.data(), block.size(), &error)) << error;
      expected += block;
    }
    ASSERT_GT(expected.size(), std::size_t{4} << 20);
    if (commit) {
      ASSERT_TRUE(file->Commit(&error)) << error;
    } else {
      file->Discard();
      expected = "old\r\n";
    }
    file.reset();
    EXPECT_EQ(folder_.Listing(), "Master.Dir Pick Sub \xE9t\xE9.txt");
    EXPECT_TRUE(folder_.Read("Master.Dir") == expected)
        << folder_.Read("Master.Dir").size() << " bytes, expected " << expected.size();
  }
}

// CreateReplacing run by an ordinary user (the superuser may write any file), in a child
// process so that this one keeps its rights. Returns the error number.
int CreateAsOrdinaryUser(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(255);
    int error;
    {
      PosixFileSystem fs;
      std::unique_ptr<WritableFile> file;
      error = fs.CreateReplacing(path, &file);
    }
    _exit(error);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(PosixFileSystemTest, ExistingFileThatMayNotBeWrittenIsRefused) {
  // The folder is writable, so the rename alone would replace the read-only file.
  chmod(folder_.Path().c_str(), 0777);
  folder_.Write("ReadOnly.Dir", "old");
  chmod((folder_ / "ReadOnly.Dir").c_str(), 0444);
  folder_.Write("Writable.Dir", "old");
  chmod((folder_ / "Writable.Dir").c_str(), 0666);
  const std::string before = folder_.Listing();

  EXPECT_EQ(CreateAsOrdinaryUser(folder_ / "READONLY.DIR"), 70);
  EXPECT_EQ(CreateAsOrdinaryUser(folder_ / "WRITABLE.DIR"), 0);
  EXPECT_EQ(folder_.Read("ReadOnly.Dir"), "old");
  EXPECT_EQ(folder_.Listing(), before);
}

}  // namespace
