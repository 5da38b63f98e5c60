#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// One file operation at a time done on a thread of its own, so that the program goes on with
// the next buffer on one core while the last one is written on another. The caller hands over
// a job and may not touch what the job uses until it has waited for it.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  // Waits for the job in flight (what it gave no longer matters) and ends the thread.
  ~BackgroundJob();
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Waits for the job in flight, then starts `job`. Returns what the job before it returned (its
  // error number; nothing is started when that is not 0) and rethrows an interrupt that ended it.
  int Start(std::function<int()> job);
  // Waits until the job in flight has ended; returns as Start does.
  int Wait();

 private:
  void Loop();

  std::thread thread_;  // started by the first job
  std::mutex mutex_;
  std::condition_variable job_given_;  // the thread waits here for a job (or the end)
  std::condition_variable job_done_;   // the program waits here for the job in flight
  std::function<int()> job_;           // the job in flight; empty when there is none
  bool stopping_ = false;
  int error_ = 0;
  std::exception_ptr thrown_;
};
