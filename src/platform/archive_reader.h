#pragma once

#include <cstddef>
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
};
