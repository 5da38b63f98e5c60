/*
 * Renders an AuditFinding as one line: Place gives the "WHERE:LINE: " prefix, AuditLine adds the
 * wording of the kind, and all text from the finding goes through Shown. PathIn joins a folder and
 * a name.
 */
#include "run/audit_finding.h"

#include "start/scan_entry.h"

namespace {

// A file name may hold any byte; a line feed or an escape sequence must not break or colour
// the line.
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& byte : shown) {
    // Only bytes 0 to 31 and 127 are replaced; bytes from 128 up, such as 0xe9, are kept.
    if (static_cast<unsigned char>(byte) < 32 || byte == 127) byte = '?';
  }
  return shown;
}

std::string Place(const AuditFinding& finding) {
  std::string place = Shown(finding.Where);
  // A Line of 0 or less leaves out ":LINE", giving "WHERE: ".
  if (finding.Line > 0) place += ":" + std::to_string(finding.Line);
  return place + ": ";
}

}  // namespace

std::string PathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // Nothing is added after an empty folder or one ending in "\" or "/", so "\FILES\AREA1" and
  // "A.ZIP" give "\FILES\AREA1\A.ZIP".
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path.append(name);
}

std::string AuditLine(const AuditFinding& finding) {
  const std::string name = Shown(finding.Name);
  const std::string folder = Shown(finding.Folder);
  switch (finding.Kind) {
    case AuditKind::Missing:
      return Place(finding) + name + " listed, not in " + folder;
    case AuditKind::SizeDiffers:
      return Place(finding) + name + " listed with " + SizeWithCommas(finding.ListedSize) +
             " bytes, " + SizeWithCommas(finding.DiskSize) + " in " + folder;
    case AuditKind::Unlisted:
      return Place(finding) + name + " in " + folder + ", not listed";
    case AuditKind::SameContent:
      return Place(finding) + "same content as " + Shown(finding.Other);
    case AuditKind::ListedTwice:
      return Place(finding) + name + " also listed at " + Shown(finding.Other);
    case AuditKind::Unreadable:
      return Place(finding) + "not read, error " + std::to_string(finding.Error);
  }
  return Place(finding);
}
