#include "start/listed_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/posix_file_system.h"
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

TEST(ListedFileTest, TakesTheFolderOfTheListing) {
  EXPECT_EQ(ListingFolder("FILES.BBS"), "");
  EXPECT_EQ(ListingFolder("/srv/bbs/area1/FILES.BBS"), "/srv/bbs/area1/");
  EXPECT_EQ(ListingFolder("AREA1\\FILES.BBS"), "AREA1\\");
  EXPECT_EQ(ListingFolder("/FILES.BBS"), "/");
}

}  // namespace
