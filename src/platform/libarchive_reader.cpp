#include "platform/libarchive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The size of libarchive's reads from the file.
constexpr std::size_t ReadBlock = 64 * 1024;

char FoldCase(char byte) { return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte; }

bool SameIgnoringCase(std::string_view left, std::string_view right) {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [](char a, char b) { return FoldCase(a) == FoldCase(b); });
}

struct ArchiveFree {
  void operator()(archive* reading) const { archive_read_free(reading); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

ArchivePtr NewReader(ArchiveType type) {
  ArchivePtr reading(archive_read_new());
  if (!reading) return reading;
  // A ZIP file is read by its central directory, as unzip reads it; a file with only local
  // headers (cut short, or written as a stream) is left to GETDIZ.BAT.
  const int status = type == ArchiveType::Zip
                         ? archive_read_support_format_zip_seekable(reading.get())
                         : archive_read_support_format_7zip(reading.get());
  if (status != ARCHIVE_OK) reading.reset();
  return reading;
}

// Reads the member's data, at most `limit` bytes, into `*bytes`.
MemberRead TakeData(archive* reading, std::size_t limit, std::string* bytes) {
  bytes->clear();
  char block[16 * 1024];
  while (bytes->size() < limit) {
    const std::size_t want = std::min(sizeof block, limit - bytes->size());
    const la_ssize_t count = archive_read_data(reading, block, want);
    if (count < 0) return MemberRead::Unreadable;
    if (count == 0) break;
    bytes->append(block, static_cast<std::size_t>(count));
  }
  return MemberRead::Taken;
}

// Walks the opened archive's members up to the first one of the name.
MemberRead FindMember(archive* reading, std::string_view member_name, std::size_t limit,
                      std::string* bytes) {
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) return MemberRead::Absent;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    const char* name = archive_entry_pathname(entry);
    if (name == nullptr || !SameIgnoringCase(name, member_name)) continue;
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_is_encrypted(entry)) {
      return MemberRead::Absent;
    }
    return TakeData(reading, limit, bytes);
  }
}

// Walks the opened archive's members for the first of `member_names` by preference: the
// first member of each name decides for that name, as in FindMember.
MemberRead FindFirstMember(archive* reading, std::span<const std::string_view> member_names,
                           std::size_t limit, std::string* bytes, std::size_t* which) {
  std::vector<bool> decided(member_names.size(), false);
  std::size_t best = member_names.size();  // the name of the data held so far
  std::string held;
  archive_entry* entry = nullptr;
  while (best != 0) {
    const int status = archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    const char* name = archive_entry_pathname(entry);
    if (name == nullptr) continue;
    const auto found =
        std::find_if(member_names.begin(), member_names.end(),
                     [&](std::string_view wanted) { return SameIgnoringCase(name, wanted); });
    const auto index = static_cast<std::size_t>(found - member_names.begin());
    if (found == member_names.end() || decided[index]) continue;
    decided[index] = true;
    if (index > best) continue;
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_is_encrypted(entry)) continue;
    if (TakeData(reading, limit, &held) != MemberRead::Taken) return MemberRead::Unreadable;
    best = index;
  }
  if (best == member_names.size()) return MemberRead::Absent;
  *bytes = std::move(held);
  *which = best;
  return MemberRead::Taken;
}

MemberRead FindNewestTime(archive* reading, std::int64_t* newest) {
  bool any = false;
  std::int64_t latest = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    if (!archive_entry_mtime_is_set(entry)) continue;
    const std::int64_t time = archive_entry_mtime(entry);
    latest = any ? std::max(latest, time) : time;
    any = true;
  }
  if (!any) return MemberRead::Absent;
  *newest = latest;
  return MemberRead::Taken;
}

MemberRead Search(ArchiveType type, const std::function<int(archive*)>& open,
                  std::string_view member_name, std::size_t limit, std::string* bytes) {
  ArchivePtr reading = NewReader(type);
  if (!reading || open(reading.get()) != ARCHIVE_OK) return MemberRead::Unreadable;
  return FindMember(reading.get(), member_name, limit, bytes);
}

// Closes a file descriptor when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

MemberRead LibArchiveReader::ReadMember(const std::string& path, ArchiveType type,
                                        std::string_view member_name, std::size_t limit,
                                        std::string* bytes) {
  // The file was found as a regular file, but may have been swapped since: a named pipe must
  // not hold us at the open, and nothing but a regular file is read.
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return MemberRead::Unreadable;
  }
  return Search(
      type, [&](archive* reading) { return archive_read_open_fd(reading, file.Fd(), ReadBlock); },
      member_name, limit, bytes);
}

MemberRead LibArchiveReader::ReadFirstMember(const std::string& path, ArchiveType type,
                                             std::span<const std::string_view> member_names,
                                             std::size_t limit, std::string* bytes,
                                             std::size_t* which) {
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return MemberRead::Unreadable;
  }
  ArchivePtr reading = NewReader(type);
  if (!reading || archive_read_open_fd(reading.get(), file.Fd(), ReadBlock) != ARCHIVE_OK) {
    return MemberRead::Unreadable;
  }
  return FindFirstMember(reading.get(), member_names, limit, bytes, which);
}

MemberRead LibArchiveReader::NewestMemberTime(const std::string& path, ArchiveType type,
                                              std::int64_t* newest) {
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return MemberRead::Unreadable;
  }
  ArchivePtr reading = NewReader(type);
  if (!reading || archive_read_open_fd(reading.get(), file.Fd(), ReadBlock) != ARCHIVE_OK) {
    return MemberRead::Unreadable;
  }
  return FindNewestTime(reading.get(), newest);
}

MemberRead ReadMemberFromBytes(std::string_view archive_bytes, ArchiveType type,
                               std::string_view member_name, std::size_t limit,
                               std::string* bytes) {
  return Search(
      type,
      [&](archive* reading) {
        return archive_read_open_memory(reading, archive_bytes.data(), archive_bytes.size());
      },
      member_name, limit, bytes);
}
