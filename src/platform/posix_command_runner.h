#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>

#include "platform/command_runner.h"
#include "platform/file_system.h"

// Runs the command file as a child process. An executable file that begins with "#!" is
// started directly (its first line names the interpreter); any other file is read by /bin/sh.
// Either way the argument reaches the command as one argument, untouched by a shell.
class PosixCommandRunner : public CommandRunner {
 public:
  // The command file is found through `files` by the file name rules.
  explicit PosixCommandRunner(FileSystem& files) : files_(files) {}
  int Run(const std::string& command_file, const std::string& argument) override;

  // The process id of the command while Run waits for it, else 0. Lock-free, so it may be read
  // from a signal handler that has to end the command too.
  pid_t RunningChild() const { return running_child_.load(); }

 private:
  FileSystem& files_;
  std::atomic<pid_t> running_child_{0};
};
