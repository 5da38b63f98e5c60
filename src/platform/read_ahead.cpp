#include "platform/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

std::unique_ptr<ReadAhead> ReadAhead::Create(int fd) {
  std::unique_ptr<IoRing> ring = IoRing::Create(1);
  if (ring == nullptr) return nullptr;
  return std::unique_ptr<ReadAhead>(new ReadAhead(fd, std::move(ring)));
}

ReadAhead::~ReadAhead() {
  if (in_flight_ && start_error_ == 0) Await();
  // A read the ring may still run writes into this buffer: its memory is given up.
  if (in_flight_) static_cast<void>(new ByteBuffer(std::move(ahead_)));
}

long ReadAhead::Read(ByteBuffer& block, std::size_t size) {
  if (ended_) return 0;
  long count;
  if (in_flight_) {
    if (start_error_ != 0) return -start_error_;
    count = Await();
    if (count < 0) return count;
    std::swap(block, ahead_);
  } else {
    // The first block: nothing was read ahead yet.
    do {
      count = pread(fd_, block.data(), size, offset_);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return -errno;
  }
  if (count == 0) {
    ended_ = true;
    return 0;
  }
  offset_ += count;
  Start(block.size(), size);
  return count;
}

void ReadAhead::Start(std::size_t buffer_size, std::size_t size) {
  if (ahead_.size() != buffer_size) ahead_ = ByteBuffer(buffer_size);
  io_uring_sqe* read = ring_->Prepare();
  // A fresh ring with room for one entry, which every Start hands over at once.
  if (read == nullptr) {
    start_error_ = EAGAIN;
    in_flight_ = true;
    return;
  }
  read->opcode = IORING_OP_READ;
  // The bytes are mostly in memory already: without this flag the kernel would copy them at
  // once, in the program's own time.
  read->flags = IOSQE_ASYNC;
  read->fd = fd_;
  read->addr = reinterpret_cast<std::uint64_t>(ahead_.data());
  read->len = static_cast<std::uint32_t>(size);
  read->off = static_cast<std::uint64_t>(offset_);
  in_flight_ = true;
  start_error_ = ring_->Submit();
}

long ReadAhead::Await() {
  io_uring_cqe result;
  while (!ring_->Take(&result)) {
    const int error = ring_->Wait();
    if (error != 0 && error != EINTR) {
      start_error_ = error;  // the read may still run: its buffer is given up
      return -error;
    }
  }
  in_flight_ = false;
  return result.res;
}
