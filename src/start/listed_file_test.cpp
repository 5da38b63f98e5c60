#include "start/listed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

#include "platform/error_numbers.h"
#include "platform/posix_file_system.h"
#include "support/memory_file_system.h"
#include "support/scratch_folder.h"

namespace {

// Sets the modification time of `path` to noon of the given local day.
void SetDay(const std::string& path, int year, int month, int day) {
  std::tm local = {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ListedFileTest, FindsTheFileInTheListingsFolder) {
  ScratchFolder scratch;
  scratch.MakeFolder("area");
  scratch.Write("area/upload.zip", "12345");
  SetDay(scratch / "area/upload.zip", 1999, 12, 31);
  scratch.MakeFolder("area/SUB.ZIP");  // a folder is no listed file
  PosixFileSystem files;
  const ListedFileLookup lookup = FolderLookup(files, ListingFolder(scratch / "area/FILES.BBS"));

  ListedFile file;
  // The listing writes the name in upper case; the name rules find it.
  ASSERT_TRUE(lookup("UPLOAD.ZIP", file));
  EXPECT_EQ(file.Size, 5u);
  EXPECT_EQ(file.Modified.Year, 1999);
  EXPECT_EQ(file.Modified.Month, 12);
  EXPECT_EQ(file.Modified.Day, 31);
  EXPECT_FALSE(lookup("MISSING.ZIP", file));
  EXPECT_FALSE(lookup("SUB.ZIP", file));
}

// The folder is listed once; each name must find exactly the file the name rules find for it.
TEST(ListedFileTest, FindsNamesAsTheNameRulesDo) {
  ScratchFolder scratch;
  scratch.Write("both.zip", "1");  // both.zip and BOTH.ZIP: each finds itself
  scratch.Write("BOTH.ZIP", "22");
  scratch.Write("Mixed.zip", "333");  // of two other-case names the first in byte order wins
  scratch.Write("MIXED.zip", "4444");
  scratch.Write("gone.zip", "55555");  // a dangling link under the exact name hides it
  ASSERT_EQ(symlink("nowhere.zip", (scratch / "GONE.ZIP").c_str()), 0);
  scratch.Write("target.bin", "666666");
  ASSERT_EQ(symlink("target.bin", (scratch / "LINK.ZIP").c_str()), 0);
  ASSERT_EQ(mkfifo((scratch / "PIPE.ZIP").c_str(), 0600), 0);  // only looked at, never waited on
  PosixFileSystem files;
  const ListedFileLookup lookup = FolderLookup(files, scratch.Path() + "/");

  const struct {
    std::string_view name;
    long long size;  // -1: not found
  } cases[] = {
      {"both.zip", 1},
      {"BOTH.ZIP", 2},
      {"Both.Zip", 2},
      {"mixed.ZIP", 4},
      {"Mixed.zip", 3},
      {"GONE.ZIP", -1},
      {"gone.zip", 5},
      {"Gone.zip", -1},
      {"link.zip", 6},
      {"PIPE.ZIP", -1},
      {"MISSING.ZIP", -1},
      {"BOTH.ZI", -1},
      // A byte 0 ends no name: this one is not both.zip.
      {std::string_view("both.zip\0.x", 11), -1},
  };
  for (const auto& c : cases) {
    ListedFile file;
    const bool found = lookup(c.name, file);
    EXPECT_EQ(found, c.size >= 0) << c.name;
    if (found) {
      EXPECT_EQ(static_cast<long long>(file.Size), c.size) << c.name;
    }
  }
}

// A folder that cannot be listed (searchable only) still finds each name on its own.
TEST(ListedFileTest, FindsNamesInAFolderThatCannotBeListed) {
  MemoryFileSystem files;
  files.Files["area/A.ZIP"] = "123";
  files.OpenErrors["area/"] = FileError::PermissionDenied;
  const ListedFileLookup lookup = FolderLookup(files, "area/");
  ListedFile file;
  ASSERT_TRUE(lookup("A.ZIP", file));
  EXPECT_EQ(file.Size, 3u);
  EXPECT_FALSE(lookup("B.ZIP", file));
}

TEST(ListedFileTest, TakesTheFolderOfTheListing) {
  EXPECT_EQ(ListingFolder("FILES.BBS"), "");
  EXPECT_EQ(ListingFolder("/srv/bbs/area1/FILES.BBS"), "/srv/bbs/area1/");
  EXPECT_EQ(ListingFolder("AREA1\\FILES.BBS"), "AREA1\\");
  EXPECT_EQ(ListingFolder("/FILES.BBS"), "/");
}

}  // namespace
