#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/file_system.h"

// Writes full buffers to a file on a thread of its own, so that the next buffer is filled on
// one core while the last one is written on another. One buffer is in flight at a time: the
// caller hands one over and may fill its other buffer until it hands that over in turn.
// A failure of a write is told when the next buffer is handed over, or by Wait.
class WriteBehind {
 public:
  explicit WriteBehind(WritableFile& file) : file_(file) {}
  ~WriteBehind();

  // Waits for the buffer in flight to be written, then hands over `data`, which must stay as
  // it is until the next call of Start or Wait. Returns the error number of a failed write of
  // an earlier buffer (nothing is handed over then); rethrows an interrupt that ended one.
  int Start(const char* data, std::size_t size);
  // Waits until the buffer in flight is written; returns as Start does.
  int Wait();

 private:
  void Loop();

  WritableFile& file_;
  std::thread thread_;  // started by the first buffer handed over
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* data_ = nullptr;  // the buffer in flight; null when there is none
  std::size_t size_ = 0;
  bool stopping_ = false;
  int error_ = 0;
  std::exception_ptr thrown_;
};
