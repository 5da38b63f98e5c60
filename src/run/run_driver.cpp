#include "run/run_driver.h"

#include <algorithm>

#include "console/signed_text.h"
#include "core/text_fields.h"
#include "platform/error_numbers.h"
#include "platform/file_failure.h"
#include "platform/interrupts.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "run/command_line.h"
#include "run/start_source_choice.h"

namespace {

constexpr const char* SecondBannerLine =
    "Brings file directories into the EKD layout and merges them by date or by name";

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

// "YY >= 80 is 19YY" for a century of 80.
std::string CenturyText(int century) {
  const std::string yy = {static_cast<char>('0' + century / 10),
                          static_cast<char>('0' + century % 10)};
  return "YY >= " + yy + " is 19YY, below 20YY";
}

}  // namespace

RunDriver::RunDriver(Platform platform)
    : platform_(platform),
      console_(platform.console),
      config_(settings_, platform.console, platform.clock),
      diz_(settings_, platform.files, platform.commands, platform.archives),
      assembler_(settings_, diz_),
      report_(settings_, layout_, platform.files, platform.clock) {}

int RunDriver::FinishReport(const std::string& ending) {
  const int error = report_.Finish(ending);
  report_.Close();
  watcher_ = nullptr;
  return error;
}

int RunDriver::AbortReport(std::initializer_list<std::string> lines, int status) {
  std::string ending = status == ExitStatus::FileFailure ? "ended by a file failure:"
                                                         : "ended by a record length check:";
  for (std::string line : lines) {
    TrimBlanks(line);
    ending += ' ' + line;
  }
  const int report_error = FinishReport(ending + " (status " + std::to_string(status) + ")");
  console_.BeginAbortReport();
  for (const std::string& line : lines) console_.PrintLine(line);
  if (report_error != 0) {
    console_.PrintLine("Error" + SignedForm(report_error));
    console_.PrintLine("Unable to write to Report file " + settings_.Report);
  }
  console_.PrintLine("Aborting...");
  console_.EndAbortReport();
  AbandonRun();
  return status;
}

void RunDriver::AbandonRun() {
  CloseRunFiles();
  new_dir_.Discard();
  exports_.Discard();
  folder_lock_.reset();
}

int RunDriver::Main(const std::string& command_line) {
  console_.PrintLine(BannerLine);
  console_.PrintLine(SecondBannerLine);
  console_.PrintLine();

  CommandLine command = ReadCommandLine(command_line, platform_.files);
  config_name_ = command.ConfigName;
  std::string packed = command.Options;
  config_.ApplyOptionLine(command.Options, packed);

  std::unique_ptr<ReadableFile> file;
  if (platform_.files.OpenForReading(config_name_, &file) != 0) {
    console_.PrintLine();
    return AbortReport({"Missing Config File " + config_name_}, ExitStatus::MissingConfig);
  }
  config_.Open(
      std::make_unique<LineReader>(std::move(file), "Unable to read Config file ", config_name_),
      config_name_);
  try {
    do {
      if (int status = PerformRun()) return status;
    } while (config_.HasRunLeft());
    exports_.CommitAll();
  } catch (const FileFailure& failure) {
    console_.ClearBottom();
    return AbortReport({"Error" + SignedForm(failure.Number), failure.Message + failure.Name},
                       ExitStatus::FileFailure);
  } catch (const Interrupted& interrupted) {
    const int status = ExitStatus::InterruptedBy + interrupted.Signal;
    FinishReport("ended by signal " + std::to_string(interrupted.Signal) + " (status " +
                 std::to_string(status) + ")");
    AbandonRun();
    // The cursor goes below everything drawn, where the shell's prompt comes next. A line end
    // shown at a place moves it there without a line in the plain transcript. The terminal
    // may have echoed the interrupt key, so the screen is drawn anew.
    console_.ShowAt(Console::Rows, 1, "\n");
    console_.Disturbed();
    return status;
  }
  config_.Close();
  return ExitStatus::Normal;
}

int RunDriver::PerformRun() {
  if (int status = PrepareRun()) return status;
  ShowSummary();
  if (!Confirmed()) {
    if (int error = FinishReport("ended by the reply A (status 3)")) {
      throw FileFailure{error, "Unable to write to Report file ", settings_.Report};
    }
    AbandonRun();
    return ExitStatus::Aborted;
  }
  FixScreenPositions();
  MergeAndWrite();
  const int status = EndRun();
  report_.Close();
  return status;
}

int RunDriver::PrepareRun() {
  RunSettings& s = settings_;
  config_.ReadRunOptions();
  layout_.LineLen = 0;
  report_.Begin(config_name_, config_.RunNumber);
  watcher_ = report_.Active() ? &report_ : nullptr;
  if (ChooseLineLen(s.NewLen, 0).Problem == LineLenProblem::NewLenTooShort) {
    return AbortReport(
        {"/NewLen= in config must set at least 76 chars, not" + SignedForm(s.NewLen)},
        ExitStatus::RecordLength);
  }
  if (!s.Title.empty()) console_.PrintLine(s.Title);
  // The key length follows the order known before the target's header is read.
  const bool key_by_date = s.TargetSortedByDate;

  // Runs writing into the same folder take turns, from before their inputs are read until
  // their new directory is in place: a run merging into a master that another run is about to
  // replace would otherwise lose that run's entries.
  // The target is locked too, after the folder, since a folder that may be written but not
  // read cannot be locked. Only when neither can be locked is the run made without the lock
  // (the report says so): a missing folder is reported by creating the new directory, and a
  // file system without locks leaves nothing to take turns by.
  folder_lock_.reset();
  const auto waiting = [this] {
    console_.PrintLine("Waiting for another run writing " + settings_.NewDir);
    console_.Refresh();
  };
  platform_.files.LockFolderOf(s.NewDir, waiting, &folder_lock_);
  if (!s.MergeTo.empty()) platform_.files.LockFile(s.MergeTo, waiting, &folder_lock_);

  std::unique_ptr<ReadableFile> start_file;
  // A scanned folder stands in for StartDir, which is then not read.
  if (int error = s.ScanDir.empty() ? platform_.files.OpenForReading(s.StartDir, &start_file) : 0) {
    throw FileFailure{error, " Unable to open StartDir file ", s.StartDir};
  }
  const FileStamp start_stamp = start_file ? start_file->Stamp() : FileStamp{};
  if (start_file) {
    start_file_ = std::make_unique<LineReader>(std::move(start_file),
                                               "Unable to read StartDir file ", s.StartDir);
  }
  head_ = target_.OpenTarget(platform_.files, s.MergeTo);
  // A target decides the order: its header line asks for name order, or it is in date order.
  if (head_.Opened) s.TargetSortedByDate = head_.ByDate;
  report_.TargetOpened(head_.Header);
  const FileStamp replaced = platform_.files.Stamp(s.NewDir);
  replaces_target_ = replaced.SameFile(head_.Stamp);

  std::unique_ptr<WritableFile> new_file;
  if (int error = platform_.files.CreateReplacing(s.NewDir, &new_file)) {
    if (error == FileError::HardLinked) {
      throw FileFailure{FileError::PathFileAccess, "Unable to replace hard-linked NewDir file ",
                        s.NewDir};
    }
    throw FileFailure{error, "Unable to create NewDir file ", s.NewDir};
  }
  if (replaces_target_) new_file->ReplaceOnlyIf(head_.Stamp);
  // The earlier new directory is read by nothing of this run (unless it is an input too).
  if (!replaces_target_ && !replaced.SameFile(start_stamp)) new_file->LetReplacedGo();
  if (!folder_lock_) report_.RanUnlocked();
  new_dir_.Begin(std::make_unique<LineWriter>(std::move(new_file),
                                              "Unable to write to NewDir file ", s.NewDir));
  exports_.Begin(s, platform_.files, platform_.clock);
  ForgetOwnExports(s);
  lines_written_ = 0;

  const LineLenChoice length = ChooseLineLen(s.NewLen, head_.FirstLine.size());
  switch (length.Problem) {
    case LineLenProblem::FirstLineTooLong:
      return AbortReport({"Target file " + s.MergeTo + " NOT an EKD file",
                          "First line must be at most 32767 chars long, not" +
                              SignedForm(static_cast<long long>(head_.FirstLine.size()))},
                         ExitStatus::RecordLength);
    case LineLenProblem::FirstLineTooShort:
      return AbortReport(
          {"Target file " + s.MergeTo + " NOT an EKD file",
           "First line must be at least 76 chars long, not" + SignedForm(length.LineLen)},
          ExitStatus::RecordLength);
    case LineLenProblem::Unknown:
      if (!s.MergeTo.empty()) {
        return AbortReport(
            {"Target file " + s.MergeTo + " is empty: set /NEWLEN= to start a new directory"},
            ExitStatus::RecordLength);
      }
      return AbortReport({"No target and no /NEWLEN= : record length unknown"},
                         ExitStatus::RecordLength);
    case LineLenProblem::NewLenTooShort:
    case LineLenProblem::None:
      break;
  }
  ConvertWhenColumnsMoved(s);
  layout_ = MakeRunLayout(s, key_by_date, length.LineLen);
  target_.Begin(layout_.ByDate, layout_.KeyLen);
  const StartKeyRule key_rule{layout_.ByDate, layout_.KeyLen,  s.StartNameAt,
                              s.StartDateAt,  s.ConvertFields, s.AddDate};
  std::vector<std::string> refusal;
  start_ =
      scan_.Begin(platform_.files, platform_.archives, s, key_rule, config_name_, head_, &refusal);
  if (!refusal.empty()) {
    console_.ClearBottom();
    return AbortReport({refusal.front(), refusal.back()}, ExitStatus::FileFailure);
  }
  if (!start_) start_ = ChooseStartSource(s, layout_, std::move(start_file_), platform_.files);
  return ExitStatus::Normal;
}

void RunDriver::ShowSummary() {
  const RunSettings& s = settings_;
  auto row = [this](const std::string& label, const std::string& value) {
    console_.PrintLine(label + value);
  };
  auto path_row = [this](const std::string& label, const std::string& value) {
    console_.Print(label + value);
    value_column_ = std::max(value_column_, console_.CursorColumn());
    console_.PrintLine();
  };
  row("Convert fields.. ", YesNo(s.ConvertFields));
  row("Name begins col ", SignedForm(s.StartNameAt));
  row("Size begins col ", SignedForm(s.StartSizeAt));
  row("Date begins col ", SignedForm(s.StartDateAt));
  row("Desc begins col ", SignedForm(s.StartDescAt));
  row("Start dir format ", s.StartIsEkd ? "EKD" : "Non-EKD");
  // Shown only for the other listing formats, as the built-in DIZ row.
  if (s.StartFormat != StartListing::Fixed) {
    row("Start listing... ",
        s.StartFormat == StartListing::FilesBbs ? "FILES.BBS" : "DESCRIPT.ION");
  }
  row("Extended descriptions in start ",
      s.NoExtended ? "<none>" : (s.ExtendedBeforeName ? "Before name" : "After name"));
  row("Use DIZ for desc ", YesNo(s.StartUseDiz));
  // Shown only when on, so that a configuration without it shows what it always showed.
  if (s.BuiltInDiz) row("Built-in DIZ.... ", "Yes");
  row("Adding cat code. ", layout_.AddCatOn ? s.AddCat : "<none>");
  row("Adding date .... ", layout_.AddDateOn ? s.AddDate : "<none>");
  row("Adding desc .... ", layout_.AddDescOn ? s.AddDesc : "<none>");
  row("Sub cat codes... ", YesNo(s.NewCatList.size() > 1));
  row("Files sorted by. ", s.TargetSortedByDate ? "Date" : "Name");
  // Shown only when set, as the built-in DIZ row.
  if (s.Century >= 0) row("Century......... ", CenturyText(s.Century));
  if (s.DropComments) row("Drop comments... ", "Yes");
  row("Combine Extended ", YesNo(s.CombineExtended));
  value_column_ = 1;
  if (s.ScanDir.empty()) {
    path_row("Starting dir.... ", s.StartDir + "  ");
  } else {
    path_row("Scanning dir.... ", s.ScanDir + "  ");
  }
  path_row("Merging into.... ", s.MergeTo.empty() ? "<none>" : s.MergeTo + "  ");
  path_row("New dir......... ", s.NewDir + "  ");
  row("Length new dir..", SignedForm(layout_.LineLen));
  row("Header.......... ", s.Header.empty() ? "<none>" : s.Header);
  console_.PrintLine();
}

bool RunDriver::Confirmed() {
  console_.Print("A to abort, anything else runs");
  if (settings_.Batch) {
    console_.PrintLine(" (run batch)");
    return true;
  }
  console_.Print("? ");
  console_.Refresh();
  std::string reply = platform_.keyboard.ReadLine();
  console_.PlaceReply(reply);
  UpperCase(reply);
  return reply != "A";
}

void RunDriver::FixScreenPositions() {
  const int row = console_.CursorRow();
  written_name_pos_ = console_.PlaceFor(row - 4, value_column_);
  target_key_pos_ = console_.PlaceFor(row - 5, value_column_);
  start_key_pos_ = console_.PlaceFor(row - 6, value_column_);
  replace_count_pos_ = console_.PlaceFor(row - 7, value_column_ - 1);
}

void RunDriver::MergeAndWrite() {
  Merge merge(*start_, head_.Opened ? &target_ : nullptr, layout_.ByDate ? settings_.Century : -1);
  for (;;) {
    const Merge::Step step = merge.Next();
    // A key is shown when its entry is read, before whatever goes next is written.
    if (merge.StartEntryRead()) console_.Show(start_key_pos_, merge.Start().Key.View());
    if (merge.TargetEntryRead()) console_.Show(target_key_pos_, merge.Target().Key.View());
    switch (step) {
      case Merge::Step::StartComment:
        if (settings_.DropComments) {
          if (watcher_) watcher_->StartCommentDropped();
          break;
        }
        AssignFitted(fitted_, merge.Start().Line, static_cast<std::size_t>(layout_.LineLen));
        WriteLine(fitted_);
        if (exports_.Active()) exports_.Comment(fitted_);
        break;
      case Merge::Step::StartExcluded:
        ++bad_name_count_;
        if (watcher_) {
          const StartItem& item = merge.Start();
          watcher_->StartExcluded(item.LineNumber, item.Line, item.Reason);
        }
        break;
      case Merge::Step::FirstReadsDone:
        WriteHeaderLine();
        break;
      case Merge::Step::StartEntry:
        WriteStartEntry(merge.Start());
        break;
      case Merge::Step::TargetComment:
      case Merge::Step::TargetEntry:
      case Merge::Step::TargetTrailing:
        WriteTargetItem(merge.Target());
        break;
      case Merge::Step::End:
        return;
    }
  }
}

void RunDriver::WriteLine(std::string_view record, std::string_view folded) {
  new_dir_.WriteDirLine(record, folded);
  ++lines_written_;
  if (watcher_) watcher_->LineWritten(record);
  console_.Show(written_name_pos_, record.substr(0, Ekd::NameLength));
}

void RunDriver::WriteHeaderLine() {
  if (settings_.Header.empty()) return;
  AssignFitted(fitted_, settings_.Header, static_cast<std::size_t>(layout_.LineLen));
  WriteField(fitted_, layout_.CatPos, NonEntryMark);
  WriteLine(fitted_);
  if (exports_.Active()) exports_.Comment(fitted_);
}

void RunDriver::WriteStartEntry(StartItem& item) {
  if (scan_.SkipsStartEntry(item)) return;
  if (watcher_) watcher_->StartEntry(item.LineNumber, item.Line, item.Key);
  const AssembledEntry& entry = assembler_.AssembleStartEntry(item, layout_);
  if (watcher_ && entry.Diz) watcher_->DizImported(*entry.Diz);
  if (entry.Fault != EntryFault::None) {
    ++(entry.Fault == EntryFault::Invalid ? bad_size_count_ : bad_name_count_);
    if (watcher_) watcher_->StartLeftOut(entry.Fault);
    return;
  }
  if (entry.ExtBefore) {
    for (const std::string& record : entry.Ext) WriteLine(record);
  }
  if (entry.CategoryReplaced) {
    ++cat_replace_count_;
    console_.Show(replace_count_pos_, SignedText(cat_replace_count_).View());
  }
  WriteLine(entry.Line, entry.Folded);
  const long long line_number = lines_written_;
  if (watcher_) watcher_->StartWritten(entry.Line);
  if (!entry.ExtBefore) {
    for (const std::string& record : entry.Ext) WriteLine(record);
  }
  if (exports_.Active()) exports_.StartEntry(entry, line_number);
}

void RunDriver::WriteTargetItem(const TargetItem& item) {
  if (scan_.DropsTargetEntry(item)) return;
  // Heard as it is written, after the start entries that the merge puts before it.
  if (watcher_ && item.kind == TargetItem::Kind::Entry) {
    watcher_->TargetEntry(item.LineNumber, item.Line, item.Key);
  }
  auto write_ext = [&] {
    for (int k = 1; k <= item.Ext.Count(); ++k) {
      WriteLine(FitToRecord(item.Ext[k], layout_.LineLen, fitted_));
    }
  };
  if (layout_.ByDate) write_ext();
  if (item.kind != TargetItem::Kind::Trailing) {
    WriteLine(FitToRecord(item.Line, layout_.LineLen, fitted_));
  }
  const long long line_number = lines_written_;
  if (!layout_.ByDate) write_ext();
  if (!exports_.Active()) return;
  if (item.kind == TargetItem::Kind::Entry) {
    exports_.TargetEntry(item, layout_.LineLen, layout_.ByDate, line_number);
  } else if (item.kind == TargetItem::Kind::Comment) {
    exports_.Comment(FitToRecord(item.Line, layout_.LineLen, fitted_));
  }
}

int RunDriver::EndRun() {
  console_.ClearBottom();
  auto target_changed = [this] {
    return AbortReport({"MergeTo file " + settings_.MergeTo + " was changed during the run"},
                       ExitStatus::FileFailure);
  };
  if (replaces_target_ && TargetChanged()) return target_changed();
  scan_.AddCounts(&bad_name_count_, &bad_size_count_);
  report_.ScanLines(scan_.ReportLines());
  if (bad_name_count_ > 0) {
    console_.Print(SignedForm(bad_name_count_));
    console_.PrintLine(" lines excluded because of invalid chars in names");
  }
  if (bad_size_count_ > 0) {
    console_.Print(SignedForm(bad_size_count_));
    console_.PrintLine(" lines excluded because of invalid file size/extensions");
  }
  bad_name_count_ = 0;
  bad_size_count_ = 0;
  // Written before the new directory is put in place, so that a report that cannot be written
  // leaves the earlier directory as any file failure does. The report stays open: should the
  // new directory fail to go in place, a line saying so follows the block.
  if (int error = report_.Finish("ended normally")) {
    throw FileFailure{error, "Unable to write to Report file ", settings_.Report};
  }
  CloseRunFiles();
  try {
    new_dir_.Commit();  // which checks the target once more, right before the rename
  } catch (const FileFailure& failure) {
    if (failure.Number != FileError::ReplacedFileChanged) throw;
    return target_changed();
  }
  exports_.Commit();
  folder_lock_.reset();
  return ExitStatus::Normal;
}

bool RunDriver::TargetChanged() {
  const FileStamp now = platform_.files.Stamp(settings_.NewDir);
  return !now.Known() || now != head_.Stamp;
}

void RunDriver::CloseRunFiles() {
  if (start_) start_->Close();
  start_.reset();
  if (start_file_) start_file_->Close();
  start_file_.reset();
  target_.Close();
}
