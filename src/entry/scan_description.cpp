/*
 * Asks the reader for the first present description member. It makes FILE_ID.ANS plain, while any
 * other answer leaves *text untouched.
 */
#include "entry/scan_description.h"

#include <utility>

#include "entry/ansi_text.h"

MemberRead ReadScanDescription(ArchiveReader& archives, const std::string& path, ArchiveType type,
                               std::size_t limit, std::string* text) {
  std::string bytes;
  std::size_t which = 0;
  const MemberRead read =
      archives.ReadFirstMember(path, type, ScanDescriptionMembers, limit, &bytes, &which);
  if (read != MemberRead::Taken) return read;
  *text = ScanDescriptionMembers[which] == "FILE_ID.ANS" ? PlainAnsiText(bytes) : std::move(bytes);
  return read;
}
