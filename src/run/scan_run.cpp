/*
 * Lets a run weigh its start entries against what the target lists already. Begin resets the
 * object, then either reads the target's names for /NEWONLY or builds a FolderSource over
 * /SCANDIR=. In the scan case it marks each scanned file new, listed or updated by one pass over
 * the target and fills the /DROPMISSING refusal. During the merge the run asks SkipsStartEntry for
 * each start entry and DropsTargetEntry for each target entry; AddCounts and ReportLines give the
 * totals and lines at the end. Begin must come first, because it sets settings_ and source_, and
 * source_ points into the source it returns.
 */
#include "run/scan_run.h"

#include <algorithm>

#include "core/text_fields.h"
#include "entry/diz_import.h"
#include "platform/file_failure.h"
#include "run/audit_listing.h"
#include "start/scan_entry.h"

namespace {

// Copies the text and upper-cases it, so names from the target and from start entries compare
// without regard to a..z letter case.
std::string Upper(std::string_view text) {
  std::string upper(text);
  UpperCase(upper);
  return upper;
}

std::string Count(long long count) { return std::to_string(count); }

}  // namespace

std::unique_ptr<StartSource> ScanRun::Begin(FileSystem& files, ArchiveReader& archives,
                                            const RunSettings& settings,
                                            const StartKeyRule& key_rule,
                                            const std::string& config_name, const TargetHead& head,
                                            std::vector<std::string>* refusal) {
  *this = ScanRun();
  // Kept as a pointer after the reset above, so the settings must outlive every later call.
  settings_ = &settings;
  if (settings.ScanDir.empty()) {
    // Without a scan, names are read only for /NEWONLY and only when the target could be opened;
    // null means there is no folder source.
    if (settings.NewOnly && head.Opened) ReadTargetNames(files, key_rule);
    return nullptr;
  }
  // The run's own files are never scanned, whatever their names.
  std::vector<FileStamp> own_files;
  for (const std::string* name :
       {&config_name, &settings.MergeTo, &settings.NewDir, &settings.Report}) {
    // Options left empty add no stamp; the DIZ command file is always added.
    if (!name->empty()) own_files.push_back(files.Stamp(*name));
  }
  own_files.push_back(files.Stamp(DizImport::CommandFile));
  StartKeyRule ekd_rule = key_rule;
  // The folder source writes EKD lines, so its key is read from the name at column 1 and from the
  // date at Ekd::DateColumn as written, with no date conversion. The century is passed only for
  // date keys, -1 otherwise.
  ekd_rule.NameAt = 1;
  ekd_rule.DateAt = Ekd::DateColumn;
  ekd_rule.ConvertDate = false;
  auto source = std::make_unique<FolderSource>(
      files, archives,
      FolderSourcePlan{settings.ScanDir, settings.ScanMask, own_files, settings.ScanDateNewest,
                       ekd_rule, key_rule.ByDate ? settings.Century : -1});
  // A nonzero code from Open becomes the usual open failure, shown in the tests as Error 53 for a
  // folder that does not exist.
  if (const int error = source->Open()) {
    throw FileFailure{error, " Unable to open ScanDir folder ", settings.ScanDir};
  }
  // Taken before the unique_ptr is returned; the run owns the source, and this pointer is valid
  // only while it lasts.
  source_ = source.get();
  // The comparison must come before the count below, as it turns files listed in the target from
  // new to listed or updated.
  if (head.Opened) CompareWithTarget(files, head, key_rule);
  for (std::size_t at = 0; at < source->Scan().TakenCount(); ++at) {
    if (source->StateAt(at) == ScanState::New) ++new_;
  }
  // Two refusals: a folder with no file at all, or one missing more than half of the target's
  // entries. For a master of three entries against a folder holding only A.ZIP, missing_ is 2, and
  // 2 * 2 = 4 > 3, so the run is refused. With one missing, 2 > 3 fails and the run goes on. The
  // source is returned even then; the caller must stop on a refusal.
  if (settings.DropMissing) {
    // A disk that is asleep or not mounted shows an empty folder: that must not empty a master.
    if (source->Scan().FileCount() == 0) {
      *refusal = {"Error /DROPMISSING",
                  "Folder " + settings.ScanDir + " holds no file: nothing is dropped or replaced"};
    } else if (missing_ * 2 > target_entries_) {
      *refusal = {"Error /DROPMISSING", Count(missing_) + " of " + Count(target_entries_) +
                                            " entries of " + settings.MergeTo + " are not in " +
                                            settings.ScanDir +
                                            ": more than half would go, nothing is replaced"};
    }
  }
  return source;
}

void ScanRun::CompareWithTarget(FileSystem& files, const TargetHead& head,
                                const StartKeyRule& key_rule) {
  // The sizes of each taken file are checked against the target's entries of that name. listed
  // marks a name found at all, same_size one found with an equal size.
  const FolderScan& scan = source_->Scan();
  std::vector<bool> listed(scan.TakenCount());
  std::vector<bool> same_size(scan.TakenCount());
  TargetReader target;
  target.OpenTarget(files, settings_->MergeTo);
  target.Begin(head.ByDate, key_rule.KeyLen);
  TargetItem item;
  while (target.NextTargetEntry(item)) {
    if (item.kind != TargetItem::Kind::Entry) continue;
    ++target_entries_;
    std::size_t at = FolderScan::NotFound;
    // Counted missing when the folder holds no such name; only a found position goes on to mark
    // the file.
    if (!scan.Find(EntryName(item.Line), &at)) ++missing_;
    if (at == FolderScan::NotFound) continue;
    listed[at] = true;
    // With several target entries of one name, one of equal size is enough to keep the file merely
    // listed.
    if (EntrySize(item.Line) == scan.SizeAt(at)) same_size[at] = true;
  }
  target.Close();
  for (std::size_t at = 0; at < listed.size(); ++at) {
    if (!listed[at]) continue;
    // B.ZIP listed with size 3 but 7 on disk becomes Updated with /UPDATECHANGED; without the
    // option, or with a size match, it becomes Listed.
    const bool update = settings_->UpdateChanged && !same_size[at];
    source_->SetState(at, update ? ScanState::Updated : ScanState::Listed);
    ++(update ? updated_ : listed_);
  }
}

void ScanRun::ReadTargetNames(FileSystem& files, const StartKeyRule& key_rule) {
  TargetReader target;
  const TargetHead head = target.OpenTarget(files, settings_->MergeTo);
  target.Begin(head.ByDate, key_rule.KeyLen);
  TargetItem item;
  while (target.NextTargetEntry(item)) {
    if (item.kind != TargetItem::Kind::Entry) continue;
    // Each name's offset is taken before it is appended, and the NUL after it lets a string_view
    // from that offset stop at the name's end.
    name_at_.push_back(static_cast<std::uint32_t>(names_.size()));
    names_ += Upper(EntryName(item.Line));
    names_ += '\0';
  }
  target.Close();
  // Only the names and their 32-bit offsets stay, trimmed to size; the target's lines themselves
  // are not kept.
  names_.shrink_to_fit();
  name_at_.shrink_to_fit();
  // The offsets are sorted by the names they point at, so TargetLists can search them by binary
  // search.
  std::sort(name_at_.begin(), name_at_.end(), [this](std::uint32_t left, std::uint32_t right) {
    return std::string_view(names_.data() + left) < std::string_view(names_.data() + right);
  });
}

bool ScanRun::TargetLists(std::string_view name) const {
  const std::string upper = Upper(name);
  // lower_bound over the sorted offsets finds the first name not below the upper-cased one; a
  // match needs that name to be equal.
  const auto found = std::lower_bound(name_at_.begin(), name_at_.end(), upper,
                                      [this](std::uint32_t at, const std::string& key) {
                                        return std::string_view(names_.data() + at) < key;
                                      });
  return found != name_at_.end() && std::string_view(names_.data() + *found) == upper;
}

bool ScanRun::SkipsStartEntry(const StartItem& item) {
  // Only a run without a scan and with target names leaves start entries out.
  if (source_ != nullptr || name_at_.empty()) return false;
  // The name is taken from its field in the start line, blanks trimmed, then cut by EntryName as
  // target names are, so both sides compare alike.
  std::string name(FieldAt(item.Line, settings_->StartNameAt, Ekd::NameLength));
  TrimBlanks(name);
  name = std::string(EntryName(name));
  // An empty name is never left out.
  if (name.empty() || !TargetLists(name)) return false;
  ++newonly_left_out_;
  // Every entry left out is counted, and its place and name go to the listed lines.
  lines_.Add("newonly: " + settings_->StartDir + ":" + Count(item.LineNumber) + " " + Quoted(name) +
             " listed already, left out");
  return true;
}

bool ScanRun::DropsScannedEntry(const TargetItem& item) {
  if (item.kind != TargetItem::Kind::Entry) return false;
  const FolderScan& scan = source_->Scan();
  const std::string_view name = EntryName(item.Line);
  std::size_t at = FolderScan::NotFound;
  const bool held = scan.Find(name, &at);
  // Dropped when /DROPMISSING is on and the folder lacks the name; replaced when the scan marked
  // its file Updated.
  const bool drop = settings_->DropMissing && !held;
  const bool replace = at != FolderScan::NotFound && source_->StateAt(at) == ScanState::Updated;
  if (!drop && !replace) return false;
  const std::string where = settings_->MergeTo + ":" + Count(item.LineNumber) + " " + Quoted(name);
  if (drop) {
    // Only drops are counted here; replacements were counted as updated in CompareWithTarget.
    ++dropped_;
    lines_.Add("scan: " + where + " dropped, not in " + settings_->ScanDir);
  } else {
    // The new size is written with commas, as in "size now 7" or 1,234,567.
    lines_.Add("scan: " + where + " replaced: size now " + SizeWithCommas(scan.SizeAt(at)));
  }
  return true;
}

void ScanRun::AddCounts(long long* bad_names, long long* bad_sizes) const {
  // Without a scan nothing is added.
  if (source_ == nullptr) return;
  source_->Scan().ForEachLeftOut([&](const LeftOutFile& file) {
    // Only bad names and sizes too wide count; files skipped for other reasons leave the totals
    // alone.
    if (file.Why == ScanSkip::BadName) ++*bad_names;
    if (file.Why == ScanSkip::SizeTooWide) ++*bad_sizes;
  });
}

std::vector<std::string> ScanRun::ReportLines() const {
  std::vector<std::string> report;
  if (source_ != nullptr) {
    const FolderScan& scan = source_->Scan();
    // A summary line such as "scan UP: 4 files taken: 4 new, 0 listed, 0 updated; 0 target entries
    // dropped".
    report.push_back("scan " + settings_->ScanDir + ": " +
                     Count(static_cast<long long>(scan.TakenCount())) +
                     " files taken: " + Count(new_) + " new, " + Count(listed_) + " listed, " +
                     Count(updated_) + " updated; " + Count(dropped_) + " target entries dropped");
    ListedLines files(RunReport::ListedLimit);
    for (std::size_t at = 0; at < scan.TakenCount(); ++at) {
      // Indexed by the ScanState value, so this order must follow that enum's.
      static constexpr const char* States[] = {"new", "listed already", "updated"};
      files.Add("scan: " + Quoted(scan.NameAt(at)) + " " +
                States[static_cast<int>(source_->StateAt(at))]);
    }
    scan.ForEachLeftOut([&](const LeftOutFile& file) {
      // Only these three reasons get a line; files skipped for other reasons, such as the hidden
      // ones in the tests, are not named.
      if (file.Why != ScanSkip::BadName && file.Why != ScanSkip::SizeTooWide &&
          file.Why != ScanSkip::NotRegular) {
        return;
      }
      std::string why = ScanSkipText(file.Why);
      // A bad name is told by its particular fault, such as "blank in name", rather than by the
      // general reason.
      if (file.Why == ScanSkip::BadName) why = ScanNameFaultText(file.NameFault);
      files.Add("scan: " + Quoted(file.Name) + " left out: " + why);
    });
    // Scanned files and left-out files share one list under one limit.
    for (std::string& line : files.Lines("files left out")) report.push_back(std::move(line));
  } else if (!name_at_.empty()) {
    // Without a scan, /NEWONLY gives its single count line.
    report.push_back("newonly: " + Count(newonly_left_out_) +
                     " start entries left out as listed in " + settings_->MergeTo);
  }
  // The per-entry lines of SkipsStartEntry or DropsScannedEntry come last.
  for (std::string& line : lines_.Lines("entries")) report.push_back(std::move(line));
  return report;
}
