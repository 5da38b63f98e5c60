// PosixFileSystem::ListFolder on folders made at test time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/error_numbers.h"
#include "platform/posix_file_system.h"
#include "support/scratch_folder.h"

namespace {

// What the listing reported for one entry, kept by name so that a test can look it up after
// ListFolder returns, since FolderEntry::Name is valid only during the callback.
struct Seen {
  FolderEntry::Kind type;
  std::uint64_t size;
  std::int64_t modified_ns;
};

class FolderListingTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }
  int List(const std::string& name, std::map<std::string, Seen>* seen) {
    return fs_.ListFolder(name, [&](const FolderEntry& entry) {
      // Each name must come only once; a second call for the same name fails here before the map
      // entry is overwritten.
      EXPECT_EQ(seen->count(std::string(entry.Name)), 0u) << entry.Name;
      (*seen)[std::string(entry.Name)] = {entry.Type, entry.Stamp.Size, entry.Stamp.ModifiedNs};
    });
  }

  ScratchFolder folder_;
  PosixFileSystem fs_;
};

TEST_F(FolderListingTest, ListsEveryEntryWithLinksFollowedAndOpensNone) {
  folder_.MakeFolder("Up");
  folder_.MakeFolder("Up/Sub");
  folder_.Write("Up/FOO.ZIP", "12345");
  folder_.Write("Up/Sub/INNER.ZIP", "inner");
  // A name with bytes outside printable text must come back byte for byte, as its use as the map
  // key shows.
  const std::string odd = "a\nb\xff\x01 c.zip";
  folder_.Write("Up/" + odd, "odd");
  folder_.Write("elsewhere.zip", "1234567");
  // The access time is left as it is and the modification time set to one billion seconds plus 5
  // ns, so the listed stamp must read 1,000,000,000,000,000,005 ns.
  const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder_ / "Up/FOO.ZIP").c_str(), times, 0), 0);
  ASSERT_EQ(mkfifo((folder_ / "Up/PIPE.ZIP").c_str(), 0644), 0);  // must not hang
  ASSERT_EQ(symlink("../elsewhere.zip", (folder_ / "Up/LINK.ZIP").c_str()), 0);
  ASSERT_EQ(symlink("nothing.zip", (folder_ / "Up/DANGLING.ZIP").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (folder_ / "Up/DEVICE.ZIP").c_str()), 0);
  ASSERT_EQ(symlink("Sub", (folder_ / "Up/SUBLINK").c_str()), 0);

  std::map<std::string, Seen> seen;
  ASSERT_EQ(List(folder_ / "Up", &seen), 0);
  using Kind = FolderEntry::Kind;
  // Eight entries: FOO.ZIP, the odd name, PIPE.ZIP, LINK.ZIP, DANGLING.ZIP, DEVICE.ZIP, Sub and
  // SUBLINK. elsewhere.zip and INNER.ZIP lie outside Up and must not appear.
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen["FOO.ZIP"].type, Kind::Regular);
  EXPECT_EQ(seen["FOO.ZIP"].size, 5u);
  EXPECT_EQ(seen["FOO.ZIP"].modified_ns, 1'000'000'000'000'000'005);
  EXPECT_EQ(seen[odd].type, Kind::Regular);
  EXPECT_EQ(seen["LINK.ZIP"].type, Kind::Regular);
  EXPECT_EQ(seen["LINK.ZIP"].size, 7u);  // the file the link leads to
  EXPECT_EQ(seen["Sub"].type, Kind::Folder);
  EXPECT_EQ(seen["SUBLINK"].type, Kind::Folder);
  for (const char* other : {"PIPE.ZIP", "DANGLING.ZIP", "DEVICE.ZIP"}) {
    EXPECT_EQ(seen[other].type, Kind::Other) << other;
  }
}

TEST_F(FolderListingTest, AFolderThatIsALinkIsFollowedAndNamesMatchWithoutCase) {
  folder_.MakeFolder("Real");
  folder_.Write("Real/A.ZIP", "a");
  ASSERT_EQ(symlink("Real", (folder_ / "Uploads").c_str()), 0);
  // These names differ from the folder on disk in case or end in a slash or backslash, yet each
  // one lists Real through the link.
  for (const std::string& name : {folder_ / "Uploads", folder_ / "UPLOADS\\", folder_ / "real/"}) {
    std::map<std::string, Seen> seen;
    ASSERT_EQ(List(name, &seen), 0) << name;
    EXPECT_EQ(seen.size(), 1u) << name;
    EXPECT_EQ(seen.count("A.ZIP"), 1u) << name;
  }
}

TEST_F(FolderListingTest, AFolderThatCannotBeListedGivesTheUsualErrorNumber) {
  folder_.Write("file.txt", "not a folder");
  folder_.MakeFolder("Closed");
  struct Case {
    std::string name;
    int expected;
  };
  // A missing last name gives NotFound, while a missing folder on the way or a file used as a
  // folder gives PathNotFound.
  const Case cases[] = {
      {folder_ / "Missing", FileError::NotFound},
      {folder_ / "Missing/Deeper", FileError::PathNotFound},
      {folder_ / "file.txt", FileError::PathNotFound},
  };
  for (const Case& c : cases) {
    std::map<std::string, Seen> seen;
    EXPECT_EQ(List(c.name, &seen), c.expected) << c.name;
    EXPECT_TRUE(seen.empty());
  }
  // The superuser reads a folder whatever its permission bits say.
  if (geteuid() == 0) return;
  // Permission bits of 0 make the folder unreadable, and the bits are set back once this is
  // checked.
  ASSERT_EQ(chmod((folder_ / "Closed").c_str(), 0), 0);
  std::map<std::string, Seen> seen;
  EXPECT_EQ(List(folder_ / "Closed", &seen), FileError::PermissionDenied);
  chmod((folder_ / "Closed").c_str(), 0755);
}

}  // namespace
