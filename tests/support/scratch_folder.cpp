/*
 * Implements the per-test scratch folder and the scoped change of current folder. ScratchFolder
 * gets a unique folder under /tmp from mkdtemp, and builds every member path with operator/.
 * Listing and HasTemporaryFile scan the folder's entries, while WrittenBy looks at what another
 * process has open. The destructor removes everything unless Keep was called. CurrentFolder saves
 * the working folder in its constructor and restores it in its destructor.
 */
#include "support/scratch_folder.h"

#include "support/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // mkdtemp rewrites the six X's in place, so the name must be a writable array; on failure path_
  // stays empty.
  char name[] = "/tmp/talvex-test-XXXXXX";
  if (mkdtemp(name) != nullptr) path_ = name;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty() || keep_) return;
  std::error_code ignored;
  // Permissions are widened first so remove_all can descend into folders a test made unreadable.
  fs::permissions(path_, fs::perms::all, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchFolder::MakeFolder(const std::string& name) const {
  mkdir((*this / name).c_str(), 0777);
}

void ScratchFolder::Write(const std::string& name, const std::string& contents) const {
  std::ofstream(*this / name, std::ios::binary) << contents;
}

std::string ScratchFolder::Read(const std::string& name) const {
  return ReadWhole(*this / name).value_or("<missing>");
}

std::string ScratchFolder::Listing(const std::string& subfolder) const {
  std::vector<std::string> sorted;
  std::error_code ignored;
  const std::string listed = subfolder.empty() ? path_ : *this / subfolder;
  for (const auto& entry : fs::directory_iterator(listed, ignored)) {
    sorted.push_back(entry.path().filename().string());
  }
  std::sort(sorted.begin(), sorted.end());
  std::string names;
  // A blank goes before every name but the first, so {"a","b"} becomes "a b".
  for (const auto& name : sorted) names += (names.empty() ? "" : " ") + name;
  return names;
}

bool ScratchFolder::HasTemporaryFile() const {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(path_, ignored)) {
    if (entry.path().filename().string().ends_with(".tmp")) return true;
  }
  return false;
}

bool ScratchFolder::WrittenBy(pid_t pid) const {
  std::error_code ignored;
  for (const auto& entry :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
    // Each fd entry is a symlink to the open file, and an open file that has been unlinked reads
    // back with a " (deleted)" suffix.
    const std::string target = fs::read_symlink(entry.path(), ignored).string();
    if (target.starts_with(path_) && (target.ends_with(" (deleted)") || target.ends_with(".tmp"))) {
      return true;
    }
  }
  return false;
}

CurrentFolder::CurrentFolder(const std::string& path) {
  if (char* saved = getcwd(nullptr, 0)) {
    saved_ = saved;
    std::free(saved);
  }
  changed_ = chdir(path.c_str()) == 0;
}

CurrentFolder::~CurrentFolder() {
  // The folder is restored only if the constructor's chdir succeeded, and a failed return aborts
  // rather than leaving later code in the wrong folder.
  if (changed_ && !saved_.empty() && chdir(saved_.c_str()) != 0) std::abort();
}
