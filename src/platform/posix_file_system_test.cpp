#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_numbers.h"
#include "support/scratch_folder.h"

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
    EXPECT_EQ(file->Write(contents.data(), contents.size()), 0);
    return file->Commit();
  }

  ScratchFolder folder_;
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
    EXPECT_EQ(fs_.Locate(folder_.Path() + "\\" + c.name), folder_ / c.expected) << c.name;
  }
  const CurrentFolder inside(folder_.Path());
  ASSERT_TRUE(inside.Entered());
  EXPECT_EQ(fs_.Locate("SUB\\DIR\\FILE.TXT"), "Sub/Dir/File.Txt");
  EXPECT_EQ(fs_.Locate("NEW.DIR"), "NEW.DIR");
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
  std::size_t count = 0;
  while (file->Read(block, sizeof block, &count) == 0 && count > 0) read.append(block, count);
  EXPECT_TRUE(read == contents) << read.size() << " bytes read of " << contents.size();
}

TEST_F(PosixFileSystemTest, ExistsOnlyForReadableFiles) {
  EXPECT_TRUE(fs_.Exists(folder_ / "SUB\\DIR\\FILE.TXT"));
  EXPECT_FALSE(fs_.Exists(folder_ / "SUB\\DIR"));
  EXPECT_FALSE(fs_.Exists(folder_ / "SUB\\OTHER.TXT"));
  EXPECT_FALSE(fs_.Exists(folder_ / "no-folder\\FILE.TXT"));
}

// Archives and FILE_ID.DIZ come from uploads and from the user's command: a named pipe must
// not hold the run, and a link planted by an archive must not lead the program to read
// another file.
TEST_F(PosixFileSystemTest, OnlyRegularFilesCountForArchivesAndDescriptions) {
  folder_.Write("secret", "not for the directory");
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink((folder_ / "secret").c_str(), (folder_ / "link").c_str()), 0);
  ASSERT_EQ(symlink((folder_ / "gone").c_str(), (folder_ / "dangling").c_str()), 0);
  struct Case {
    const char* name;
    bool exists;
    bool opens_as_regular;
  };
  const Case cases[] = {
      {"secret", true, true},      {"SECRET", true, true},     {"pipe", false, false},
      {"link", true, false},       {"dangling", false, false}, {"Sub", false, false},
      {"/dev/null", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name[0] == '/' ? c.name : folder_ / c.name;
    EXPECT_EQ(fs_.Exists(name), c.exists);
    std::unique_ptr<ReadableFile> file;
    const int error = fs_.OpenRegularForReading(name, &file);
    EXPECT_EQ(error == 0, c.opens_as_regular) << error;
    if (c.opens_as_regular && file) {
      char block[64];
      std::size_t count = 0;
      EXPECT_EQ(file->Read(block, sizeof block, &count), 0);
      EXPECT_EQ(count, 21u);
    }
  }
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

TEST_F(PosixFileSystemTest, CheckWritableTellsTheCreatesErrorAndCreatesNothing) {
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"SUB", 75},
      {"Sub/", 75},
      {"no-folder\\NEW.DIR", 76},
      {"SUB\\NEW.DIR", 0},
      {"sub/dir/file.txt", 0},
  };
  const std::string before = folder_.Listing();
  for (const Case& c : cases) EXPECT_EQ(fs_.CheckWritable(folder_ / c.name), c.expected) << c.name;
  EXPECT_EQ(folder_.Listing(), before);
}

TEST_F(PosixFileSystemTest, AppendAddsBehindWhatIsThereAndCreatesMissingFiles) {
  for (const char* name : {"SUB\\DIR\\FILE.TXT", "Sub/Log.Txt"}) {
    std::unique_ptr<WritableFile> file;
    ASSERT_EQ(fs_.OpenForAppend(folder_ / name, &file), 0) << name;
    EXPECT_EQ(file->Write("added\r\n", 7), 0);
    file->Discard();  // what was written stays
  }
  EXPECT_EQ(folder_.Read("Sub/Dir/File.Txt"), "contents\r\nadded\r\n");
  EXPECT_EQ(folder_.Read("Sub/Log.Txt"), "added\r\n");
  std::unique_ptr<WritableFile> file;
  EXPECT_EQ(fs_.OpenForAppend(folder_ / "SUB", &file), 75);
  EXPECT_EQ(fs_.OpenForAppend(folder_ / "no-folder/LOG.TXT", &file), 76);
}

// Whether the file system of `folder` offers unnamed files.
bool OffersUnnamedFiles(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

TEST_F(PosixFileSystemTest, CreateWritesATemporaryFileAndRenamesIt) {
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(fs_.CreateReplacing(folder_ / "sub\\dir\\NEW.DIR", &file), 0);
  ASSERT_EQ(file->Write("abc\r\n", 5), 0);
  // Until the commit the bytes are in an unnamed file, or where the file system offers none,
  // in a hidden temporary file beside the new one.
  const std::string listing = folder_.Listing("Sub/Dir");
  if (OffersUnnamedFiles(folder_ / "Sub/Dir")) {
    EXPECT_EQ(listing, "File.Txt");
  } else {
    EXPECT_EQ(listing.rfind(".NEW.DIR.", 0), 0u) << listing;
    EXPECT_NE(listing.find(".tmp File.Txt"), std::string::npos) << listing;
  }

  ASSERT_EQ(file->Commit(), 0);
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
    ASSERT_EQ(file->Write("new\r\n", 5), 0);
    if (discard) file->Discard();
    file.reset();
    EXPECT_EQ(folder_.Read("Master.Dir"), "old\r\n");
    EXPECT_EQ(folder_.Listing(), before);
  }
}

// The pages of `fd`'s file in the system's cache, among its first `size` bytes.
std::size_t CachedPages(int fd, std::size_t size) {
  void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return size;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((size + page - 1) / page);
  std::size_t cached = resident.size();
  if (mincore(map, size, resident.data()) == 0) {
    cached = 0;
    for (const unsigned char flags : resident) cached += flags & 1;
  }
  munmap(map, size);
  return cached;
}

// A new file that may let the file it replaces go drops that file's cached pages as it is
// written (two bytes for each byte written), and leaves its bytes as they were: discarded, the
// earlier file is still whole.
TEST_F(PosixFileSystemTest, LettingTheReplacedFileGoDropsItsCachedPagesOnly) {
  const std::size_t old_size = std::size_t{4} << 20;
  std::string old_contents(old_size, 'o');
  for (std::size_t i = 0; i < old_size; i += 4096) old_contents[i] = static_cast<char>(i >> 12);
  folder_.Write("Master.Dir", old_contents);
  const int old_fd = open((folder_ / "Master.Dir").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old_fd, 0);
  ASSERT_EQ(fsync(old_fd), 0);  // clean pages: the only ones the system drops
  // A file system that keeps its files in memory (tmpfs) drops nothing.
  const std::string probe_path = folder_ / "probe";
  folder_.Write("probe", std::string(1 << 16, 'p'));
  const int probe = open(probe_path.c_str(), O_RDONLY | O_CLOEXEC);
  fsync(probe);
  posix_fadvise(probe, 0, 0, POSIX_FADV_DONTNEED);
  const bool drops = CachedPages(probe, 1 << 16) == 0;
  close(probe);
  unlink(probe_path.c_str());

  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(fs_.CreateReplacing(folder_ / "MASTER.DIR", &file), 0);
  if (drops) {
    ASSERT_GT(CachedPages(old_fd, old_size), 0u);  // the test would show nothing
  }
  file->LetReplacedGo();
  const std::string block(std::size_t{1} << 20, 'n');
  ASSERT_EQ(file->Write(block.data(), block.size()), 0);
  if (drops) {
    EXPECT_EQ(CachedPages(old_fd, 2 * block.size()), 0u);
  }
  file->Discard();
  file.reset();
  EXPECT_EQ(folder_.Read("Master.Dir"), old_contents);
  close(old_fd);
  if (!drops) GTEST_SKIP() << "this file system keeps no droppable cache";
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
    for (int round = 0; round < 24; ++round) {
      const std::size_t size = (static_cast<std::size_t>(round) * 104729) % (std::size_t{1} << 19);
      block.assign(size, static_cast<char>('A' + round % 26));
      ASSERT_EQ(file->Write(block.data(), block.size()), 0);
      expected += block;
    }
    ASSERT_GT(expected.size(), std::size_t{4} << 20);
    if (commit) {
      ASSERT_EQ(file->Commit(), 0);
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

// What a new directory replaces in a real file area: a link is followed and stays, a pipe or a
// device is written straight into, a hard-linked file is refused rather than split.
TEST_F(PosixFileSystemTest, CreateReplacesWhatANameStandsFor) {
  folder_.MakeFolder("Real");
  folder_.Write("Real/Master.Dir", "old\r\n");
  ASSERT_EQ(symlink("Real/Master.Dir", (folder_ / "Link.Dir").c_str()), 0);
  EXPECT_EQ(CreateAndCommit(folder_ / "LINK.DIR", "new\r\n"), 0);
  struct stat status;
  ASSERT_EQ(lstat((folder_ / "Link.Dir").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(folder_.Read("Real/Master.Dir"), "new\r\n");
  EXPECT_EQ(folder_.Listing("Real"), "Master.Dir");

  EXPECT_EQ(CreateAndCommit("/dev/null", "nothing\r\n"), 0);
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  ASSERT_EQ(mkfifo((folder_ / "Pipe.Dir").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = folder_.Read("Pipe.Dir"); });
  EXPECT_EQ(CreateAndCommit(folder_ / "PIPE.DIR", "through the pipe\r\n"), 0);
  reader.join();
  EXPECT_EQ(piped, "through the pipe\r\n");

  folder_.Write("Linked.Dir", "old\r\n");
  ASSERT_EQ(link((folder_ / "Linked.Dir").c_str(), (folder_ / "Other.Dir").c_str()), 0);
  std::unique_ptr<WritableFile> file;
  EXPECT_EQ(fs_.CreateReplacing(folder_ / "LINKED.DIR", &file), FileError::HardLinked);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(folder_.Read("Other.Dir"), "old\r\n");
}

// The replaced file keeps its owner and group (the superuser may give them; an ordinary user
// cannot replace another's file at all).
TEST_F(PosixFileSystemTest, CommitKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file of another owner";
  folder_.Write("Owned.Dir", "old");
  ASSERT_EQ(chown((folder_ / "Owned.Dir").c_str(), 4321, 8765), 0);
  chmod((folder_ / "Owned.Dir").c_str(), 0640);
  EXPECT_EQ(CreateAndCommit(folder_ / "OWNED.DIR", "new"), 0);
  struct stat status;
  ASSERT_EQ(stat((folder_ / "Owned.Dir").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 8765u);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(folder_.Read("Owned.Dir"), "new");
}

TEST_F(PosixFileSystemTest, StampShowsAChangedFile) {
  folder_.Write("Master.Dir", "old\r\n");
  std::unique_ptr<ReadableFile> file;
  ASSERT_EQ(fs_.OpenForReading(folder_ / "MASTER.DIR", &file), 0);
  FileStamp now = fs_.Stamp(folder_ / "MASTER.DIR");
  ASSERT_TRUE(now.Known());
  EXPECT_EQ(now, file->Stamp());
  folder_.Write("Master.Dir", "old\r\nappended\r\n");
  now = fs_.Stamp(folder_ / "MASTER.DIR");
  EXPECT_TRUE(now.SameFile(file->Stamp()));
  EXPECT_FALSE(now == file->Stamp());
  EXPECT_FALSE(fs_.Stamp(folder_ / "MISSING.DIR").Known());
}

// A second taker of a folder's lock is told once and waits until the first lets go; here the
// first lets go when told.
TEST_F(PosixFileSystemTest, FolderLockWaitsForTheHolder) {
  std::unique_ptr<FolderLock> first;
  ASSERT_EQ(fs_.LockFolderOf(
                folder_ / "MASTER.DIR", [] {}, &first),
            0);
  ASSERT_NE(first, nullptr);
  PosixFileSystem other;
  int told = 0;
  std::unique_ptr<FolderLock> second;
  const auto let_go = [&] {
    ++told;
    first.reset();
  };
  EXPECT_EQ(other.LockFolderOf(folder_ / "master.dir", let_go, &second), 0);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(told, 1);
  std::unique_ptr<FolderLock> none;
  EXPECT_EQ(fs_.LockFolderOf(
                folder_ / "no-folder/MASTER.DIR", [] {}, &none),
            FileError::PathNotFound);
  EXPECT_EQ(none, nullptr);
}

// A folder's names are read once, and again when the folder changes.
TEST_F(PosixFileSystemTest, LocateSeesNamesAddedToAFolder) {
  EXPECT_EQ(fs_.Locate(folder_ / "PICK\\LATER"), folder_ / "Pick/LATER");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  folder_.Write("Pick/later", "x");
  EXPECT_EQ(fs_.Locate(folder_ / "PICK\\LATER"), folder_ / "Pick/later");
  folder_.Write("Pick/Later", "x");
  EXPECT_EQ(fs_.Locate(folder_ / "PICK\\LATER"), folder_ / "Pick/Later");
  std::remove((folder_ / "Pick/Later").c_str());
  EXPECT_EQ(fs_.Locate(folder_ / "PICK\\LATER"), folder_ / "Pick/later");
}

}  // namespace
