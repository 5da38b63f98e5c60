#pragma once

#include <memory>

#include "platform/archive_reader.h"

class LibArchiveLibrary;

// The archive reader on libarchive. Only the format of the archive type is enabled, so a file
// of another kind under an archive's name is unreadable rather than read as something else.
// The library is loaded at the first archive read; should it fail to load, every archive is
// unreadable.
class LibArchiveReader : public ArchiveReader {
 public:
  LibArchiveReader();
  ~LibArchiveReader() override;

  MemberRead ReadMember(const std::string& path, ArchiveType type, std::string_view member_name,
                        std::size_t limit, std::string* bytes) override;
  // Looks through the archive once, reading the data of a member of a less preferred name
  // only until one of a better name turns up.
  MemberRead ReadFirstMember(const std::string& path, ArchiveType type,
                             std::span<const std::string_view> member_names, std::size_t limit,
                             std::string* bytes, std::size_t* which) override;
  // Reads only the members' headers (for a ZIP file, its central directory).
  MemberRead NewestMemberTime(const std::string& path, ArchiveType type,
                              std::int64_t* newest) override;
  // ReadMember's search in archive bytes held in memory (for the fuzz target and tests).
  MemberRead ReadMemberFromBytes(std::string_view archive, ArchiveType type,
                                 std::string_view member_name, std::size_t limit,
                                 std::string* bytes);

 private:
  // The library, loaded at the first call; null when it cannot be.
  const LibArchiveLibrary* Library();

  std::unique_ptr<LibArchiveLibrary> library_;
  bool load_tried_ = false;
};
