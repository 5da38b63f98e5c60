#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

// Running the real program (or another command) in a scratch folder, for end-to-end tests.

// The bytes of a file; nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& path);
// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

struct Child {
  std::filesystem::path folder;       // the current folder of the child
  std::vector<std::string> argv;      // empty: the program with no arguments
  int input = -1;                     // standard input; -1: input_file
  std::filesystem::path input_file;   // standard input when input is -1; empty: /dev/null
  std::filesystem::path output;       // standard output; empty: /dev/null
  std::filesystem::path error;        // standard error; empty: /dev/null
  std::function<void()> before_exec;  // runs in the child just before exec
  // TERM removed and LC_ALL=C, so that the program writes its plain transcript whatever the
  // terminal the tests run in.
  bool plain = false;
};

// Starts the child; returns its process id.
pid_t StartChild(const Child& child);
// Waits for a started child: its exit status, or 1000 + the signal that ended it.
int WaitChild(pid_t pid);
// StartChild and WaitChild.
int RunChild(const Child& child);
// As RunChild, but a child still running after `limit` is killed: then -1.
int RunChildWithin(const Child& child, std::chrono::seconds limit);

// Polls `ready` every 10 ms for up to ten seconds; whether it became true.
bool WaitFor(const std::function<bool()>& ready);
