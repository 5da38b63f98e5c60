#include "platform/read_ahead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/test_folder.h"

namespace {

constexpr std::size_t kBlockSize = 65536;
constexpr std::size_t kSlack = 64;  // a caller's room behind the bytes, which must come back

std::string Contents(std::size_t size) {
  std::string contents(size, '\0');
  for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>(i * 7 + i / 977);
  return contents;
}

// Skips the test where the system offers no asynchronous reads: the file then reads plainly,
// which the file system's own tests cover.
#define CREATE_OR_SKIP(ahead, fd)                                        \
  std::unique_ptr<ReadAhead> ahead = ReadAhead::Create(fd);             \
  if (ahead == nullptr) GTEST_SKIP() << "no asynchronous reads on this system"

TEST(ReadAheadTest, GivesEveryBlockInTurnInBuffersOfTheSameSize) {
  TestFolder folder;
  // Whole blocks only, and a part block at the end; and an empty file.
  for (const std::size_t size : {3 * kBlockSize, 3 * kBlockSize + 12345, std::size_t{0}}) {
    SCOPED_TRACE(size);
    const std::string contents = Contents(size);
    folder.Write("in", contents);
    const int fd = open((folder / "in").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      CREATE_OR_SKIP(ahead, fd);
      ByteBuffer block(kBlockSize + kSlack);
      std::string read;
      const char* previous = nullptr;
      for (long count; (count = ahead->Read(block, kBlockSize)) > 0;) {
        ASSERT_EQ(block.size(), kBlockSize + kSlack);
        // After the first block, each comes in the other buffer: the one given was read into
        // meanwhile.
        if (previous != nullptr) {
          EXPECT_NE(block.data(), previous);
        }
        previous = block.data();
        read.append(block.data(), static_cast<std::size_t>(count));
      }
      EXPECT_EQ(ahead->Read(block, kBlockSize), 0);  // and stays at the end
      EXPECT_TRUE(read == contents) << read.size() << " bytes read of " << contents.size();
    }
    close(fd);
  }
}

TEST(ReadAheadTest, ReportsAFailedRead) {
  TestFolder folder;
  folder.Write("in", Contents(3 * kBlockSize));
  folder.Write("other", "");
  {
    // The first block is read at once.
    const int fd = open((folder / "other").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      CREATE_OR_SKIP(ahead, fd);
      ByteBuffer block(kBlockSize);
      EXPECT_EQ(ahead->Read(block, kBlockSize), -EBADF);
    }
    close(fd);
  }
  {
    // A read ahead fails: the descriptor now names a file that may not be read.
    const int fd = open((folder / "in").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      CREATE_OR_SKIP(ahead, fd);
      ByteBuffer block(kBlockSize);
      EXPECT_EQ(ahead->Read(block, kBlockSize), static_cast<long>(kBlockSize));
      const int write_only = open((folder / "other").c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(write_only, 0);
      ASSERT_EQ(dup2(write_only, fd), fd);
      close(write_only);
      // The read already on its way may have taken the first file still; the next fails.
      long count = ahead->Read(block, kBlockSize);
      if (count == static_cast<long>(kBlockSize)) count = ahead->Read(block, kBlockSize);
      EXPECT_EQ(count, -EBADF);
    }
    close(fd);
  }
}

}  // namespace
