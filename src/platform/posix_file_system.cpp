#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"
#include "platform/write_all.h"

namespace {

// Keeps ".<name>.XXXXXX.tmp" within the usual 255-byte limit for one name.
constexpr std::size_t kTempNameStemLimit = 200;
constexpr std::string_view kTempSuffix = ".tmp";
// The writeback of a new file is started for stretches of at least this many bytes (starting
// it for every block measured slower).
constexpr off_t kWritebackStretch = off_t{4} << 20;

bool EntryExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

char FoldCase(char byte) { return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte; }

bool SameIgnoringCase(std::string_view left, std::string_view right) {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [](char a, char b) { return FoldCase(a) == FoldCase(b); });
}

// The entry of `folder` ("" for the current folder) that equals `part` but for the case of
// a..z; of several, the first in byte order. Empty when there is none.
std::string MatchEntry(const std::string& folder, const std::string& part) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entry_name = entry->d_name;
    // std::string compares as unsigned bytes, which is the byte order wanted.
    if (SameIgnoringCase(entry_name, part) && (best.empty() || entry_name < best)) {
      best = entry_name;
    }
  }
  closedir(dir);
  return best;
}

class PosixReadableFile : public ReadableFile {
 public:
  PosixReadableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixReadableFile() override { close(fd_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  long Read(char* buffer, std::size_t size, int* error) override {
    for (;;) {
      const ssize_t count = read(fd_, buffer, size);
      if (count >= 0) return static_cast<long>(count);
      if (errno == EINTR) Interrupts::ThrowIfPending();
      if (errno != EINTR) {
        *error = FileErrorNumber(errno, path_);
        return -1;
      }
    }
  }

 private:
  int fd_;
  std::string path_;
};

// Writes to a temporary file beside the target; Commit renames it over the target, so until
// then an earlier file of that name stays as it was.
class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(int fd, std::string temp_path, std::string path, std::string folder,
                    mode_t mode)
      : fd_(fd),
        temp_path_(std::move(temp_path)),
        path_(std::move(path)),
        folder_(std::move(folder)),
        mode_(mode) {}
  ~PosixWritableFile() override { Discard(); }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  bool Write(const char* data, std::size_t size, int* error) override {
    if (const int system_error = WriteAll(fd_, data, size)) {
      return Failed(system_error, temp_path_, error);
    }
    written_ += static_cast<off_t>(size);
    // Starts writing to disk what was written, a few MiB at a time, alongside the run, so that
    // the flush before the rename has little left to wait for. Only a hint: a failure shows in
    // that flush.
    if (written_ - writeback_from_ >= kWritebackStretch) {
      sync_file_range(fd_, writeback_from_, written_ - writeback_from_, SYNC_FILE_RANGE_WRITE);
      writeback_from_ = written_;
    }
    return true;
  }

  bool Commit(int* error) override {
    if (fchmod(fd_, mode_) != 0 || fsync(fd_) != 0) return Failed(errno, temp_path_, error);
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only here; a retry after EINTR could close
    // another file, since Linux has released the descriptor already.
    if (close(fd) != 0 && errno != EINTR) return Failed(errno, temp_path_, error);
    if (rename(temp_path_.c_str(), path_.c_str()) != 0) return Failed(errno, path_, error);
    renamed_ = true;
    SyncFolder();
    return true;
  }

  void Discard() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!renamed_) unlink(temp_path_.c_str());
    renamed_ = true;  // nothing is left to remove
  }

 private:
  static bool Failed(int system_error, const std::string& path, int* error) {
    *error = FileErrorNumber(system_error, path);
    return false;
  }

  // Makes the rename itself durable. A folder that cannot be synced leaves the new file in
  // place all the same, so failures here are not reported.
  void SyncFolder() const {
    const int fd =
        open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
  }

  int fd_;
  std::string temp_path_;
  std::string path_;
  std::string folder_;
  mode_t mode_;
  off_t written_ = 0;
  off_t writeback_from_ = 0;  // the bytes from here on are not yet on their way to disk
  bool renamed_ = false;
};

mode_t NewFileMode() {
  // umask can only be read by setting it.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ResolveName(const std::string& name) {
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
      std::string match = MatchEntry(resolved, part);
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

int PosixFileSystem::OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) {
  const std::string path = ResolveName(name);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileErrorNumber(errno, path);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int system_error = errno;
    close(fd);
    return FileErrorNumber(system_error, path);
  }
  // Linux opens a folder for reading without complaint; the failure would come at the read.
  if (S_ISDIR(status.st_mode)) {
    close(fd);
    return FileError::PathFileAccess;
  }
  *file = std::make_unique<PosixReadableFile>(fd, path);
  return 0;
}

int PosixFileSystem::CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) {
  const std::string path = ResolveName(name);
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return FileError::PathFileAccess;

  mode_t mode;
  struct stat earlier;
  if (stat(path.c_str(), &earlier) == 0) {
    if (S_ISDIR(earlier.st_mode)) return FileError::PathFileAccess;
    // The rename would replace a file we may not write, as long as the folder is writable;
    // refuse it as opening that file for writing would be refused.
    if (access(path.c_str(), W_OK) != 0) return FileErrorNumber(errno, path);
    mode = earlier.st_mode & 0777;
  } else {
    mode = NewFileMode();
  }

  std::string temp_path =
      folder + "." + base.substr(0, kTempNameStemLimit) + ".XXXXXX" + std::string(kTempSuffix);
  const int fd = mkostemps(temp_path.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
  if (fd < 0) return FileErrorNumber(errno, temp_path);
  *file = std::make_unique<PosixWritableFile>(fd, std::move(temp_path), path, folder, mode);
  return 0;
}

bool PosixFileSystem::Exists(const std::string& name) {
  const std::string path = ResolveName(name);
  // O_NONBLOCK so that a named pipe without a writer does not hold us here.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  const bool readable_file = fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
  close(fd);
  return readable_file;
}
