#include "platform/write_behind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "support/scratch_folder.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// Skips the test where the system offers no asynchronous writes: the file then writes plainly,
// which the file system's own tests cover.
#define CREATE_OR_SKIP(behind, fd)                                                \
  std::unique_ptr<WriteBehind> behind = WriteBehind::Create(fd);                 \
  if (behind == nullptr) GTEST_SKIP() << "no asynchronous writes on this system"

TEST(WriteBehindTest, WritesEveryBlockAtItsOffset) {
  ScratchFolder folder;
  const int fd = open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    CREATE_OR_SKIP(behind, fd);
    // Full blocks, tiny ones, an empty one and sizes that are no multiple of a page; more
    // than one stretch of writeback in all.
    const std::size_t sizes[] = {kBlockSize, 1, 4095, 0, 333333, kBlockSize, 7,
                                 kBlockSize, kBlockSize, kBlockSize, 12345, kBlockSize,
                                 kBlockSize, kBlockSize, kBlockSize, 5};
    ByteBuffer block(kBlockSize);
    char fill = 'a';
    for (const std::size_t size : sizes) {
      std::memset(block.data(), fill, size);
      expected.append(size, fill);
      const char* handed_over = block.data();
      bool taken = false;
      ASSERT_EQ(behind->Write(block, size, static_cast<off_t>(expected.size() - size), &taken), 0);
      ASSERT_TRUE(taken);
      // The block handed over is the writer's until written: the caller fills another one.
      ASSERT_EQ(block.size(), kBlockSize);
      EXPECT_NE(block.data(), handed_over);
      ++fill;
    }
    EXPECT_EQ(behind->Finish(), 0);
    EXPECT_GT(expected.size(), 2 * static_cast<std::size_t>(WriteBehind::kWritebackStretch));
  }
  close(fd);
  EXPECT_TRUE(folder.Read("out") == expected) << folder.Read("out").size() << " bytes";
}

TEST(WriteBehindTest, ReportsAFailedWriteAndTakesNoMoreBlocks) {
  ScratchFolder folder;
  folder.Write("read-only", "");
  struct Case {
    const char* title;
    std::string path;
    int flags;
    int error;
  };
  const Case cases[] = {
      {"a full device", "/dev/full", O_WRONLY, ENOSPC},
      {"a file opened for reading", folder / "read-only", O_RDONLY, EBADF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const int fd = open(c.path.c_str(), c.flags | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      CREATE_OR_SKIP(behind, fd);
      ByteBuffer block(kBlockSize);
      std::memset(block.data(), 'x', kBlockSize);
      // The failure shows at the latest when the writer is told to finish.
      bool taken = false;
      const int first = behind->Write(block, kBlockSize, 0, &taken);
      EXPECT_TRUE(first == 0 || first == c.error) << first;
      EXPECT_EQ(behind->Finish(), c.error);
      // Once failed, it writes nothing more and keeps the caller's block as it is.
      const char* kept = block.data();
      EXPECT_EQ(behind->Write(block, 10, static_cast<off_t>(kBlockSize), &taken), c.error);
      EXPECT_FALSE(taken);
      EXPECT_EQ(block.data(), kept);
    }
    close(fd);
  }
}

// A write the kernel stops short (here at the file size limit) is finished with plain writes,
// which report why it stopped. Run in a child process, which alone gets the limit.
TEST(WriteBehindTest, ShortWriteIsContinuedAndItsFailureReported) {
  ScratchFolder folder;
  const std::string path = folder / "limited";
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {1000, 1000};
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    std::unique_ptr<WriteBehind> behind = WriteBehind::Create(fd);
    if (behind == nullptr) _exit(2);
    ByteBuffer block(4096);
    std::memset(block.data(), 'y', block.size());
    bool taken = false;
    const int first = behind->Write(block, 4096, 0, &taken);
    const int finished = behind->Finish();
    _exit((first == 0 || first == EFBIG) && finished == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no asynchronous writes on this system";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("limited"), std::string(1000, 'y'));
}

}  // namespace
