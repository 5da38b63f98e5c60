#include "support/memory_file_system.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/error_numbers.h"

namespace {

// Small on purpose: readers then see a line arrive over several reads.
constexpr std::size_t ReadChunk = 7;
constexpr std::size_t NoLimit = std::numeric_limits<std::size_t>::max();

// Reads a copy taken at the open, as an open file keeps its contents when a new file replaces
// its name.
class MemoryReadableFile : public ReadableFile {
 public:
  MemoryReadableFile(std::string contents, std::size_t fails_after, bool whole_lines,
                     FileStamp stamp)
      : contents_(std::move(contents)),
        fails_after_(fails_after),
        whole_lines_(whole_lines),
        stamp_(stamp) {}

  FileStamp Stamp() const override { return stamp_; }

  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    if (position_ >= fails_after_) return FileError::DeviceIo;
    std::size_t chunk = ReadChunk;
    if (whole_lines_) {
      const std::size_t line_feed = contents_.find('\n', position_);
      chunk = line_feed == std::string::npos ? NoLimit : line_feed + 1 - position_;
    }
    *count = std::min({size, chunk, contents_.size() - position_, fails_after_ - position_});
    contents_.copy(buffer, *count, position_);
    position_ += *count;
    return 0;
  }

 private:
  std::string contents_;
  std::size_t fails_after_;
  bool whole_lines_;
  FileStamp stamp_;
  std::size_t position_ = 0;
};

// Collects the bytes and puts them into the file map only at Commit. The file system must
// outlive the file.
class MemoryWritableFile : public WritableFile {
 public:
  MemoryWritableFile(std::map<std::string, std::string>& files, std::set<std::string>& let_go,
                     std::string name, std::size_t fails_after)
      : files_(files), let_go_(let_go), name_(std::move(name)), fails_after_(fails_after) {}

  int Write(const char* data, std::size_t size) override {
    if (size > fails_after_ - contents_.size()) return FileError::DiskFull;
    contents_.append(data, size);
    return 0;
  }

  int Commit() override {
    files_[name_] = std::move(contents_);
    contents_.clear();
    return 0;
  }

  void Discard() override { contents_.clear(); }

  void LetReplacedGo() override {
    if (files_.contains(name_)) let_go_.insert(name_);
  }

 private:
  std::map<std::string, std::string>& files_;
  std::set<std::string>& let_go_;
  std::string name_;
  std::size_t fails_after_;
  std::string contents_;
};

// A file is known by its name; its contents stand for its size and, unless a time is set,
// for its time.
FileStamp StampOf(const std::string& name, const std::string& contents,
                  const std::map<std::string, std::int64_t>& times = {}) {
  const auto time = times.find(name);
  return {1, std::hash<std::string>{}(name) | 1, contents.size(),
          time != times.end() ? time->second
                              : static_cast<std::int64_t>(std::hash<std::string>{}(contents))};
}

bool IsSeparator(char byte) { return byte == '/' || byte == '\\'; }

// The part of `path` below `folder` ("" for the top), up to the next separator; empty when
// `path` does not lie in the folder. `*deeper` tells whether more parts follow.
std::string_view PartBelow(std::string_view path, std::string_view folder, bool* deeper) {
  if (!folder.empty()) {
    if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder ||
        !IsSeparator(path[folder.size()])) {
      return {};
    }
    path.remove_prefix(folder.size() + 1);
  }
  const auto separator = std::find_if(path.begin(), path.end(), IsSeparator);
  *deeper = separator != path.end();
  return path.substr(0, static_cast<std::size_t>(separator - path.begin()));
}

// Adds straight to the file map: what is written stays whatever happens to the file.
class MemoryAppendFile : public WritableFile {
 public:
  MemoryAppendFile(std::string& contents, std::size_t fails_after)
      : contents_(contents), fails_after_(fails_after) {}

  int Write(const char* data, std::size_t size) override {
    if (size > fails_after_ - std::min(fails_after_, contents_.size())) return FileError::DiskFull;
    contents_.append(data, size);
    return 0;
  }
  int Commit() override { return 0; }
  void Discard() override {}

 private:
  std::string& contents_;
  std::size_t fails_after_;
};

template <typename Value>
std::size_t LimitFor(const std::map<std::string, Value>& limits, const std::string& name) {
  const auto found = limits.find(name);
  return found == limits.end() ? NoLimit : found->second;
}

}  // namespace

int MemoryFileSystem::OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) {
  if (const auto error = OpenErrors.find(name); error != OpenErrors.end()) return error->second;
  const auto found = Files.find(name);
  if (found == Files.end()) return FileError::NotFound;
  *file = std::make_unique<MemoryReadableFile>(found->second, LimitFor(ReadFailsAfter, name),
                                               ReadsGive == Reads::WholeLines,
                                               StampOf(name, found->second));
  return 0;
}

int MemoryFileSystem::CreateReplacing(const std::string& name,
                                      std::unique_ptr<WritableFile>* file) {
  if (const auto error = OpenErrors.find(name); error != OpenErrors.end()) return error->second;
  *file = std::make_unique<MemoryWritableFile>(Files, LetGo, name, LimitFor(WriteFailsAfter, name));
  return 0;
}

int MemoryFileSystem::OpenRegularForReading(const std::string& name,
                                            std::unique_ptr<ReadableFile>* file) {
  if (NotRegular.count(name) != 0) return FileError::PathFileAccess;
  return OpenForReading(name, file);
}

bool MemoryFileSystem::Exists(const std::string& name) {
  return Files.count(name) != 0 && OpenErrors.count(name) == 0;
}

FileStamp MemoryFileSystem::Stamp(const std::string& name) {
  const auto found = Files.find(name);
  return found == Files.end() ? FileStamp{} : StampOf(name, found->second, ModifiedNs);
}

// In memory no other run can hold a folder: the lock is always free.
int MemoryFileSystem::LockFolderOf(const std::string& /*name*/,
                                   const std::function<void()>& /*waiting*/,
                                   std::unique_ptr<FolderLock>* lock) {
  *lock = std::make_unique<FolderLock>();
  return 0;
}

// Always free as well; a lock already held stands for both.
int MemoryFileSystem::LockFile(const std::string& /*name*/,
                               const std::function<void()>& /*waiting*/,
                               std::unique_ptr<FolderLock>* lock) {
  if (!*lock) *lock = std::make_unique<FolderLock>();
  return 0;
}

int MemoryFileSystem::OpenForAppend(const std::string& name, std::unique_ptr<WritableFile>* file) {
  if (const auto error = OpenErrors.find(name); error != OpenErrors.end()) return error->second;
  *file = std::make_unique<MemoryAppendFile>(Files[name], LimitFor(WriteFailsAfter, name));
  return 0;
}

int MemoryFileSystem::CheckWritable(const std::string& name) {
  const auto error = OpenErrors.find(name);
  return error == OpenErrors.end() ? 0 : error->second;
}

std::vector<std::string> MemoryFileSystem::OtherCaseNames(const std::string& name) {
  auto form = [](std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    }
    return text;
  };
  std::vector<std::string> alike;
  for (const auto& [file, text] : Files) {
    if (file != name && form(file) == form(name)) alike.push_back(file);
  }
  return alike;
}

int MemoryFileSystem::ListFolder(const std::string& name,
                                 const std::function<void(const FolderEntry&)>& each) {
  if (const auto error = OpenErrors.find(name); error != OpenErrors.end()) return error->second;
  std::string folder = name == "." ? "" : name;
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  // Every entry once: a sub-folder shows in the names of all the files it holds.
  std::map<std::string, FolderEntry> entries;
  for (const auto& [path, contents] : Files) {
    bool deeper = false;
    const std::string_view part = PartBelow(path, folder, &deeper);
    if (part.empty()) continue;
    FolderEntry& entry = entries[std::string(part)];
    if (deeper) {
      entry.Type = FolderEntry::Kind::Folder;
    } else if (NotRegular.count(path) == 0) {
      entry.Type = FolderEntry::Kind::Regular;
      entry.Stamp = StampOf(path, contents, ModifiedNs);
      if (const auto size = ListedSizes.find(path); size != ListedSizes.end()) {
        entry.Stamp.Size = size->second;
      }
    }
  }
  for (const std::string& path : Folders) {
    bool deeper = false;
    const std::string_view part = PartBelow(path, folder, &deeper);
    if (!part.empty()) entries[std::string(part)].Type = FolderEntry::Kind::Folder;
  }
  if (entries.empty() && !folder.empty() && Folders.count(folder) == 0) {
    return FileError::NotFound;
  }
  for (auto& [entry_name, entry] : entries) {
    entry.Name = entry_name;
    each(entry);
  }
  return 0;
}
