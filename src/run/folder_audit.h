#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/byte_sink.h"
#include "core/run_settings.h"
#include "platform/clock.h"
#include "platform/content_hasher.h"
#include "platform/file_system.h"
#include "run/audit_finding.h"

// `talvex --audit [CONFIG]`: for every run of the configuration that scans a folder
// (/SCANDIR=), its target (MergeTo, else NewDir) against the folder: listed but missing, on
// disk but not listed, listed with another size; across all of them files of the same contents
// and a name listed in two areas. One line per finding, then a closing line. It opens nothing
// for writing and starts nothing.
class FolderAudit {
 public:
  // `progress` hears the files hashed so far and the number to hash (a terminal shows it).
  FolderAudit(FileSystem& files, ContentHasher& hasher, Clock& clock, ByteSink& out,
              std::function<void(std::size_t, std::size_t)> progress = {});

  // Audits the configuration named on `command_line` (as a run's command line names it);
  // returns the exit status: 0 clean, 5 with findings, 4 without the configuration.
  int Main(const std::string& command_line);

 private:
  // One scanned area: its folder, masks and target, and the run's own files.
  struct Area {
    std::string Folder;
    std::string Masks;
    std::string Target;
    std::vector<FileStamp> OwnFiles;
  };
  void Report(const AuditFinding& finding);

  FileSystem& files_;
  ContentHasher& hasher_;
  Clock& clock_;
  ByteSink& out_;
  std::function<void(std::size_t, std::size_t)> progress_;
  long long findings_ = 0;
};
