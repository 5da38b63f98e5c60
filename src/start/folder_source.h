#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive_reader.h"
#include "platform/file_system.h"
#include "start/folder_scan.h"
#include "start/start_item.h"

// What a scanned file is to a run that merges into a target: new, listed there already (it
// goes no further), or listed with another size (its entry replaces the listed one).
enum class ScanState : std::uint8_t { New, Listed, Updated };

struct FolderSourcePlan {
  std::string Folder;
  std::string Masks;                // as MatchesAnyMask reads them; empty: every name
  std::vector<FileStamp> OwnFiles;  // the run's own files, never taken
  bool NewestDate = false;          // a readable archive's date is its newest member's
  StartKeyRule KeyRule;             // the key rule of listings, over the EKD columns
  int Century = -1;                 // as the merge places two-digit years (date order)
};

// The files of an upload folder as start entries: each an EKD entry line (name, size with
// commas to column 21, date MM-DD-YY at column 24, no description yet), in key order, with the
// path of the file for its description. Files marked Listed are passed over.
class FolderSource : public StartSource {
 public:
  FolderSource(FileSystem& files, ArchiveReader& archives, FolderSourcePlan plan);

  // Lists and sorts the folder; 0 or the error number of the listing.
  int Open();
  bool Next(StartItem& item) override;
  void Close() override {}

  const FolderScan& Scan() const { return scan_; }
  const std::string& Folder() const { return plan_.Folder; }
  // The path of a file of the folder.
  std::string PathOf(std::string_view name) const;
  ScanState StateAt(std::size_t position) const { return states_[position]; }
  void SetState(std::size_t position, ScanState state) { states_[position] = state; }

 private:
  std::int64_t DateOf(const ScannedFile& file);

  ArchiveReader& archives_;
  FolderSourcePlan plan_;
  FolderScan scan_;
  std::vector<ScanState> states_;  // by position
  ScannedFile file_;
};

// The archive type a file name stands for (by its extension, a..z folded), or false.
bool ArchiveTypeOfName(std::string_view name, ArchiveType* type);
