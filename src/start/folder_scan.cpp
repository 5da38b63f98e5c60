/*
 * Lists one folder level through the FileSystem and sorts each entry into taken or left-out
 * records, with every name stored once in a shared buffer that records point into by offset. List
 * resets all state, calls Take for each entry (which asks Verdict for the reason and stores the
 * record), then orders both lists by name bytes. Sort may replace each taken file's date through a
 * callback, reorders the taken records by date key or name field, restarts the Next cursor and
 * rebuilds the case-folded index. Find and FileCount read that index, so they need Sort to have
 * run after List.
 */
#include "start/folder_scan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "core/ekd_layout.h"
#include "platform/ascii_case.h"

namespace {

// Seconds below divides with truncation and steps back one for a negative remainder: -1 ns gives 0
// with remainder -1, so -1; 1'500'000'000 ns gives 1.
constexpr std::int64_t NsPerSecond = 1'000'000'000;

// Whole seconds, rounded down also before 1970.
std::int64_t Seconds(std::int64_t ns) { return ns / NsPerSecond - (ns % NsPerSecond < 0 ? 1 : 0); }

// -1, 0 or 1 as the name field of `left` (the name filled with blanks to 13 characters)
// sorts before, with or after that of `right`, comparing unsigned bytes as the merge does.
int CompareNameFields(std::string_view left, std::string_view right) {
  // Padding with blanks puts "AB" before "AB!": at index 2 the blank (0x20) is below '!' (0x21).
  // Bytes past NameKeyLen are not compared, so Sort breaks such ties on the full name.
  for (std::size_t i = 0; i < Ekd::NameKeyLen; ++i) {
    const auto a = static_cast<unsigned char>(i < left.size() ? left[i] : ' ');
    const auto b = static_cast<unsigned char>(i < right.size() ? right[i] : ' ');
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

// -1, 0 or 1 as `left` sorts before, with or after `right` with a..z read as A..Z.
int CompareFolded(std::string_view left, std::string_view right) {
  return CompareIgnoringCase(left, right);
}

}  // namespace

FolderScan::FolderScan(FileSystem& files, std::string masks, std::vector<FileStamp> own_files)
    : files_(files), masks_(std::move(masks)), own_files_(std::move(own_files)) {}

int FolderScan::List(const std::string& folder) {
  names_.clear();
  taken_.clear();
  left_out_.clear();
  next_ = 0;
  // Take runs once per entry, folders included, while the listing walks the folder.
  const int error = files_.ListFolder(folder, [this](const FolderEntry& entry) { Take(entry); });
  if (error != 0) {
    // Assigning empty objects, not clearing, also gives up the storage a partly read listing grew,
    // so a failure keeps nothing.
    names_ = std::string();
    taken_ = std::vector<Record>();
    left_out_ = std::vector<Record>();
    return error;
  }
  // Shrinking drops the slack left by growth during the walk.
  names_.shrink_to_fit();
  taken_.shrink_to_fit();
  left_out_.shrink_to_fit();
  // string_view compares bytes unsigned, so "FOO.ZIP" sorts before "bar.7z".
  const auto by_name = [this](const Record& left, const Record& right) {
    return NameOf(left) < NameOf(right);
  };
  std::sort(taken_.begin(), taken_.end(), by_name);
  std::sort(left_out_.begin(), left_out_.end(), by_name);
  return 0;
}

// The order of checks decides which reason is kept when several apply: a folder named X.ZIP is a
// folder, and the run's own MASTER.ZIP is OwnFile before any mask is tried. `*fault` is written
// only once the name matches a mask.
ScanSkip FolderScan::Verdict(const FolderEntry& entry, ScanNameFault* fault) const {
  if (entry.Type == FolderEntry::Kind::Folder) return ScanSkip::SubFolder;
  if (entry.Type != FolderEntry::Kind::Regular) return ScanSkip::NotRegular;
  if (const ScanSkip never = NeverScannedName(entry.Name); never != ScanSkip::Taken) {
    return never;
  }
  for (const FileStamp& own : own_files_) {
    if (own.SameFile(entry.Stamp)) return ScanSkip::OwnFile;
  }
  if (!MatchesAnyMask(entry.Name, masks_)) return ScanSkip::NoMaskMatch;
  *fault = EkdNameFault(entry.Name);
  if (*fault != ScanNameFault::None) return ScanSkip::BadName;
  // An empty size text means the size does not fit beside the name, as with ABCDEFGH.ZIP of
  // 123456789 bytes.
  if (ScanSizeText(entry.Name, entry.Stamp.Size).empty()) return ScanSkip::SizeTooWide;
  return ScanSkip::Taken;
}

void FolderScan::Take(const FolderEntry& entry) {
  Record record;
  record.Why = Verdict(entry, &record.NameFault);
  // A name is at most a few hundred bytes on any file system; the offsets stay in 32 bits
  // up to 4 GiB of names, far beyond any folder.
  record.NameAt = static_cast<std::uint32_t>(names_.size());
  // Records hold an offset rather than a view, so names_ may reallocate while it grows without
  // leaving a record pointing at freed storage.
  record.NameLength = static_cast<std::uint32_t>(entry.Name.size());
  names_.append(entry.Name);
  record.Size = entry.Stamp.Size;
  // Nanoseconds become whole seconds here; SetDate builds a date key only for taken records.
  SetDate(record, Seconds(entry.Stamp.ModifiedNs));
  (record.Why == ScanSkip::Taken ? taken_ : left_out_).push_back(record);
}

void FolderScan::SetDate(Record& record, std::int64_t modified) {
  record.Modified = modified;
  if (record.Why != ScanSkip::Taken) return;
  const std::string date = EkdDate(static_cast<std::time_t>(modified));
  // EkdDate gives MM-DD-YY, so "01-05-26" becomes the key "260105", which compares in date order
  // within one century.
  const char key[] = {date[6], date[7], date[0], date[1], date[3], date[4]};
  std::memcpy(record.DateKey, key, sizeof key);
}

void FolderScan::Sort(ScanOrder order,
                      const std::function<std::int64_t(const ScannedFile&)>& date_of, int century) {
  if (date_of) {
    ScannedFile file;
    // date_of is asked once per taken record, and its answer replaces both the date handed out and
    // the sort key.
    for (Record& record : taken_) {
      file.Name.assign(NameOf(record));
      file.Size = record.Size;
      file.Modified = record.Modified;
      SetDate(record, date_of(file));
    }
  }
  // 0 for a year of the 1900s, 1 for one of the 2000s; the same for all without a century.
  const auto era = [century](const Record& record) {
    // With century 50, year 99 has era 0 and year 26 has era 1, so 99 sorts before 26. With
    // century below 0, every year has era 0.
    const int year = (record.DateKey[0] - '0') * 10 + (record.DateKey[1] - '0');
    return century >= 0 && year < century ? 1 : 0;
  };
  const auto before = [this, order, &era](const Record& left, const Record& right) {
    int by_key = 0;
    if (order == ScanOrder::Date) {
      by_key = era(left) - era(right);
      if (by_key == 0) by_key = std::memcmp(left.DateKey, right.DateKey, sizeof left.DateKey);
    } else {
      by_key = CompareNameFields(NameOf(left), NameOf(right));
    }
    if (by_key != 0) return by_key < 0;
    // std::sort is not stable, so ties of date or name field fall back to the full name bytes to
    // keep the order the same on every run.
    return NameOf(left) < NameOf(right);
  };
  std::sort(taken_.begin(), taken_.end(), before);
  // Positions used by Find, SizeAt and the caller's state now refer to the new order, so the
  // cursor restarts and the index is rebuilt.
  next_ = 0;
  BuildIndex();
}

void FolderScan::BuildIndex() {
  index_.clear();
  const std::size_t count = taken_.size() + left_out_.size();
  for (std::size_t at = 0; at < count; ++at) {
    const auto at32 = static_cast<std::uint32_t>(at);
    // Values below the taken count are taken positions, the rest are left-out offsets plus that
    // count. Sub-folders are omitted, so Find and FileCount see files only.
    if (Indexed(at32).Why != ScanSkip::SubFolder) index_.push_back(at32);
  }
  index_.shrink_to_fit();
  std::stable_sort(index_.begin(), index_.end(), [this](std::uint32_t left, std::uint32_t right) {
    return CompareFolded(NameOf(Indexed(left)), NameOf(Indexed(right))) < 0;
  });
}

std::pair<std::vector<std::uint32_t>::const_iterator, std::vector<std::uint32_t>::const_iterator>
FolderScan::NamesEqualTo(std::string_view name) const {
  // Both searches need index_ sorted by CompareFolded. The first finds the first name not below
  // `name`, and the second finds where the equal run ends.
  const auto low = std::partition_point(index_.begin(), index_.end(), [&](std::uint32_t at) {
    return CompareFolded(NameOf(Indexed(at)), name) < 0;
  });
  const auto high = std::partition_point(low, index_.end(), [&](std::uint32_t at) {
    return CompareFolded(NameOf(Indexed(at)), name) == 0;
  });
  return {low, high};
}

bool FolderScan::Find(std::string_view name, std::size_t* taken) const {
  const auto [low, high] = NamesEqualTo(name);
  *taken = NotFound;
  for (auto at = low; at != high; ++at) {
    // Only taken entries give a position, and the smallest is the earliest Next hands out; a name
    // held only by left-out files still returns true with NotFound.
    if (*at < taken_.size()) *taken = std::min<std::size_t>(*taken, *at);
  }
  return low != high;
}

std::size_t FolderScan::FileCount() const { return index_.size(); }

bool FolderScan::Next(ScannedFile& file) {
  if (next_ >= taken_.size()) return false;
  const Record& record = taken_[next_++];
  file.Name.assign(NameOf(record));
  file.Size = record.Size;
  file.Modified = record.Modified;
  return true;
}

void FolderScan::ForEachLeftOut(const std::function<void(const LeftOutFile&)>& each) const {
  // The view points into names_ and stays valid only while no new List runs.
  for (const Record& record : left_out_) each({NameOf(record), record.Why, record.NameFault});
}

std::size_t FolderScan::MemoryUse() const {
  return names_.capacity() + (taken_.capacity() + left_out_.capacity()) * sizeof(Record) +
         index_.capacity() * sizeof(std::uint32_t);
}
