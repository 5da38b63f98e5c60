#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One finding of `talvex --audit`, and its line.
enum class AuditKind {
  Missing,      // listed, but no such file in the folder
  SizeDiffers,  // listed with another size than the file has
  Unlisted,     // a file of the folder that no entry lists
  SameContent,  // a file with the same contents as another
  ListedTwice,  // a name listed in two areas
  Unreadable,   // a file that could not be read for its contents
};

struct AuditFinding {
  AuditKind Kind = AuditKind::Missing;
  std::string Where;   // the target's name; for SameContent and Unreadable the file's path
  long long Line = 0;  // the line of the target; 0 for none
  std::string Name;    // the file's name
  std::string Folder;  // the folder as configured
  std::uint64_t ListedSize = 0;
  std::uint64_t DiskSize = 0;
  std::string Other;  // SameContent: the other file's path; ListedTwice: "target:line"
  int Error = 0;      // Unreadable: the error number
};

// The finding as one line, in the form of --check's lines ("WHERE:LINE: text"), e.g.
//   AREA1\MASTER.DIR:120: FOO.ZIP listed, not in \FILES\AREA1\ (and no more)
// Names and paths are written as they are, control bytes shown as "?".
std::string AuditLine(const AuditFinding& finding);

// `name` in `folder` as the configuration writes paths: a "\" between them unless the folder
// ends in one (or in "/"), none after an empty folder.
std::string PathIn(std::string_view folder, std::string_view name);
