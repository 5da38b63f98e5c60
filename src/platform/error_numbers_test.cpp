/*
 * Checks that FileErrorNumber turns an errno and the path it came from into the program's
 * file-error number. ENOENT depends on the path: it gives 53 when the folder exists and 76 when a
 * folder along the way is missing or is a file. Each other errno maps to a fixed number whatever
 * the path.
 */
#include "platform/error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/scratch_folder.h"

namespace {

TEST(FileErrorNumberTest, MapsSystemErrors) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // file.txt is a regular file standing where a folder should be, so ENOENT and ENOTDIR below it
  // give 76.
  folder.Write("file.txt", "x");
  struct Case {
    int system_error;
    std::string path;
    int expected;
  };
  const Case cases[] = {
      {ENOENT, folder / "missing.txt", 53},
      {ENOENT, folder / "missing.txt/", 53},
      {ENOENT, "missing-in-the-current-folder.txt", 53},
      {ENOENT, folder / "no-folder/missing.txt", 76},
      {ENOENT, folder / "no-folder/deeper/missing.txt", 76},
      {ENOENT, folder / "file.txt/missing.txt", 76},  // a file where a folder should be
      {ENOTDIR, folder / "file.txt/x", 76},
      {EACCES, "x", 70},
      {EROFS, "x", 70},
      {EPERM, "x", 70},
      {ENOSPC, "x", 61},
      {EFBIG, "x", 61},
      {EDQUOT, "x", 61},
      {EMFILE, "x", 67},
      {ENFILE, "x", 67},
      {EIO, "x", 57},
      {ENAMETOOLONG, "x", 64},
      {EINVAL, "x", 64},
      {EILSEQ, "x", 64},
      {EISDIR, "x", 75},
      {EBUSY, "x", 75},
      {ETXTBSY, "x", 75},
      {ELOOP, "x", 75},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorNumber(c.system_error, c.path), c.expected)
        << "errno " << c.system_error << " for " << c.path;
  }
}

}  // namespace
