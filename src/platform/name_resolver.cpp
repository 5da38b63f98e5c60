#include "platform/name_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/ascii_case.h"

namespace {

// Folders whose names are kept at once; past that the table starts afresh, so that a listing
// that visits thousands of folders does not keep them all.
constexpr std::size_t FoldersKept = 64;
// File times come from a clock that may lag by a tick of a few milliseconds; a folder read
// within this span of its last change may change again without a new time.
constexpr std::int64_t ClockTickNs = 50'000'000;

bool EntryExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::vector<std::string> NamesAlike(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> alike;
  if (base.empty()) return alike;
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return alike;
  const std::string form = UpperCased(base);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != base && name.size() == base.size() && UpperCased(name) == form) {
      alike.push_back(folder + std::string(name));
    }
  }
  closedir(listing);
  std::sort(alike.begin(), alike.end());
  return alike;
}

std::string NameResolver::Resolve(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || EntryExists(path)) return path;

  std::string resolved;  // the parts so far, each followed by "/"
  bool folder_exists = true;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (folder_exists && !part.empty() && part != "." && part != ".." &&
        !EntryExists(resolved + part)) {
      std::string match = Match(resolved, part);
      if (match.empty()) {
        folder_exists = false;  // nothing below a missing part can match either
      } else {
        part = std::move(match);
      }
    }
    resolved += part;
    if (slash == std::string::npos) return resolved;
    resolved += '/';
    start = slash + 1;
  }
}

std::string NameResolver::Match(const std::string& folder, const std::string& part) {
  const std::string folder_path = folder.empty() ? "." : folder;
  struct stat status;
  if (stat(folder_path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
  auto kept = folders_.find(folder_path);
  if (kept == folders_.end()) {
    if (folders_.size() >= FoldersKept) folders_.clear();
    kept = folders_.emplace(folder_path, Folder{}).first;
  }
  Folder& names = kept->second;
  if (names.uncertain || names.device != status.st_dev || names.inode != status.st_ino ||
      Nanoseconds(names.modified) != Nanoseconds(status.st_mtim)) {
    names.device = status.st_dev;
    names.inode = status.st_ino;
    names.modified = status.st_mtim;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    names.uncertain = Nanoseconds(now) - Nanoseconds(status.st_mtim) < ClockTickNs;
    ReadNames(folder_path, names);
  }
  const auto match = names.names.find(UpperCased(part));
  return match == names.names.end() ? std::string() : match->second;
}

void NameResolver::ReadNames(const std::string& folder, Folder& names) {
  names.names.clear();
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    auto [at, added] = names.names.try_emplace(UpperCased(entry_name), entry_name);
    // std::string compares as unsigned bytes, which is the byte order wanted.
    if (!added && entry_name < at->second) at->second = entry_name;
  }
  closedir(dir);
}
