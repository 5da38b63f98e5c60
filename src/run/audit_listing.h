#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/audit_finding.h"

// A file of a scanned folder as the audit compares it.
struct DiskFile {
  std::string Name;
  std::uint64_t Size = 0;
};

// The file name of an EKD entry line: its name field (from column 2 when column 1 is "=")
// up to the first blank.
std::string_view EntryName(std::string_view line);
// The size of an EKD entry line: the digits (commas between them allowed) that end at column
// 21, after the name; none when that column holds no digit.
std::optional<std::uint64_t> EntrySize(std::string_view line);

// Compares the entries of one target with the files of its folder: an entry whose file is
// missing, an entry whose size differs from the file's, a file no entry lists. Names are
// compared without regard to the case of a..z; a name that exists exactly as listed is taken
// before one that differs in case.
class ListingAudit {
 public:
  // `target` and `folder` as configured, for the finding lines; `files` the files a scan of
  // the folder takes.
  ListingAudit(std::string target, std::string folder, std::vector<DiskFile> files);

  // One line of the target, read at `line_number`; only entry lines are looked at.
  void Line(std::string_view line, long long line_number, std::vector<AuditFinding>& findings);
  // The files of the folder that no entry listed, in byte order of their names.
  void Finish(std::vector<AuditFinding>& findings);

 private:
  std::string target_;
  std::string folder_;
  std::vector<DiskFile> files_;     // sorted by the upper-case form of the name, then the name
  std::vector<std::string> upper_;  // the upper-case forms, in the same order
  std::vector<bool> listed_;
};
