#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "start/scan_entry.h"

// A file of a scanned folder, as handed out.
struct ScannedFile {
  std::string Name;  // as on disk
  std::uint64_t Size = 0;
  std::int64_t Modified = 0;  // seconds since 1970 (the entry's date)
};

// An entry of a scanned folder that is not taken, and why.
struct LeftOutFile {
  std::string_view Name;  // valid during the call it is handed to
  ScanSkip Why = ScanSkip::Taken;
  ScanNameFault NameFault = ScanNameFault::None;  // for BadName
};

// What the taken files are sorted by: the date key YYMMDD of their MM-DD-YY date, or the
// 13-character name field. Files of the same key stand in the byte order of their names.
enum class ScanOrder { Date, Name };

// Lists a folder (not its sub-folders), keeps the files a scan takes and what it leaves out
// with the reason, sorts the taken ones and hands them out one at a time. Each entry costs
// one record of a few dozen bytes and its name: the folder, not the master, sets the memory.
class FolderScan {
 public:
  // `masks`: comma-separated, as MatchesAnyMask reads them (empty: every name). `own_files`:
  // the stamps of the run's own files (configuration, target, new directory, report,
  // GETDIZ.BAT), never taken under any name.
  FolderScan(FileSystem& files, std::string masks, std::vector<FileStamp> own_files);

  // Lists `folder` afresh; returns 0 or the error number of the failure (nothing is kept
  // then). The taken files come out in name order until Sort is called.
  int List(const std::string& folder);
  // Sorts the taken files by `order`. With `date_of`, each file's date becomes what it gives
  // (the newest member time of an archive, say) instead of its modification time; it is asked
  // once per file.
  // `century` places two-digit years in date order as the merge does (CompareInCentury);
  // below 0 the dates compare as written.
  void Sort(ScanOrder order, const std::function<std::int64_t(const ScannedFile&)>& date_of = {},
            int century = -1);
  // Hands out the next taken file; false after the last.
  bool Next(ScannedFile& file);

  std::size_t TakenCount() const { return taken_.size(); }
  std::size_t LeftOutCount() const { return left_out_.size(); }
  // Every entry left out, in the byte order of the names.
  void ForEachLeftOut(const std::function<void(const LeftOutFile&)>& each) const;
  // The bytes the records and names of the listing hold.
  std::size_t MemoryUse() const;

  // Lookups by name with the letter case of a..z ignored, made ready by Sort. A taken file is
  // known by its position in the order Next hands the files out.
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
  // Whether the folder holds a file of that name, taken or not (a sub-folder is no file);
  // `*taken` becomes the position of the first taken file of that name, or NotFound.
  bool Find(std::string_view name, std::size_t* taken) const;
  std::uint64_t SizeAt(std::size_t position) const { return taken_[position].Size; }
  std::string_view NameAt(std::size_t position) const { return NameOf(taken_[position]); }
  // The position of the file Next handed out last.
  std::size_t LastPosition() const { return next_ - 1; }
  // The files of the folder, taken or not.
  std::size_t FileCount() const;

 private:
  // One entry: its name is names_[NameAt, NameAt + NameLength).
  struct Record {
    std::uint32_t NameAt = 0;
    std::uint32_t NameLength = 0;
    ScanSkip Why = ScanSkip::Taken;
    ScanNameFault NameFault = ScanNameFault::None;
    char DateKey[6] = {};  // YYMMDD of the date, for ScanOrder::Date
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;
  };

  void Take(const FolderEntry& entry);
  ScanSkip Verdict(const FolderEntry& entry, ScanNameFault* fault) const;
  std::string_view NameOf(const Record& record) const {
    return std::string_view(names_).substr(record.NameAt, record.NameLength);
  }
  static void SetDate(Record& record, std::int64_t modified);
  const Record& Indexed(std::uint32_t at) const {
    return at < taken_.size() ? taken_[at] : left_out_[at - taken_.size()];
  }
  void BuildIndex();
  // The part of index_ whose names equal `name` with a..z folded.
  std::pair<std::vector<std::uint32_t>::const_iterator, std::vector<std::uint32_t>::const_iterator>
  NamesEqualTo(std::string_view name) const;

  FileSystem& files_;
  std::string masks_;
  std::vector<FileStamp> own_files_;
  std::string names_;  // every name, one after the other
  std::vector<Record> taken_;
  std::vector<Record> left_out_;
  std::size_t next_ = 0;
  // Every file (taken: its position; left out: the taken count plus its place), in the order
  // of the names with a..z folded.
  std::vector<std::uint32_t> index_;
};
