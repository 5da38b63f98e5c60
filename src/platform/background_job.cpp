#include "platform/background_job.h"

#include <utility>

BackgroundJob::~BackgroundJob() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  job_given_.notify_one();
  thread_.join();
}

int BackgroundJob::Wait() {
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
    job_given_.wait(lock, [this] { return job_ || stopping_; });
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
    // Told after the lock is given up, so that the waiting thread does not wake only to wait
    // for the lock.
    lock.unlock();
    job_done_.notify_one();
    lock.lock();
  }
}
