#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/error_numbers.h"
#include "platform/interrupts.h"
#include "platform/path_parts.h"
#include "platform/write_all.h"

namespace {

// Keeps ".<name>.XXXXXX.tmp" within the usual 255-byte limit for one name.
constexpr std::size_t TempNameStemLimit = 200;
constexpr std::string_view TempSuffix = ".tmp";
// A listing looks for a signal after this many entries (a folder of uploads may hold
// hundreds of thousands).
constexpr int ListingSignalStride = 1024;
// How often a run waiting for another run's folder lock tries again.
constexpr int LockPollMs = 50;
// The writeback of a new file is started for stretches of at least this many bytes (starting
// it for every block measured slower).
constexpr off_t WritebackStretch = off_t{4} << 20;
// The cached pages of a replaced file are let go this many bytes for each byte written, so
// that a file of the same size is gone from the cache halfway through.
constexpr off_t ReleasePerByteWritten = 2;

FileStamp StampOf(const struct stat& status) {
  return {
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::uint64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

class PosixReadableFile : public ReadableFile {
 public:
  PosixReadableFile(int fd, std::string path, FileStamp stamp)
      : fd_(fd), path_(std::move(path)), stamp_(stamp) {}
  ~PosixReadableFile() override { close(fd_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  FileStamp Stamp() const override { return stamp_; }

  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    for (;;) {
      const ssize_t got = read(fd_, buffer, size);
      if (got >= 0) {
        *count = static_cast<std::size_t>(got);
        return 0;
      }
      if (errno != EINTR) return FileErrorNumber(errno, path_);
      Interrupts::ThrowIfPending();
    }
  }

 private:
  int fd_;
  std::string path_;
  FileStamp stamp_;
};

// Writes to a temporary file beside the target; Commit renames it over the target, so until
// then an earlier file of that name stays as it was. Where the file system offers unnamed
// files, the temporary file gets its name only at Commit, so that a run killed outright leaves
// nothing behind.
class PosixWritableFile : public WritableFile {
 public:
  // `temp_path` is empty for an unnamed file; `temp_stem` begins the name it gets at Commit.
  // `replaced` is the file of that name found when this one was made (unknown without one).
  PosixWritableFile(int fd, std::string temp_path, std::string temp_stem, std::string path,
                    std::string folder, mode_t mode, const FileStamp& replaced)
      : fd_(fd),
        temp_path_(std::move(temp_path)),
        temp_stem_(std::move(temp_stem)),
        path_(std::move(path)),
        folder_(std::move(folder)),
        mode_(mode),
        replaced_(replaced) {}
  ~PosixWritableFile() override { Discard(); }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  int Write(const char* data, std::size_t size) override {
    if (const int error = WriteAll(fd_, data, size, WrittenPath())) return error;
    written_ += static_cast<off_t>(size);
    // Starts writing to disk what was written, a few MiB at a time, alongside the run, so that
    // the flush before the rename has little left to wait for. Only a hint: a failure shows in
    // that flush.
    if (written_ - writeback_from_ >= WritebackStretch) {
      sync_file_range(fd_, writeback_from_, written_ - writeback_from_, SYNC_FILE_RANGE_WRITE);
      writeback_from_ = written_;
    }
    ReleaseReplaced();
    return 0;
  }

  void LetReplacedGo() override {
    if (!replaced_.Known() || replaced_fd_ >= 0) return;
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat status;
    // Only the very file found at the start: a file put there since is none of our business.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !StampOf(status).SameFile(replaced_)) {
      close(fd);
      return;
    }
    replaced_fd_ = fd;
  }

  int Commit() override {
    CloseReplaced();
    if (fchmod(fd_, mode_) != 0 || fsync(fd_) != 0) return FileErrorNumber(errno, WrittenPath());
    if (temp_path_.empty()) {
      if (const int error = GiveName()) return error;
    }
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only here; a retry after EINTR could close
    // another file, since Linux has released the descriptor already.
    if (close(fd) != 0 && errno != EINTR) return FileErrorNumber(errno, temp_path_);
    // The last step before the rename: whatever another program adds to the replaced file
    // from here on is lost with it, so nothing slow may come between.
    if (required_.Known()) {
      struct stat now;
      if (stat(path_.c_str(), &now) != 0 || !(StampOf(now) == required_)) {
        return FileError::ReplacedFileChanged;
      }
    }
    if (rename(temp_path_.c_str(), path_.c_str()) != 0) return FileErrorNumber(errno, path_);
    renamed_ = true;
    SyncFolder();
    return 0;
  }

  void ReplaceOnlyIf(const FileStamp& stamp) override { required_ = stamp; }

  void Discard() override {
    CloseReplaced();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!renamed_ && !temp_path_.empty()) unlink(temp_path_.c_str());
    renamed_ = true;  // nothing is left to remove
  }

 private:
  const std::string& WrittenPath() const { return temp_path_.empty() ? path_ : temp_path_; }

  // Lets the next stretch of the replaced file's cached pages go. The rename that replaces a
  // file would otherwise free all of them itself, as the very last step of the run (about a
  // sixth of the time of a merge of a large master); here they go on the writing thread,
  // alongside the run. Clean pages only: changed ones stay (their writing out is started).
  void ReleaseReplaced() {
    if (replaced_fd_ < 0) return;
    const off_t until = std::min(written_ * ReleasePerByteWritten, off_t(replaced_.Size));
    if (until <= released_) return;
    posix_fadvise(replaced_fd_, released_, until - released_, POSIX_FADV_DONTNEED);
    released_ = until;
    if (released_ == off_t(replaced_.Size)) CloseReplaced();
  }
  void CloseReplaced() {
    if (replaced_fd_ >= 0) close(replaced_fd_);
    replaced_fd_ = -1;
  }

  // Links the unnamed file into its folder under a free temporary name.
  int GiveName() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = temp_stem_ + "." + std::to_string(getpid()) + "-" +
                         std::to_string(attempt) + std::string(TempSuffix);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_path_ = std::move(name);
        return 0;
      }
      if (errno != EEXIST) return FileErrorNumber(errno, path_);
    }
    return FileErrorNumber(EEXIST, path_);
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
  std::string temp_stem_;
  std::string path_;
  std::string folder_;
  mode_t mode_;
  FileStamp required_;  // unknown: the file replaced may be any
  off_t written_ = 0;
  off_t writeback_from_ = 0;  // the bytes from here on are not yet on their way to disk
  bool renamed_ = false;
  FileStamp replaced_;    // the file of the name when this one was made
  int replaced_fd_ = -1;  // open once LetReplacedGo found it still there
  off_t released_ = 0;    // its cached pages before this are let go
};

// Written straight into, block after block, and closed at Commit: nothing can be taken back
// once written. A pipe or a device named as the new file, as a shell's redirection would
// write it, since it cannot be replaced; and a file opened for adding at its end (O_APPEND:
// every write lands at the end even when another program adds meanwhile).
class PosixStreamFile : public WritableFile {
 public:
  PosixStreamFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixStreamFile() override { Discard(); }
  PosixStreamFile(const PosixStreamFile&) = delete;
  PosixStreamFile& operator=(const PosixStreamFile&) = delete;

  int Write(const char* data, std::size_t size) override {
    return WriteAll(fd_, data, size, path_);
  }

  int Commit() override {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && close(fd) != 0 && errno != EINTR) return FileErrorNumber(errno, path_);
    return 0;
  }

  void Discard() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFolderLock : public FolderLock {
 public:
  explicit PosixFolderLock(int fd) : fd_(fd) {}
  ~PosixFolderLock() override { close(fd_); }  // which releases the lock, before `earlier_`
  PosixFolderLock(const PosixFolderLock&) = delete;
  PosixFolderLock& operator=(const PosixFolderLock&) = delete;

  void Keep(std::unique_ptr<FolderLock> earlier) { earlier_ = std::move(earlier); }

 private:
  int fd_;
  std::unique_ptr<FolderLock> earlier_;
};

// Takes the exclusive lock on `fd`, running `waiting` once (unless `*told` already) when
// another holds it. Polled rather than waited for in flock, so that an interrupt ends the wait
// at once.
int WaitForLock(int fd, const std::string& path, const std::function<void()>& waiting, bool* told) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return FileErrorNumber(errno, path);
    if (!*told && waiting) waiting();
    *told = true;
    Interrupts::Pause(LockPollMs);
  }
  return 0;
}

// Opens `path` with `flags`, going on after signals that do not end the program (opening a
// pipe waits for its other end).
int OpenWaiting(const std::string& path, int flags) {
  for (;;) {
    Interrupts::ThrowIfPending();
    const int fd = open(path.c_str(), flags);
    if (fd >= 0 || errno != EINTR) return fd;
    Interrupts::ThrowIfPending();
  }
}

// The file a name stands for: a link followed to the file it names (the name itself when it
// names nothing that exists).
std::string FollowLinks(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return path;
  return real;
}

// The file that writing through `path` reaches (`*reached`: `path` itself unless it is a
// symbolic link), or why it may not be written (error 70). As the kernel's protected-symlinks
// rule has it, each link on the way must belong to this user or to the owner of the file it
// leads to (or to the superuser): else a user who may write the folder could make a run by
// another user (root) write any file that user may write. Nothing is created through a
// dangling link, whose target another user chose. The caller goes on with the file reached, not
// through the links again, so a link swapped after this check is not followed.
int FollowPermittedLinks(const std::string& path, std::string* reached) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    *reached = path;
    return 0;
  }
  struct stat target;
  if (stat(path.c_str(), &target) != 0) return FileError::PermissionDenied;
  std::string hop = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (lstat(hop.c_str(), &status) != 0) {
      // A link of /proc (/dev/stdout leads to one) names a pipe or a socket by no path: the
      // links so far passed, and the kernel follows the rest.
      *reached = path;
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
      *reached = hop;
      return 0;
    }
    // The superuser's links (/dev/stdout) are the system's own: no user planted them.
    if (status.st_uid != geteuid() && status.st_uid != target.st_uid && status.st_uid != 0) {
      return FileError::PermissionDenied;
    }
    char next[PATH_MAX];
    const ssize_t length = readlink(hop.c_str(), next, sizeof next);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof next) {
      return FileError::PermissionDenied;
    }
    const std::string text(next, static_cast<std::size_t>(length));
    hop = text.starts_with('/') ? text : FolderPrefix(hop) + text;
  }
  return FileError::PermissionDenied;
}

// Why no new file may be made at `path` (whose folder is `folder`) as far as its name and the
// file already there (`earlier`, null when there is none) tell; 0 when nothing stands in the
// way so far.
int RefusalOf(const std::string& path, const std::string& folder, const struct stat* earlier) {
  const std::string base = path.substr(folder.size());
  if (base.empty() || base == "." || base == "..") return FileError::PathFileAccess;
  if (earlier == nullptr) return 0;
  if (S_ISDIR(earlier->st_mode)) return FileError::PathFileAccess;
  // The rename would replace a file we may not write, as long as the folder is writable;
  // refuse it as opening that file for writing would be refused.
  if (access(path.c_str(), W_OK) != 0) return FileErrorNumber(errno, path);
  return 0;
}

mode_t NewFileMode() {
  // umask can only be read by setting it.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int PosixFileSystem::OpenForReading(const std::string& name, std::unique_ptr<ReadableFile>* file) {
  const std::string path = names_.Resolve(name);
  const int fd = OpenWaiting(path, O_RDONLY | O_CLOEXEC);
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
  *file = std::make_unique<PosixReadableFile>(fd, path, StampOf(status));
  return 0;
}

int PosixFileSystem::CreateReplacing(const std::string& name, std::unique_ptr<WritableFile>* file) {
  std::string path;
  if (int error = FollowPermittedLinks(names_.Resolve(name), &path)) return error;
  const std::string folder = FolderPrefix(path);
  mode_t mode = NewFileMode();
  struct stat earlier;
  const bool replacing = stat(path.c_str(), &earlier) == 0;
  if (int error = RefusalOf(path, folder, replacing ? &earlier : nullptr)) return error;
  const std::string base = path.substr(folder.size());
  if (replacing) {
    if (!S_ISREG(earlier.st_mode)) {
      const int fd = OpenWaiting(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) return FileErrorNumber(errno, path);
      *file = std::make_unique<PosixStreamFile>(fd, path);
      return 0;
    }
    if (earlier.st_nlink > 1) return FileError::HardLinked;
    mode = earlier.st_mode & 0777;
  }

  const std::string temp_stem = folder + "." + base.substr(0, TempNameStemLimit);
  std::string temp_path;
  int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  // The unnamed file gets its name through /proc at the end; without that, a named one.
  if (fd >= 0 && access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
    close(fd);
    fd = -1;
  }
  if (fd < 0) {
    temp_path = temp_stem + ".XXXXXX" + std::string(TempSuffix);
    fd = mkostemps(temp_path.data(), static_cast<int>(TempSuffix.size()), O_CLOEXEC);
    if (fd < 0) return FileErrorNumber(errno, temp_path);
  }
  // The replaced file's owner and group stay, where this process may give them.
  if (replacing && fchown(fd, earlier.st_uid, earlier.st_gid) != 0) {
    // Not permitted (another user's file, and no superuser here): the file becomes ours.
  }
  *file = std::make_unique<PosixWritableFile>(fd, std::move(temp_path), temp_stem, path, folder,
                                              mode, replacing ? StampOf(earlier) : FileStamp{});
  return 0;
}

int PosixFileSystem::OpenRegularForReading(const std::string& name,
                                           std::unique_ptr<ReadableFile>* file) {
  const std::string path = names_.Resolve(name);
  // O_NONBLOCK: a named pipe without a writer must not hold us at the open; it is refused
  // below like every other file that is not regular.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ELOOP ? FileError::PathFileAccess : FileErrorNumber(errno, path);
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return FileError::PathFileAccess;
  }
  *file = std::make_unique<PosixReadableFile>(fd, path, StampOf(status));
  return 0;
}

int PosixFileSystem::OpenRegularFollowing(const std::string& name,
                                          std::unique_ptr<ReadableFile>* file) {
  const std::string path = names_.Resolve(name);
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return FileErrorNumber(errno, path);
  if (S_ISDIR(status.st_mode)) return FileError::PathFileAccess;
  if (!S_ISREG(status.st_mode)) return FileError::NotRegular;
  // O_NONBLOCK: should the name have become a named pipe meanwhile, it does not hold us.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return FileErrorNumber(errno, path);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return FileError::NotRegular;
  }
  *file = std::make_unique<PosixReadableFile>(fd, path, StampOf(status));
  return 0;
}

bool PosixFileSystem::Exists(const std::string& name) {
  const std::string path = names_.Resolve(name);
  // Only a regular file is looked at further: opening a device or a named pipe may do
  // something or wait.
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

FileStamp PosixFileSystem::Stamp(const std::string& name) {
  struct stat status;
  if (stat(names_.Resolve(name).c_str(), &status) != 0) return {};
  return StampOf(status);
}

int PosixFileSystem::LockFolderOf(const std::string& name, const std::function<void()>& waiting,
                                  std::unique_ptr<FolderLock>* lock) {
  const std::string path = FollowLinks(names_.Resolve(name));
  const std::string folder = FolderPrefix(path);
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FileErrorNumber(errno, path);
  auto held = std::make_unique<PosixFolderLock>(fd);
  bool told = false;
  if (int error = WaitForLock(fd, folder, waiting, &told)) return error;
  *lock = std::move(held);
  return 0;
}

int PosixFileSystem::LockFile(const std::string& name, const std::function<void()>& waiting,
                              std::unique_ptr<FolderLock>* lock) {
  const std::string path = names_.Resolve(name);
  bool told = false;
  for (;;) {
    // Only a regular file: opening a device may do something, and a pipe's lock guards nothing.
    struct stat locked;
    if (stat(path.c_str(), &locked) != 0) return FileErrorNumber(errno, path);
    if (!S_ISREG(locked.st_mode)) return FileError::PathFileAccess;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return FileErrorNumber(errno, path);
    auto held = std::make_unique<PosixFolderLock>(fd);
    if (fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) return FileError::PathFileAccess;
    if (int error = WaitForLock(fd, path, waiting, &told)) return error;
    struct stat now;
    if (stat(path.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
        now.st_ino == locked.st_ino) {
      held->Keep(std::move(*lock));
      *lock = std::move(held);
      return 0;
    }
  }
}

int PosixFileSystem::OpenForAppend(const std::string& name, std::unique_ptr<WritableFile>* file) {
  std::string path;
  if (int error = FollowPermittedLinks(names_.Resolve(name), &path)) return error;
  // The file reached is opened without following a link that took its place meanwhile.
  struct stat named;
  const bool link = lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
  const int fd =
      open(path.c_str(),
           O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | (link ? 0 : O_NOFOLLOW), 0666);
  if (fd < 0) return FileErrorNumber(errno, path);
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    return FileError::PathFileAccess;
  }
  *file = std::make_unique<PosixStreamFile>(fd, path);
  return 0;
}

int PosixFileSystem::CheckWritable(const std::string& name) {
  std::string path;
  if (int error = FollowPermittedLinks(names_.Resolve(name), &path)) return error;
  const std::string folder = FolderPrefix(path);
  struct stat status;
  const bool exists = stat(path.c_str(), &status) == 0;
  if (int error = RefusalOf(path, folder, exists ? &status : nullptr)) return error;
  if (exists) return 0;
  // A new file needs a folder that exists and may be written; the error names the file, so
  // that a missing folder gives its own number.
  const std::string folder_path = folder.empty() ? "." : folder;
  if (access(folder_path.c_str(), W_OK | X_OK) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FileErrorNumber(errno, path)
                                               : FileErrorNumber(errno, folder_path);
  }
  return 0;
}

int PosixFileSystem::ListFolder(const std::string& name,
                                const std::function<void(const FolderEntry&)>& each) {
  std::string path = names_.Resolve(name);
  if (path.empty()) path = ".";
  // O_DIRECTORY follows a link to a folder and refuses anything else without opening it.
  const int fd = OpenWaiting(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FileErrorNumber(errno, path);
  DIR* folder = fdopendir(fd);
  if (folder == nullptr) {
    const int system_error = errno;
    close(fd);
    return FileErrorNumber(system_error, path);
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closing(folder, closedir);
  for (int listed = 1;; ++listed) {
    if (listed % ListingSignalStride == 0) Interrupts::ThrowIfPending();
    errno = 0;
    const dirent* found = readdir(folder);
    if (found == nullptr) {
      return errno == 0 ? 0 : FileErrorNumber(errno, path);
    }
    const std::string_view entry_name = found->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    FolderEntry entry;
    entry.Name = entry_name;
    // stat, not open: a named pipe or a device is only looked at.
    struct stat status;
    if (fstatat(fd, found->d_name, &status, 0) == 0) {
      entry.Type = S_ISREG(status.st_mode)   ? FolderEntry::Kind::Regular
                   : S_ISDIR(status.st_mode) ? FolderEntry::Kind::Folder
                                             : FolderEntry::Kind::Other;
      if (entry.Type == FolderEntry::Kind::Regular) entry.Stamp = StampOf(status);
    } else if (errno == ENOENT && fstatat(fd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // gone since the folder was read
    }
    // Otherwise a link that leads nowhere, or a file that may not be looked at: Other.
    each(entry);
  }
}
