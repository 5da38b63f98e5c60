#include "platform/io_ring.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace {

// Operations that do nothing go in and come back with their marks, as many at a time as the
// ring has room for, and the ring is ready again once they are handed over.
TEST(IoRingTest, HandsOverWhatFitsAndGivesBackEveryResult) {
  std::unique_ptr<IoRing> ring = IoRing::Create(4);
  if (ring == nullptr) GTEST_SKIP() << "no asynchronous I/O on this system";
  int error = 0;
  EXPECT_EQ(ring->Submit(&error), 0u);  // nothing prepared
  for (int round = 0; round < 3; ++round) {
    std::set<std::uint64_t> marks;
    for (std::uint64_t mark = 1;; ++mark) {
      io_uring_sqe* entry = ring->Prepare();
      if (entry == nullptr) break;
      entry->opcode = IORING_OP_NOP;
      entry->user_data = 100 * round + mark;
      marks.insert(entry->user_data);
    }
    ASSERT_EQ(marks.size(), 4u) << "the ring's room";
    ASSERT_EQ(ring->Submit(&error), 4u) << error;
    std::set<std::uint64_t> results;
    io_uring_cqe result;
    while (results.size() < marks.size()) {
      if (!ring->Take(&result)) {
        const int wait_error = ring->Wait();
        ASSERT_TRUE(wait_error == 0 || wait_error == EINTR) << wait_error;
        continue;
      }
      EXPECT_EQ(result.res, 0);
      results.insert(result.user_data);
    }
    EXPECT_EQ(results, marks);
    EXPECT_FALSE(ring->Take(&result));
  }
}

}  // namespace
