#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/archive_reader.h"

// The description of a scanned archive with the built-in reader: FILE_ID.DIZ, else DESC.SDI,
// else FILE_ID.ANS without its ANSI sequences and SAUCE record.
constexpr std::array<std::string_view, 3> ScanDescriptionMembers = {"FILE_ID.DIZ", "DESC.SDI",
                                                                    "FILE_ID.ANS"};

// Reads the first of ScanDescriptionMembers out of the archive at `path` (at most `limit`
// bytes of it) into `*text`, made plain when it is FILE_ID.ANS. The answer is the reader's.
MemberRead ReadScanDescription(ArchiveReader& archives, const std::string& path, ArchiveType type,
                               std::size_t limit, std::string* text);
