#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <memory>

#include "platform/byte_buffer.h"
#include "platform/io_ring.h"

// Writes the blocks of a file while the program goes on: the kernel copies a block handed over
// into the file at its offset, and every few blocks starts writing them to disk, so that the
// flush at the end of the file has little left to wait for. A block's buffer stays with the
// writer until its copy is done: at most kInFlight blocks are held besides the one the caller
// fills. The start of a writeback needs no buffer, and one runs at a time.
class WriteBehind {
 public:
  static constexpr std::size_t kInFlight = 2;
  // The writeback of the file is started for stretches of at least this many bytes.
  static constexpr off_t kWritebackStretch = off_t{4} << 20;

  // Null when the system offers no asynchronous writes; the caller writes itself then.
  static std::unique_ptr<WriteBehind> Create(int fd);
  // Waits for the blocks still being written: the kernel reads them from this memory.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Starts writing the first `size` bytes (below 4 GiB) of `block` at `offset` and gives back
  // in `block` a buffer of the same size to fill next. Returns 0, or the system's error code
  // of a failed write (this one's or an earlier one's). Where the kernel refuses to take the
  // block, `*taken` is false and `block` stays as it was: the caller writes it itself, and
  // every block after it.
  int Write(ByteBuffer& block, std::size_t size, off_t offset, bool* taken);
  // Waits until every block is written. Returns 0 or the error code of the first failure.
  int Finish();

 private:
  struct Block {
    ByteBuffer buffer;
    std::size_t size = 0;  // of the part to write, from the start
    off_t offset = 0;
    bool busy = false;  // its write has no result yet
  };

  WriteBehind(int fd, std::unique_ptr<IoRing> ring) : fd_(fd), ring_(std::move(ring)) {}
  bool AllDone() const;
  Block* FreeBlock();
  // Waits for at least one result and takes every result that is there.
  void AwaitResults();
  void TakeResults();
  // The result of a block's write: a byte count, or minus the error code.
  void Written(Block& block, int result);
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }

  int fd_;
  std::unique_ptr<IoRing> ring_;
  std::array<Block, kInFlight> blocks_;
  std::size_t next_ = 0;  // the block to be handed over next
  int error_ = 0;
  bool refused_ = false;  // the kernel refused a block: no more are handed to it
  off_t writeback_from_ = 0;  // the bytes from here on are not yet on their way to disk
  bool writeback_due_ = false;  // a start of writeback has no result yet
  // A failure while waiting leaves it unknown which blocks the kernel still reads: they are
  // then never freed.
  bool ring_failed_ = false;
};
