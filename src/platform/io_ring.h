#pragma once

#include <cstdint>
#include <memory>

#include <linux/io_uring.h>

// The kernel's submission and completion rings for asynchronous I/O (io_uring): the program
// fills entries describing operations, hands them over with one system call, and later takes
// their results. The operations run in the kernel while the program goes on; the program
// itself stays one thread.
class IoRing {
 public:
  // A ring with room for `entries` operations at a time; null when the kernel offers none
  // (older than 5.12, or refused by the system's policy).
  static std::unique_ptr<IoRing> Create(unsigned entries);
  ~IoRing();
  IoRing(const IoRing&) = delete;
  IoRing& operator=(const IoRing&) = delete;

  // A cleared entry to describe the next operation in, or null when every entry waits to be
  // handed over. The entry goes to the kernel at the next Submit.
  io_uring_sqe* Prepare();
  // Hands the prepared entries to the kernel and returns how many it took, in order; those
  // it did not take are withdrawn, and `*error` tells why.
  unsigned Submit(int* error);
  // Waits until at least one result is there (every prepared entry must have been submitted).
  // Returns 0 or the system's error code (EINTR when a signal came).
  int Wait();
  // Takes the oldest result into `*result`; false when there is none yet.
  bool Take(io_uring_cqe* result);

 private:
  IoRing() = default;

  int fd_ = -1;
  void* rings_ = nullptr;  // the submission and completion rings, one mapping
  std::size_t rings_size_ = 0;
  io_uring_sqe* entries_ = nullptr;
  std::size_t entries_size_ = 0;
  // Fields inside the mapped rings.
  unsigned* sq_head_ = nullptr;
  unsigned* sq_tail_ = nullptr;
  unsigned* sq_array_ = nullptr;
  unsigned sq_mask_ = 0;
  unsigned sq_entries_ = 0;
  unsigned* cq_head_ = nullptr;
  unsigned* cq_tail_ = nullptr;
  io_uring_cqe* cqes_ = nullptr;
  unsigned cq_mask_ = 0;
  unsigned next_tail_ = 0;  // the submission tail the next Submit publishes
  unsigned prepared_ = 0;   // entries filled in but not yet taken by the kernel
};
