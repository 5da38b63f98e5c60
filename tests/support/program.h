#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Running the real program (or another command) in a scratch folder, for end-to-end tests.

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// A fresh folder under /tmp, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // True when a temporary new directory (a hidden ".tmp" file) is left in the folder.
  bool HasTemporaryFile() const;
  // True when process `pid` is writing a new file in the folder: a hidden ".tmp" file or an
  // unnamed one (which the process's open files show as "(deleted)").
  bool WrittenBy(pid_t pid) const;

 private:
  std::filesystem::path path_;
};

struct Child {
  std::filesystem::path folder;       // the current folder of the child
  std::vector<std::string> argv;      // empty: the program with no arguments
  int input = -1;                     // standard input; -1: /dev/null
  std::filesystem::path output;       // standard output; empty: /dev/null
  std::filesystem::path error;        // standard error; empty: /dev/null
  std::function<void()> before_exec;  // runs in the child just before exec
};

// Starts the child; returns its process id.
pid_t StartChild(const Child& child);
// Waits for a started child: its exit status, or 1000 + the signal that ended it.
int WaitChild(pid_t pid);
// StartChild and WaitChild.
int RunChild(const Child& child);
