/*
 * Turns the files of an upload folder into start items. Open lists and sorts the folder through
 * FolderScan, optionally dating each archive by its newest member, and marks every taken file New.
 * Next hands out the taken files in sorted order, skipping any marked Listed, and builds each
 * entry line, key and path.
 */
#include "start/folder_source.h"

#include <utility>

#include "platform/ascii_case.h"
#include "start/scan_entry.h"

bool ArchiveTypeOfName(std::string_view name, ArchiveType* type) {
  // The last dot decides, so "A.B.ZIP" is a zip. A name without a dot has no type.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = UpperCased(name.substr(dot + 1));
  if (extension == "ZIP") {
    *type = ArchiveType::Zip;
  } else if (extension == "7Z") {
    *type = ArchiveType::SevenZip;
  } else {
    return false;
  }
  return true;
}

FolderSource::FolderSource(FileSystem& files, ArchiveReader& archives, FolderSourcePlan plan)
    : archives_(archives), plan_(std::move(plan)), scan_(files, plan_.Masks, plan_.OwnFiles) {}

std::string FolderSource::PathOf(std::string_view name) const {
  std::string path = plan_.Folder;
  // "UP" and "A.ZIP" give "UP\A.ZIP". An empty folder leaves the name alone, and a trailing
  // separator of either kind is kept.
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path.append(name);
  return path;
}

std::int64_t FolderSource::DateOf(const ScannedFile& file) {
  ArchiveType type;
  std::int64_t newest = 0;
  // Other extensions, or a read that does not return Taken, keep the modification time.
  if (ArchiveTypeOfName(file.Name, &type) &&
      archives_.NewestMemberTime(PathOf(file.Name), type, &newest) == MemberRead::Taken) {
    return newest;
  }
  return file.Modified;
}

int FolderSource::Open() {
  if (const int error = scan_.List(plan_.Folder)) return error;
  std::function<std::int64_t(const ScannedFile&)> date_of;
  if (plan_.NewestDate) date_of = [this](const ScannedFile& file) { return DateOf(file); };
  scan_.Sort(plan_.KeyRule.ByDate ? ScanOrder::Date : ScanOrder::Name, date_of, plan_.Century);
  // One state per taken position, in the order Sort left.
  states_.assign(scan_.TakenCount(), ScanState::New);
  return 0;
}

bool FolderSource::Next(StartItem& item) {
  while (scan_.Next(file_)) {
    const std::size_t position = scan_.LastPosition();
    if (states_[position] == ScanState::Listed) continue;
    item = StartItem();
    // Names and sizes that cannot stand in the line were left out by the scan.
    MakeScanEntryLine(file_.Name, file_.Size, static_cast<std::time_t>(file_.Modified), "",
                      item.Line);
    BuildStartKey(item.Line, plan_.KeyRule, item.Key);
    // Line numbers count from 1 over sorted positions, so files passed over leave gaps.
    item.LineNumber = static_cast<long long>(position) + 1;
    item.Path = PathOf(file_.Name);
    return true;
  }
  return false;
}
