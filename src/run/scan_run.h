#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_layout.h"
#include "core/run_settings.h"
#include "merge/target_reader.h"
#include "platform/archive_reader.h"
#include "platform/file_system.h"
#include "run/listed_lines.h"
#include "run/run_report.h"
#include "start/folder_source.h"
#include "start/start_item.h"

// What a run does with what its target lists already: the scan of an upload folder
// (/SCANDIR=) compared with the target before the merge (a file listed there goes no further,
// one listed with another size replaces its entry with /UPDATECHANGED, an entry whose file is
// gone is dropped with /DROPMISSING), and /NEWONLY for start listings. The target is read once
// more for it; what is kept grows with the folder (a scan) or with the target's names
// (/NEWONLY with a listing), never with the target's lines.
class ScanRun {
 public:
  // Made ready for a run: for a scan, lists the folder (throws FileFailure when it cannot be
  // listed) and returns its source; else null. `refusal` gets the lines of a /DROPMISSING
  // refusal, two of them (the run must not go on then).
  std::unique_ptr<StartSource> Begin(FileSystem& files, ArchiveReader& archives,
                                     const RunSettings& settings, const StartKeyRule& key_rule,
                                     const std::string& config_name, const TargetHead& head,
                                     std::vector<std::string>* refusal);
  // A start entry of a listing that /NEWONLY leaves out because the target lists its name.
  bool SkipsStartEntry(const StartItem& item);
  // A target entry that goes: its file is gone (/DROPMISSING) or replaced (/UPDATECHANGED).
  // (Asked for every target entry: a run without a scan answers here, inline.)
  bool DropsTargetEntry(const TargetItem& item) {
    return source_ != nullptr && DropsScannedEntry(item);
  }
  // Adds the scan's counts to the invalid names and sizes of the run's screen line.
  void AddCounts(long long* bad_names, long long* bad_sizes) const;
  // The scan's lines for the run's report.
  std::vector<std::string> ReportLines() const;

 private:
  bool DropsScannedEntry(const TargetItem& item);
  void CompareWithTarget(FileSystem& files, const TargetHead& head, const StartKeyRule& key_rule);
  void ReadTargetNames(FileSystem& files, const StartKeyRule& key_rule);
  bool TargetLists(std::string_view name) const;

  const RunSettings* settings_ = nullptr;
  FolderSource* source_ = nullptr;  // owned by the run while it lasts
  long long target_entries_ = 0;
  long long missing_ = 0;  // target entries whose file the folder does not hold
  long long new_ = 0;
  long long listed_ = 0;
  long long updated_ = 0;
  long long dropped_ = 0;
  long long newonly_left_out_ = 0;
  ListedLines lines_{RunReport::ListedLimit};
  // /NEWONLY with a listing: the target's names with a..z upper-cased, each ended by a NUL,
  // and where each begins, in the order of the names.
  std::string names_;
  std::vector<std::uint32_t> name_at_;
};
