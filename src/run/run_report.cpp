/*
 * Collects a run's report and writes it to the report file. Begin resets the object and opens the
 * file for appending. The run's parts then call the RunWatcher overrides for each start entry,
 * target entry and written line, and these update counters, lists capped at fixed limits and
 * per-input order checks. Finish turns all of it into one block of CR LF lines and writes it. The
 * free functions decide whether the report would land on one of the run's own files, warn of file
 * names that differ only in letter case, and quote fields for report lines.
 */
#include "run/run_report.h"

#include <cstdio>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "entry/diz_import.h"
#include "platform/error_numbers.h"
#include "platform/file_failure.h"
#include "start/entry_fault.h"

namespace {

// Each value is reduced modulo its printed width so the text always fits the buffer: a year of
// 12345 prints as 2345.
std::string Stamp(const DateTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.Day.Year % 10000,
                now.Day.Month % 100, now.Day.Day % 100, now.Hour % 100, now.Minute % 100,
                now.Second % 100);
  return text;
}

// The name of an entry line (EKD columns 1 to 13) as names are compared: trimmed and with
// a..z in upper case.
std::string NameOf(std::string_view record) {
  // A record shorter than the name columns gives the whole record.
  std::string name(record.substr(0, Ekd::NameLength));
  TrimBlanks(name);
  UpperCase(name);
  return name;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  // The cast keeps bytes of 128 and above as they are; only bytes below 32 become "?".
  for (char c : text) quoted += static_cast<unsigned char>(c) < 32 ? '?' : c;
  return quoted + '"';
}

std::string QuotedField(std::string_view field) {
  // Only trailing blanks are cut, so leading blanks stay inside the quotes; a field that is empty
  // or all blanks gives two quote marks.
  std::size_t end = field.find_last_not_of(' ');
  return Quoted(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

const char* ReportClash(const RunSettings& settings, const std::string& config_name,
                        FileSystem& files) {
  const std::string report = files.Locate(settings.Report);
  // By identity as well as by name: a link, "." or ".." parts or an absolute path name one
  // file in many ways.
  const FileStamp report_file = files.Stamp(settings.Report);
  const std::pair<const char*, const std::string*> names[] = {{"Config", &config_name},
                                                              {"StartDir", &settings.StartDir},
                                                              {"MergeTo", &settings.MergeTo},
                                                              {"NewDir", &settings.NewDir}};
  // The kinds are checked in this order and the first match is returned, so a report file that is
  // both the config and the start directory is reported as "Config".
  for (const auto& [kind, name] : names) {
    // An option left unset names no file, so it cannot clash.
    if (name->empty()) continue;
    if (files.Locate(*name) == report || files.Stamp(*name).SameFile(report_file)) return kind;
  }
  return nullptr;
}

std::string OtherCaseText(FileSystem& files, const char* kind, const std::string& name) {
  if (name.empty()) return {};
  // With others {"A.DIR", "a.Dir"} the loop adds ", A.DIR" and then " and a.Dir"; with one other
  // it adds only " and" and that name.
  const std::vector<std::string> others = files.OtherCaseNames(name);
  if (others.empty()) return {};
  const std::string used = files.Locate(name);
  std::string text = std::string(kind) + " " + name + " matches " + used;
  for (std::size_t i = 0; i < others.size(); ++i) {
    text += (i + 1 == others.size() ? " and " : ", ") + others[i];
  }
  return text + ", which differ only in letter case: the run uses " + used;
}

RunReport::RunReport(const RunSettings& settings, const RunLayout& layout, FileSystem& files,
                     Clock& clock)
    : settings_(&settings), layout_(&layout), files_(&files), clock_(&clock) {}

// Close comes first so an earlier run's report is committed before the object is replaced;
// assigning a fresh report then clears every count and list while keeping the same settings,
// layout, files and clock.
void RunReport::Begin(const std::string& config_name, int run_number) {
  Close();
  *this = RunReport(*settings_, *layout_, *files_, *clock_);
  // With no report file set, file_ stays null: Active is false and Finish returns 0 for the whole
  // run.
  if (settings_->Report.empty()) return;
  // The clash is checked before opening so that appending never adds lines to an input or to the
  // new directory.
  if (const char* clash = ReportClash(*settings_, config_name, *files_)) {
    throw FileFailure{FileError::PathFileAccess,
                      std::string("Report file is the ") + clash + " file: ", settings_->Report};
  }
  if (int error = files_->OpenForAppend(settings_->Report, &file_)) {
    // Reset so that a failed open leaves the report inactive.
    file_.reset();
    throw FileFailure{error, "Unable to open Report file ", settings_->Report};
  }
  stamp_ = Stamp(clock_->Now());
  config_name_ = config_name;
  run_number_ = run_number;
  // When /SCANDIR= is set, the report names the scanned folder as the start.
  start_name_ = settings_->ScanDir.empty() ? settings_->StartDir : settings_->ScanDir;
  target_name_ = settings_->MergeTo;
  new_name_ = settings_->NewDir;
  no_diz_command_ = NoDizCommand(*settings_, *files_);
  const std::pair<const char*, const std::string*> names[] = {
      {"StartDir", &start_name_}, {"MergeTo", &target_name_}, {"NewDir", &new_name_}};
  for (const auto& [kind, name] : names) {
    const std::string text = OtherCaseText(*files_, kind, *name);
    if (!text.empty()) name_warnings_.push_back("warning: " + text);
  }
}

int RunReport::Finish(const std::string& ending) {
  if (!file_) return 0;
  // block_written_ is set before the write, so a later call writes only a first line even if this
  // write failed.
  const std::string text = block_written_ ? FirstLine(ending) : BlockText(ending);
  block_written_ = true;
  const int error = file_->Write(text.data(), text.size());
  // After a failed write the report is closed, so later Finish calls return 0 and write nothing.
  if (error != 0) file_.reset();
  return error;
}

void RunReport::Close() {
  if (!file_) return;
  file_->Commit();  // what was written stays whatever closing it says
  file_.reset();
}

std::string RunReport::FirstLine(const std::string& ending) const {
  return stamp_ + " " + config_name_ + " run " + Number(run_number_) + ": " + ending + "\r\n";
}

std::string RunReport::BlockText(const std::string& ending) const {
  std::string text = FirstLine(ending);
  auto line = [&text](const std::string& fact) { text += "  " + fact + "\r\n"; };
  line("start " + start_name_ + ": " + Number(start_read_) + " entries read, " +
       Number(start_written_) + " written, " + Number(start_left_out_) + " left out");
  for (const std::string& listed : left_out_) line(listed);
  // left_out_ holds at most ListedLimit lines: 1003 left out gives 1000 listed lines and "3 more
  // not listed".
  if (start_left_out_ > static_cast<long long>(left_out_.size())) {
    line("left out: " + Number(start_left_out_ - static_cast<long long>(left_out_.size())) +
         " more not listed");
  }
  for (const std::string& scanned : scan_lines_) line(scanned);
  if (target_name_.empty()) {
    line("target none");
  } else {
    line("target " + target_name_ + ": " + Number(target_copied_) + " entries copied");
  }
  line(std::string("order ") + (settings_->TargetSortedByDate ? "date" : "name"));
  line(layout_->LineLen > 0 ? "record length " + Number(layout_->LineLen) : "record length unknown");
  line("new " + new_name_ + ": " + Number(lines_written_) + " lines written, " +
       Number(extended_lines_) + " extended lines, " + Number(comment_lines_) + " comment lines" +
       (settings_->DropComments
            ? ", " + Number(comments_dropped_) + " start comment lines dropped (/DROPCOMMENTS)"
            : std::string()));
  if (unlocked_) {
    line("warning: no lock taken (neither the folder of " + new_name_ +
         " nor the target could be locked): other runs writing it were not kept out");
  }
  if (settings_->StartUseDiz) {
    line("diz: " + Number(diz_taken_) + " descriptions taken, " + Number(diz_missing_) +
         " archives without FILE_ID.DIZ, " + Number(archives_missing_) + " archives not found");
    if (no_diz_command_) line("diz: GETDIZ.BAT missing: no description taken from archives");
    const std::pair<const ListedLines*, const char*> lists[] = {
        {&archives_not_found_, "archives not found"},
        {&archives_unreadable_, "archives that could not be read"},
        {&archives_without_diz_, "archives without FILE_ID.DIZ"}};
    for (const auto& [list, what] : lists) {
      for (const std::string& listed : list->Lines(what)) line("diz: " + listed);
    }
  }
  // Both inputs are reported the same way; the pointer comparison picks the file name for the
  // count line.
  for (const OrderWatch* watch : {&start_order_, &target_order_}) {
    for (const std::string& listed : watch->listed) line(listed);
    if (watch->backwards > static_cast<long long>(watch->listed.size())) {
      const std::string& file = watch == &start_order_ ? start_name_ : target_name_;
      line("warning: " + Number(watch->backwards - static_cast<long long>(watch->listed.size())) +
           " more keys out of order in " + file);
    }
  }
  for (const std::string& listed : merged_twice_listed_) line(listed);
  if (merged_twice_ > static_cast<long long>(merged_twice_listed_.size())) {
    line("warning: " + Number(merged_twice_ - static_cast<long long>(merged_twice_listed_.size())) +
         " more uploads merged twice not listed");
  }
  if (groups_over_limit_ > 0) {
    line("warning: " + Number(groups_over_limit_) + " keys with more than " +
         Number(static_cast<long long>(NamesPerKeyLimit)) + " start entries (first " +
         first_key_over_limit_ + "): only the first " +
         Number(static_cast<long long>(NamesPerKeyLimit)) +
         " of a key checked for uploads merged twice");
  }
  for (const std::string& warning : name_warnings_) line(warning);
  if (header_pushed_off_) {
    line("warning " + new_name_ +
         ":1 first line is no longer the header line of the target: the next run reads it "
         "without that header");
  }
  return text;
}

std::string RunReport::KeyText(const MergeKey& key) const {
  // A key of a date-sorted run is printed raw with control bytes as "?"; a key of a name-sorted
  // run is trimmed and quoted.
  if (settings_->TargetSortedByDate) {
    std::string text(key.View());
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 32) c = '?';
    }
    return text;
  }
  return QuotedField(key.View());
}

void RunReport::WatchOrder(OrderWatch& watch, const std::string& file, const char* what,
                           long long line_number, const MergeKey& key) {
  // The settings' century reaches the comparison only for date order.
  const int century = settings_->TargetSortedByDate ? settings_->Century : -1;
  // Only a drop counts, and equal keys pass. The previous key is then replaced by the lower one,
  // so keys 5, 3, 4 give one warning (3 after 5), and 4 is compared with 3.
  if (watch.seen && CompareInCentury(key, watch.previous, century) < 0) {
    if (++watch.backwards <= OrderWarningLimit) {
      watch.listed.push_back("warning " + file + ":" + Number(line_number) + " key " +
                             KeyText(key) + " after " + KeyText(watch.previous) + " at line " +
                             Number(watch.previous_line) + ": " + what + " not in " +
                             (settings_->TargetSortedByDate ? "date" : "name") + " order");
    }
  }
  watch.previous = key;
  watch.previous_line = line_number;
  watch.seen = true;
}

// The line, its number and its key are kept because StartLeftOut, StartWritten and DizImported
// carry no line and refer to the last entry given here.
void RunReport::StartEntry(long long line_number, std::string_view line, const MergeKey& key) {
  ++start_read_;
  entry_line_number_ = line_number;
  entry_line_.assign(line);
  entry_key_ = key;
  WatchOrder(start_order_, start_name_, "start directory", line_number, key);
}

void RunReport::StartLeftOut(EntryFault fault) {
  ++start_left_out_;
  // An Invalid fault is narrowed by looking at the kept line with the run's settings.
  if (fault == EntryFault::Invalid) fault = ConversionFault(entry_line_, *settings_);
  if (static_cast<int>(left_out_.size()) < ListedLimit) {
    left_out_.push_back("left out " + start_name_ + ":" + Number(entry_line_number_) + " " +
                        QuotedField(FieldAt(entry_line_, layout_->StartNameAt, Ekd::NameLength)) +
                        " " + FaultText(fault));
  }
}

void RunReport::StartExcluded(long long line_number, std::string_view line,
                              std::string_view reason) {
  ++start_left_out_;
  if (static_cast<int>(left_out_.size()) < ListedLimit) {
    left_out_.push_back("left out " + start_name_ + ":" + Number(line_number) + " " +
                        QuotedField(line) + " " + std::string(reason));
  }
}

void RunReport::StartWritten(std::string_view record) {
  ++start_written_;
  // A new group starts whenever the written entry's key differs from the group's, and the names of
  // the previous group are dropped.
  if (!group_open_ || !(entry_key_ == group_key_)) {
    group_key_ = entry_key_;
    group_open_ = true;
    group_full_ = false;
    group_names_.clear();
  }
  if (group_names_.size() >= NamesPerKeyLimit) {
    // group_full_ makes each group count once; the post-increment is 0 only for the first group
    // over the limit, whose key is the one kept.
    if (!group_full_ && groups_over_limit_++ == 0) first_key_over_limit_ = KeyText(group_key_);
    group_full_ = true;
    return;
  }
  // emplace keeps the first line number when one name appears twice under one key.
  group_names_.emplace(NameOf(record), entry_line_number_);
}

void RunReport::DizImported(DizOutcome outcome) {
  switch (outcome) {
    case DizOutcome::NotAnArchive:
      // Entries that are not archives are neither counted nor listed.
      break;
    case DizOutcome::ArchiveMissing:
      ++archives_missing_;
      archives_not_found_.Add(DizEntryText("archive not found"));
      break;
    case DizOutcome::NoDiz:
      ++diz_missing_;
      archives_without_diz_.Add(DizEntryText("no FILE_ID.DIZ in the archive"));
      break;
    case DizOutcome::Unreadable:
      ++diz_missing_;
      archives_unreadable_.Add(DizEntryText("archive could not be read"));
      break;
    case DizOutcome::Taken:
      ++diz_taken_;
      break;
  }
}

std::string RunReport::DizEntryText(const char* what) const {
  return start_name_ + ":" + Number(entry_line_number_) + " " +
         QuotedField(FieldAt(entry_line_, layout_->StartNameAt, Ekd::NameLength)) + ": " + what;
}

// The check of uploads merged twice relies on the merge order: the target entries of a key come
// after the start entries of that key.
void RunReport::TargetEntry(long long line_number, std::string_view line, const MergeKey& key) {
  ++target_copied_;
  WatchOrder(target_order_, target_name_, "target", line_number, key);
  if (!group_open_) return;
  // A target key below the group's key is ignored and the group stays open; a greater one closes
  // it.
  if (group_key_ < key) {
    // The merge is past this key: its start names are no longer needed.
    group_open_ = false;
    group_names_.clear();
    return;
  }
  if (!(key == group_key_)) return;
  auto found = group_names_.find(NameOf(line));
  if (found == group_names_.end()) return;
  // Every match is counted, but only the first ListedLimit are listed; BlockText adds the rest as
  // a single count.
  if (++merged_twice_ <= ListedLimit) {
    merged_twice_listed_.push_back("warning " + target_name_ + ":" + Number(line_number) + " " +
                                   QuotedField(found->first) + " key " + KeyText(key) +
                                   " also at " + start_name_ + ":" + Number(found->second) +
                                   ": the same upload merged twice");
  }
}

void RunReport::LineWritten(std::string_view record) {
  // Only the first written line is checked, and only when the target had a header: if that line no
  // longer starts with the header mark, the header was pushed off.
  if (lines_written_++ == 0 && !target_header_.empty()) {
    header_pushed_off_ = !record.starts_with(Ekd::HeaderMark);
  }
  switch (KindOf(record)) {
    case LineKind::Extended:
      ++extended_lines_;
      break;
    case LineKind::Comment:
      ++comment_lines_;
      break;
    default:
      break;
  }
}
