#include "platform/background_job.h"

#include <chrono>
#include <utility>

namespace {

// A thread that waits for the other (the program for the job in flight, the writing thread for
// the next job) first looks again and again for this long before it sleeps: on the machines
// measured, waking a sleeping thread on the other core took as long as writing a block.
constexpr auto PollFor = std::chrono::microseconds(200);

template <typename Ready>
void PollUntil(const Ready& ready) {
#ifndef TALVEX_NO_POLL
  const auto until = std::chrono::steady_clock::now() + PollFor;
  for (unsigned round = 1; !ready(); ++round) {
    if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();  // tells the core that this is a wait
#endif
  }
#else
  (void)ready;
#endif
}

}  // namespace

BackgroundJob::~BackgroundJob() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    given_.store(true, std::memory_order_release);
  }
  job_given_.notify_one();
  thread_.join();
}

int BackgroundJob::Wait() {
  PollUntil([this] { return !busy_.load(std::memory_order_acquire); });
  std::unique_lock<std::mutex> lock(mutex_);
  job_done_.wait(lock, [this] { return !job_; });
  if (thrown_) {
    std::exception_ptr thrown = thrown_;
    thrown_ = nullptr;
    std::rethrow_exception(thrown);
  }
  const int error = error_;
  error_ = 0;
  return error;
}

int BackgroundJob::Start(std::function<int()> job) {
  if (const int error = Wait()) return error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    busy_.store(true, std::memory_order_relaxed);
    given_.store(true, std::memory_order_release);
  }
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { Loop(); });
  } else {
    job_given_.notify_one();
  }
  return 0;
}

void BackgroundJob::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    lock.unlock();
    PollUntil([this] { return given_.load(std::memory_order_acquire); });
    lock.lock();
    job_given_.wait(lock, [this] { return job_ || stopping_; });
    given_.store(false, std::memory_order_relaxed);
    if (!job_) return;
    lock.unlock();
    int error = 0;
    std::exception_ptr thrown;
    try {
      error = job_();
    } catch (...) {
      // An interrupt ends a blocked read or write; the program learns of it when it waits.
      thrown = std::current_exception();
    }
    lock.lock();
    error_ = error;
    thrown_ = thrown;
    job_ = nullptr;
    busy_.store(false, std::memory_order_release);
    // Told after the lock is given up, so that the waiting thread does not wake only to wait
    // for the lock.
    lock.unlock();
    job_done_.notify_one();
    lock.lock();
  }
}
