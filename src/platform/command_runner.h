#pragma once

#include <string>

// Runs the user's command file with one argument and waits for it to end.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs `command_file` (found by the file name rules) with `argument` as its one argument,
  // never parsed by a shell. Standard input is empty and the output is discarded. A missing
  // or unstartable command file runs nothing and fails; once started, the command has run,
  // whatever its exit status (failures follow file_system.h).
  virtual int Run(const std::string& command_file, const std::string& argument) = 0;
};
