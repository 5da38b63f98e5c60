#include "platform/io_ring.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// The ring indexes are shared with the kernel: the side that publishes an index stores it
// with release order, the side that reads it loads it with acquire order.
unsigned LoadAcquire(unsigned* field) {
  return std::atomic_ref<unsigned>(*field).load(std::memory_order_acquire);
}
void StoreRelease(unsigned* field, unsigned value) {
  std::atomic_ref<unsigned>(*field).store(value, std::memory_order_release);
}

template <typename T>
T* At(void* base, std::uint32_t offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

int Enter(int fd, unsigned to_submit, unsigned min_complete, unsigned flags) {
  return static_cast<int>(
      syscall(__NR_io_uring_enter, fd, to_submit, min_complete, flags, nullptr, 0));
}

}  // namespace

std::unique_ptr<IoRing> IoRing::Create(unsigned entries) {
  io_uring_params params;
  std::memset(&params, 0, sizeof params);
  const int fd = static_cast<int>(syscall(__NR_io_uring_setup, entries, &params));
  if (fd < 0) return nullptr;
  std::unique_ptr<IoRing> ring(new IoRing());
  ring->fd_ = fd;  // closed by the destructor from here on
  // Kernels since 5.12 map both rings at once and run the operations in workers of this
  // process; the program leaves older ones to plain system calls.
#if defined(IORING_FEAT_NATIVE_WORKERS)
  constexpr unsigned kNeeded = IORING_FEAT_SINGLE_MMAP | IORING_FEAT_NATIVE_WORKERS;
  if ((params.features & kNeeded) != kNeeded) return nullptr;
#else
  return nullptr;  // built with the headers of an older kernel
#endif

  const std::size_t sq_size = params.sq_off.array + params.sq_entries * sizeof(unsigned);
  const std::size_t cq_size = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
  ring->rings_size_ = sq_size > cq_size ? sq_size : cq_size;
  void* rings = mmap(nullptr, ring->rings_size_, PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQ_RING);
  if (rings == MAP_FAILED) return nullptr;
  ring->rings_ = rings;
  ring->entries_size_ = params.sq_entries * sizeof(io_uring_sqe);
  void* sqes = mmap(nullptr, ring->entries_size_, PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_POPULATE, fd, IORING_OFF_SQES);
  if (sqes == MAP_FAILED) return nullptr;
  ring->entries_ = static_cast<io_uring_sqe*>(sqes);

  ring->sq_head_ = At<unsigned>(rings, params.sq_off.head);
  ring->sq_tail_ = At<unsigned>(rings, params.sq_off.tail);
  ring->sq_array_ = At<unsigned>(rings, params.sq_off.array);
  ring->sq_mask_ = *At<unsigned>(rings, params.sq_off.ring_mask);
  ring->sq_entries_ = params.sq_entries;
  ring->next_tail_ = *ring->sq_tail_;
  ring->cq_head_ = At<unsigned>(rings, params.cq_off.head);
  ring->cq_tail_ = At<unsigned>(rings, params.cq_off.tail);
  ring->cqes_ = At<io_uring_cqe>(rings, params.cq_off.cqes);
  ring->cq_mask_ = *At<unsigned>(rings, params.cq_off.ring_mask);
  return ring;
}

IoRing::~IoRing() {
  if (entries_ != nullptr) munmap(entries_, entries_size_);
  if (rings_ != nullptr) munmap(rings_, rings_size_);
  if (fd_ >= 0) close(fd_);
}

io_uring_sqe* IoRing::Prepare() {
  if (next_tail_ - LoadAcquire(sq_head_) >= sq_entries_) return nullptr;
  const unsigned index = next_tail_ & sq_mask_;
  io_uring_sqe* entry = &entries_[index];
  std::memset(entry, 0, sizeof *entry);
  sq_array_[index] = index;
  // The kernel sees the entry once Submit publishes the tail.
  ++next_tail_;
  ++prepared_;
  return entry;
}

unsigned IoRing::Submit(int* error) {
  const unsigned prepared = prepared_;
  prepared_ = 0;
  if (prepared == 0) return 0;
  StoreRelease(sq_tail_, next_tail_);
  int taken = Enter(fd_, prepared, 0, 0);
  if (taken < 0) {
    *error = errno;
    taken = 0;
  } else if (static_cast<unsigned>(taken) < prepared) {
    *error = EAGAIN;
  }
  if (static_cast<unsigned>(taken) < prepared) {
    // The kernel reads the entries only inside the call: the rest can be taken back.
    next_tail_ -= prepared - static_cast<unsigned>(taken);
    StoreRelease(sq_tail_, next_tail_);
  }
  return static_cast<unsigned>(taken);
}

int IoRing::Wait() {
  const int result = Enter(fd_, 0, 1, IORING_ENTER_GETEVENTS);
  return result < 0 ? errno : 0;
}

bool IoRing::Take(io_uring_cqe* result) {
  const unsigned head = *cq_head_;  // only this program moves the head
  if (head == LoadAcquire(cq_tail_)) return false;
  *result = cqes_[head & cq_mask_];
  StoreRelease(cq_head_, head + 1);
  return true;
}
