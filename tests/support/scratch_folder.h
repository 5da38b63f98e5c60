#pragma once

#include <sys/types.h>

#include <string>

// A fresh folder under /tmp for one test, removed with all it holds when the test ends (unless
// kept for a look after a failure).
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }
  // `name` inside the folder, as an absolute path.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void MakeFolder(const std::string& name) const;
  void Write(const std::string& name, const std::string& contents) const;
  // The whole file, or "<missing>" when it cannot be read.
  std::string Read(const std::string& name) const;
  // The names in the folder (or in `subfolder` of it) in byte order, separated by blanks.
  std::string Listing(const std::string& subfolder = "") const;
  // True when a temporary new directory (a hidden ".tmp" file) is left in the folder.
  bool HasTemporaryFile() const;
  // True when process `pid` is writing a new file in the folder: a hidden ".tmp" file or an
  // unnamed one (which the process's open files show as "(deleted)").
  bool WrittenBy(pid_t pid) const;
  // Leaves the folder in place at the end.
  void Keep() { keep_ = true; }

 private:
  std::string path_;
  bool keep_ = false;
};

// Makes `path` the current folder for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  // False when the folder could not be entered.
  bool Entered() const { return changed_; }

 private:
  std::string saved_;
  bool changed_ = false;
};
