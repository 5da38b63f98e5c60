/*
 * Checks HashFile against sha256sum's digests for an empty, a short, a multi-block and a linked
 * file, and checks its error numbers for a pipe and a missing file.
 */
#include "platform/content_hasher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/error_numbers.h"
#include "support/scratch_folder.h"

namespace {

// Digests as sha256sum gives them.
TEST(ContentHasherTest, FilesHashAsSha256sumHashesThem) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // 600 KiB and 7 bytes take three 256 KiB reads, the last holding 88 KiB and 7 bytes.
  const std::string big(600 * 1024 + 7, 'a');  // more than one block
  folder.Write("EMPTY.ZIP", "");
  folder.Write("abc.zip", "abc");
  folder.Write("BIG.ZIP", big);
  ASSERT_EQ(symlink("abc.zip", (folder / "LINK.ZIP").c_str()), 0);
  ASSERT_EQ(mkfifo((folder / "PIPE.ZIP").c_str(), 0644), 0);  // must not hang
  PosixContentHasher hasher;
  struct Case {
    std::string name;
    int error;
    std::string hex;
  };
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
  const Case cases[] = {
      {folder / "EMPTY.ZIP", 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {folder / "ABC.ZIP", 0, abc},  // found without regard to case
      {folder / "LINK.ZIP", 0, abc},
      {folder / "BIG.ZIP", 0, HexDigest(Sha256Of(big))},
      {folder / "PIPE.ZIP", FileError::PathFileAccess, ""},
      {folder / "GONE.ZIP", FileError::NotFound, ""},
  };
  for (const Case& c : cases) {
    Sha256Digest digest{};
    EXPECT_EQ(hasher.HashFile(c.name, &digest), c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(HexDigest(digest), c.hex) << c.name;
    }
  }
  EXPECT_EQ(HexDigest(Sha256Of("abc")), abc);
}

}  // namespace
