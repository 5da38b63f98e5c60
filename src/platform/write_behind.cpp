/*
 * Hands buffers to a worker thread through one slot, data_ and size_, guarded by mutex_ and
 * signalled on changed_. Start waits for the slot to empty, fills it, and then starts or wakes the
 * thread. Loop writes with the lock released, keeps the first error and exception, empties the
 * slot and wakes waiters. The destructor sets stopping_.
 */
#include "platform/write_behind.h"

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

int WriteBehind::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return data_ == nullptr; });
  if (thrown_) {
    std::exception_ptr thrown = thrown_;
    thrown_ = nullptr;
    std::rethrow_exception(thrown);
  }
  // error_ is never reset, so once a write fails every later Start and Wait returns it.
  return error_;
}

int WriteBehind::Start(const char* data, std::size_t size) {
  if (const int error = Wait()) return error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    data_ = data;
    size_ = size;
  }
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Loop(); });
  } else {
    changed_.notify_all();
  }
  return 0;
}

void WriteBehind::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return data_ != nullptr || stopping_; });
    // A buffer still in flight when stopping is set is written first, since a non-null data_ also
    // ends the wait.
    if (data_ == nullptr) return;
    const char* data = data_;
    const std::size_t size = size_;
    lock.unlock();
    int error = 0;
    std::exception_ptr thrown;
    try {
      error = file_.Write(data, size);
    } catch (...) {
      // An interrupt ends a blocked write; the run learns of it at its next buffer.
      thrown = std::current_exception();
    }
    lock.lock();
    if (error_ == 0) error_ = error;
    if (!thrown_) thrown_ = thrown;
    data_ = nullptr;
    changed_.notify_all();
  }
}
