#pragma once

#include <sys/types.h>

#include <memory>

#include "platform/byte_buffer.h"
#include "platform/io_ring.h"

// Reads a regular file block by block one block ahead of the program: while the program works
// through a block, a worker of the kernel copies the next one into a second buffer, and the
// two buffers change hands at the next read.
class ReadAhead {
 public:
  // Null when the system offers no asynchronous reads; the caller reads itself then.
  static std::unique_ptr<ReadAhead> Create(int fd);
  // Waits for the read in flight: the kernel writes into its buffer.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Gives back in `block` a buffer of the same size holding the next bytes of the file, at
  // most `size`; the buffer handed in is kept to read further ahead into. Returns the count
  // of bytes, 0 at the end of the file, or minus the system's error code.
  long Read(ByteBuffer& block, std::size_t size);

 private:
  ReadAhead(int fd, std::unique_ptr<IoRing> ring) : fd_(fd), ring_(std::move(ring)) {}
  // Starts reading `size` bytes at offset_ into ahead_, a buffer of `buffer_size` bytes.
  void Start(std::size_t buffer_size, std::size_t size);
  // The result of the read in flight: a count, or minus the error code.
  long Await();

  int fd_;
  std::unique_ptr<IoRing> ring_;
  ByteBuffer ahead_;         // the block being read ahead into
  bool in_flight_ = false;   // a read into ahead_ is running
  int start_error_ = 0;      // the ring refused the read ahead: it may still run
  off_t offset_ = 0;         // of the next bytes not yet asked for
  bool ended_ = false;
};
