#include "platform/libarchive_reader.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/interrupts.h"
#include "platform/libarchive_library.h"
#include "platform/open_file.h"
#include "platform/write_all.h"

namespace {

// The size of libarchive's reads from the file.
constexpr std::size_t ReadBlock = 64 * 1024;

struct ArchiveFree {
  decltype(&::archive_read_free) free;
  void operator()(archive* reading) const { free(reading); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

ArchivePtr NewReader(const LibArchiveLibrary& lib, ArchiveType type) {
  ArchivePtr reading(lib.archive_read_new(), ArchiveFree{lib.archive_read_free});
  if (!reading) return reading;
  // A ZIP file is read by its central directory, as unzip reads it; a file with only local
  // headers (cut short, or written as a stream) is left to GETDIZ.BAT.
  const int status = type == ArchiveType::Zip
                         ? lib.archive_read_support_format_zip_seekable(reading.get())
                         : lib.archive_read_support_format_7zip(reading.get());
  if (status != ARCHIVE_OK) reading.reset();
  return reading;
}

// Reads the member's data, at most `limit` bytes, into `*bytes`.
MemberRead TakeData(const LibArchiveLibrary& lib, archive* reading, std::size_t limit,
                    std::string* bytes) {
  bytes->clear();
  char block[16 * 1024];
  while (bytes->size() < limit) {
    const std::size_t want = std::min(sizeof block, limit - bytes->size());
    const la_ssize_t count = lib.archive_read_data(reading, block, want);
    if (count < 0) return MemberRead::Unreadable;
    if (count == 0) break;
    bytes->append(block, static_cast<std::size_t>(count));
  }
  return MemberRead::Taken;
}

// Walks the opened archive's members up to the first one of the name.
MemberRead FindMember(const LibArchiveLibrary& lib, archive* reading, std::string_view member_name,
                      std::size_t limit, std::string* bytes) {
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = lib.archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) return MemberRead::Absent;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    const char* name = lib.archive_entry_pathname(entry);
    if (name == nullptr || !SameIgnoringCase(name, member_name)) continue;
    if (lib.archive_entry_filetype(entry) != AE_IFREG || lib.archive_entry_is_encrypted(entry)) {
      return MemberRead::Absent;
    }
    return TakeData(lib, reading, limit, bytes);
  }
}

// Walks the opened archive's members for the first of `member_names` by preference: the
// first member of each name decides for that name, as in FindMember.
MemberRead FindFirstMember(const LibArchiveLibrary& lib, archive* reading,
                           std::span<const std::string_view> member_names, std::size_t limit,
                           std::string* bytes, std::size_t* which) {
  std::vector<bool> decided(member_names.size(), false);
  std::size_t best = member_names.size();  // the name of the data held so far
  std::string held;
  archive_entry* entry = nullptr;
  while (best != 0) {
    const int status = lib.archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    const char* name = lib.archive_entry_pathname(entry);
    if (name == nullptr) continue;
    const auto found =
        std::find_if(member_names.begin(), member_names.end(),
                     [&](std::string_view wanted) { return SameIgnoringCase(name, wanted); });
    const auto index = static_cast<std::size_t>(found - member_names.begin());
    if (found == member_names.end() || decided[index]) continue;
    decided[index] = true;
    if (index > best) continue;
    if (lib.archive_entry_filetype(entry) != AE_IFREG || lib.archive_entry_is_encrypted(entry))
      continue;
    if (TakeData(lib, reading, limit, &held) != MemberRead::Taken) return MemberRead::Unreadable;
    best = index;
  }
  if (best == member_names.size()) return MemberRead::Absent;
  *bytes = std::move(held);
  *which = best;
  return MemberRead::Taken;
}

MemberRead FindNewestTime(const LibArchiveLibrary& lib, archive* reading, std::int64_t* newest) {
  bool any = false;
  std::int64_t latest = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = lib.archive_read_next_header(reading, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return MemberRead::Unreadable;
    if (!lib.archive_entry_mtime_is_set(entry)) continue;
    const std::int64_t time = lib.archive_entry_mtime(entry);
    latest = any ? std::max(latest, time) : time;
    any = true;
  }
  if (!any) return MemberRead::Absent;
  *newest = latest;
  return MemberRead::Taken;
}

// Work done on an opened archive: its outcome, with what it found in `found`.
using ArchiveWork = std::function<MemberRead(archive* reading, std::string* found)>;

MemberRead RunHere(const LibArchiveLibrary& lib, ArchiveType type,
                   const std::function<int(archive*)>& open, const ArchiveWork& work,
                   std::string* found) {
  ArchivePtr reading = NewReader(lib, type);
  if (!reading || open(reading.get()) != ARCHIVE_OK) return MemberRead::Unreadable;
  return work(reading.get(), found);
}

// Reads from `fd` until its end, going on after signals that do not end the program; false
// when an interrupt is pending.
bool ReadToEnd(int fd, std::string* text) {
  char block[16 * 1024];
  for (;;) {
    const ssize_t count = read(fd, block, sizeof block);
    if (count > 0) {
      text->append(block, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return true;
    } else if (Interrupts::Pending() != 0) {
      return false;
    }
  }
}

// A 7z file is read in a child process whose processor time is bounded: a damaged header may
// send the library into work out of all proportion to the archive (one of 184 bytes that
// declares 99,999,999 folders cost seconds), and no archive may cost more than the bound,
// whatever is read of it. The child hands back the outcome as one byte followed by what the
// work found. A ZIP file's cost follows from its size and the limit, and starting a process
// would cost several times as much as reading one, so it is read here.
MemberRead RunBounded(const LibArchiveLibrary& lib, ArchiveType type,
                      const std::function<int(archive*)>& open, const ArchiveWork& work,
                      std::string* bytes) {
  if (type == ArchiveType::Zip) return RunHere(lib, type, open, work, bytes);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return MemberRead::Unreadable;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    signal(SIGPROF, SIG_DFL);  // ends the child when the bound is reached
    const itimerval bound = {{0, 0}, {0, ArchiveCpuBoundMicroseconds}};
    setitimer(ITIMER_PROF, &bound, nullptr);
    std::string found;
    const MemberRead outcome = RunHere(lib, type, open, work, &found);
    found.insert(found.begin(), static_cast<char>(outcome));
    const int failed = WriteAll(ends[1], found.data(), found.size(), "") != 0;
    _exit(failed);  // nothing of the program's own ending runs twice
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return MemberRead::Unreadable;
  }
  std::string answer;
  const bool whole = ReadToEnd(ends[0], &answer);
  close(ends[0]);
  if (!whole) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  Interrupts::ThrowIfPending();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) {
    return MemberRead::Unreadable;
  }
  switch (static_cast<MemberRead>(answer[0])) {
    case MemberRead::Taken:
      bytes->assign(answer, 1);
      return MemberRead::Taken;
    case MemberRead::Absent:
      return MemberRead::Absent;
    default:
      return MemberRead::Unreadable;
  }
}

// Runs `work` on the archive file at `path`, bounded as RunBounded bounds it. The file was found
// as a regular file, but may have been swapped since: a named pipe must not hold us at the
// open, and nothing but a regular file is read.
MemberRead WorkOnFile(const LibArchiveLibrary& lib, const std::string& path, ArchiveType type,
                      const ArchiveWork& work, std::string* found) {
  const OpenFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status;
  if (file.Fd() < 0 || fstat(file.Fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return MemberRead::Unreadable;
  }
  return RunBounded(
      lib, type,
      [&](archive* reading) { return lib.archive_read_open_fd(reading, file.Fd(), ReadBlock); },
      work, found);
}

}  // namespace

LibArchiveReader::LibArchiveReader() = default;
LibArchiveReader::~LibArchiveReader() = default;

const LibArchiveLibrary* LibArchiveReader::Library() {
  if (!load_tried_) {
    load_tried_ = true;
    library_ = LibArchiveLibrary::Load();
  }
  return library_.get();
}

MemberRead LibArchiveReader::ReadMember(const std::string& path, ArchiveType type,
                                        std::string_view member_name, std::size_t limit,
                                        std::string* bytes) {
  const LibArchiveLibrary* lib = Library();
  if (lib == nullptr) return MemberRead::Unreadable;
  return WorkOnFile(
      *lib, path, type,
      [&](archive* reading, std::string* found) {
        return FindMember(*lib, reading, member_name, limit, found);
      },
      bytes);
}

MemberRead LibArchiveReader::ReadFirstMember(const std::string& path, ArchiveType type,
                                             std::span<const std::string_view> member_names,
                                             std::size_t limit, std::string* bytes,
                                             std::size_t* which) {
  // The member's place in `member_names` comes back as the first byte of what is found.
  const LibArchiveLibrary* lib = Library();
  if (lib == nullptr) return MemberRead::Unreadable;
  std::string found;
  const MemberRead outcome = WorkOnFile(
      *lib, path, type,
      [&](archive* reading, std::string* data) {
        std::size_t index = 0;
        const MemberRead read = FindFirstMember(*lib, reading, member_names, limit, data, &index);
        if (read == MemberRead::Taken) data->insert(data->begin(), static_cast<char>(index));
        return read;
      },
      &found);
  if (outcome != MemberRead::Taken) return outcome;
  if (found.empty()) return MemberRead::Unreadable;
  *which = static_cast<unsigned char>(found[0]);
  bytes->assign(found, 1);
  return MemberRead::Taken;
}

MemberRead LibArchiveReader::NewestMemberTime(const std::string& path, ArchiveType type,
                                              std::int64_t* newest) {
  // The time comes back as decimal text.
  const LibArchiveLibrary* lib = Library();
  if (lib == nullptr) return MemberRead::Unreadable;
  std::string found;
  const MemberRead outcome = WorkOnFile(
      *lib, path, type,
      [&](archive* reading, std::string* text) {
        std::int64_t time = 0;
        const MemberRead read = FindNewestTime(*lib, reading, &time);
        if (read == MemberRead::Taken) *text = std::to_string(time);
        return read;
      },
      &found);
  if (outcome != MemberRead::Taken) return outcome;
  char* end = nullptr;
  const long long time = std::strtoll(found.c_str(), &end, 10);
  if (found.empty() || end != found.c_str() + found.size()) return MemberRead::Unreadable;
  *newest = time;
  return MemberRead::Taken;
}

MemberRead LibArchiveReader::ReadMemberFromBytes(std::string_view archive_bytes, ArchiveType type,
                                                 std::string_view member_name, std::size_t limit,
                                                 std::string* bytes) {
  const LibArchiveLibrary* lib = Library();
  if (lib == nullptr) return MemberRead::Unreadable;
  return RunBounded(
      *lib, type,
      [&](archive* reading) {
        return lib->archive_read_open_memory(reading, archive_bytes.data(), archive_bytes.size());
      },
      [&](archive* reading, std::string* found) {
        return FindMember(*lib, reading, member_name, limit, found);
      },
      bytes);
}
