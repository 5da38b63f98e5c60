#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The archive types whose members the program reads itself.
enum class ArchiveType { Zip, SevenZip };

// What looking for a member of an archive came to. An enum rather than a file-error number
// (file_system.h): each of the three is an ordinary answer that the caller acts on in its own
// way (an unreadable archive may still be read by the user's command), and none of them is a
// failure with a number to report.
enum class MemberRead {
  Taken,       // the member's first bytes were handed out
  Absent,      // the archive reads cleanly and has no such member that is a plain, readable file
  Unreadable,  // not an archive of the type, damaged, or stored in a way the reader cannot undo
};

// The processor time that reading one archive may cost at most, in microseconds.
constexpr long ArchiveCpuBoundMicroseconds = 200'000;

// Reads one member out of an archive file. Member names are only compared, never used as
// paths: nothing is written anywhere.
class ArchiveReader {
 public:
  virtual ~ArchiveReader() = default;
  // Looks through the top level of the archive at `path` (a regular file, or a link to one) for
  // the first member whose name equals `member_name` but for the case of a..z. When that
  // member is a regular file and not encrypted, puts at most `limit` of its first bytes in
  // `*bytes`. A member that is a folder, a link or encrypted counts as absent.
  virtual MemberRead ReadMember(const std::string& path, ArchiveType type,
                                std::string_view member_name, std::size_t limit,
                                std::string* bytes) = 0;
  // ReadMember for the first of `member_names` (in that order of preference) that the archive
  // holds as a plain, readable file; `*which` becomes the index of the name taken. Absent when
  // it holds none of them. This form asks for each name in turn; a reader may look once.
  virtual MemberRead ReadFirstMember(const std::string& path, ArchiveType type,
                                     std::span<const std::string_view> member_names,
                                     std::size_t limit, std::string* bytes, std::size_t* which) {
    for (std::size_t index = 0; index < member_names.size(); ++index) {
      const MemberRead read = ReadMember(path, type, member_names[index], limit, bytes);
      if (read == MemberRead::Absent) continue;
      if (read == MemberRead::Taken) *which = index;
      return read;
    }
    return MemberRead::Absent;
  }
  // The newest modification time (seconds since 1970) of any member of the archive at `path`,
  // folders included. Taken with the time; Absent when the archive reads cleanly but no
  // member has a time; Unreadable as for ReadMember (then the file's own time is the one to
  // use).
  virtual MemberRead NewestMemberTime(const std::string& path, ArchiveType type,
                                      std::int64_t* newest) = 0;
};
