#include "platform/write_behind.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/write_all.h"

namespace {

// Room for the two entries (the write, a start of writeback) of every block in flight.
constexpr unsigned kRingEntries = 2 * WriteBehind::kInFlight;
// The results' user_data: a block's index, or this for the start of a writeback.
constexpr std::uint64_t kWritebackResult = WriteBehind::kInFlight;

}  // namespace

std::unique_ptr<WriteBehind> WriteBehind::Create(int fd) {
  std::unique_ptr<IoRing> ring = IoRing::Create(kRingEntries);
  if (ring == nullptr) return nullptr;
  return std::unique_ptr<WriteBehind>(new WriteBehind(fd, std::move(ring)));
}

WriteBehind::~WriteBehind() {
  while (!ring_failed_ && !AllDone()) AwaitResults();
  if (!ring_failed_) return;
  // The kernel may still read these: their memory is given up rather than reused.
  for (Block& block : blocks_) {
    if (block.busy) static_cast<void>(new ByteBuffer(std::move(block.buffer)));
  }
}

int WriteBehind::Write(ByteBuffer& block, std::size_t size, off_t offset, bool* taken) {
  *taken = false;
  TakeResults();
  Block* free = FreeBlock();
  while (free == nullptr && error_ == 0) {
    AwaitResults();
    free = FreeBlock();
  }
  if (error_ != 0 || refused_) return error_;
  // The buffer given back, ready before the ring is touched.
  if (free->buffer.size() != block.size()) free->buffer = ByteBuffer(block.size());

  // Every entry is handed over (or taken back) before Write returns: the ring has room.
  io_uring_sqe* write = ring_->Prepare();
  const auto index = static_cast<std::uint64_t>(free - blocks_.data());
  // The kernel copies the block at once where it can without waiting, and otherwise in a
  // worker while the program goes on (forcing every copy into a worker measured slower).
  write->opcode = IORING_OP_WRITE;
  write->fd = fd_;
  write->addr = reinterpret_cast<std::uint64_t>(block.data());
  write->len = static_cast<std::uint32_t>(size);
  write->off = static_cast<std::uint64_t>(offset);
  write->user_data = index;
  // Once kWritebackStretch bytes are written that are not yet on their way to disk, their
  // writeback starts right after this block's copy (in stretches: starting it for every
  // block measured slower). While one start is still running, the stretch grows.
  const off_t written = offset + static_cast<off_t>(size);
  const bool start_writeback = !writeback_due_ && written - writeback_from_ >= kWritebackStretch;
  if (start_writeback) {
    write->flags = IOSQE_IO_LINK;
    io_uring_sqe* writeback = ring_->Prepare();
    writeback->opcode = IORING_OP_SYNC_FILE_RANGE;
    writeback->fd = fd_;
    writeback->off = static_cast<std::uint64_t>(writeback_from_);
    writeback->len = static_cast<std::uint32_t>(written - writeback_from_);
    writeback->sync_range_flags = SYNC_FILE_RANGE_WRITE;
    writeback->user_data = kWritebackResult;
  }
  const unsigned entries = start_writeback ? 2 : 1;
  int refusal = 0;  // the plain writes report any failure themselves
  const unsigned submitted = ring_->Submit(&refusal);
  // Short of memory, say, the kernel may take no entry or only the write; the blocks from
  // here on are written plainly.
  if (submitted < entries) refused_ = true;
  if (submitted == 0) return 0;
  if (submitted == 2) {
    writeback_from_ = written;
    writeback_due_ = true;
  }
  std::swap(free->buffer, block);
  free->size = size;
  free->offset = offset;
  free->busy = true;
  next_ = (next_ + 1) % kInFlight;
  *taken = true;
  return 0;
}

int WriteBehind::Finish() {
  TakeResults();
  while (error_ == 0 && !AllDone()) AwaitResults();
  return error_;
}

bool WriteBehind::AllDone() const {
  for (const Block& block : blocks_) {
    if (block.busy) return false;
  }
  return !writeback_due_;
}

WriteBehind::Block* WriteBehind::FreeBlock() {
  // The blocks take turns, whatever order their copies end in: every buffer is in use from
  // the first blocks on, so the memory a file takes does not depend on that timing.
  Block& next = blocks_[next_];
  return next.busy ? nullptr : &next;
}

void WriteBehind::AwaitResults() {
  int error;
  do {
    error = ring_->Wait();
  } while (error == EINTR);  // a write takes moments: a signal is seen after it
  if (error != 0) {
    ring_failed_ = true;
    Fail(error);
    return;
  }
  TakeResults();
}

void WriteBehind::TakeResults() {
  io_uring_cqe result;
  while (ring_->Take(&result)) {
    // The start of the writeback is only a hint: its failure shows in the final flush.
    if (result.user_data == kWritebackResult) {
      writeback_due_ = false;
      continue;
    }
    Block& block = blocks_[result.user_data];
    block.busy = false;
    Written(block, result.res);
  }
}

void WriteBehind::Written(Block& block, int result) {
  if (result < 0) return Fail(-result);
  // A short write (a full disk, say) is finished with plain writes, which tell why it stopped.
  const auto done = static_cast<std::size_t>(result);
  if (const int error = WriteAllAt(fd_, block.buffer.data() + done, block.size - done,
                                   block.offset + static_cast<off_t>(done))) {
    Fail(error);
  }
}
