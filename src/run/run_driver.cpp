#include "run/run_driver.h"

#include <algorithm>

#include "core/text_fields.h"
#include "platform/error_numbers.h"
#include "platform/file_failure.h"
#include "platform/interrupts.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "run/command_line.h"

namespace {

constexpr const char* SecondBannerLine =
    "Brings file directories into the EKD layout and merges them by date or by name";

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

}  // namespace

RunDriver::RunDriver(Platform platform)
    : platform_(platform),
      console_(platform.console),
      config_(settings_, platform.console, platform.clock),
      writer_(state_, platform.console),
      start_(settings_, state_, platform.console, writer_),
      target_(settings_, state_, platform.console, platform.files, writer_),
      diz_(settings_, state_, platform.files, platform.commands, platform.archives, start_),
      assembler_(settings_, state_, platform.console, writer_, start_, diz_),
      start_side_(start_, assembler_),
      merge_(start_side_, target_),
      report_(settings_, state_, platform.files, platform.clock) {}

int RunDriver::FinishReport(const std::string& ending) {
  const int error = report_.Finish(ending);
  report_.Close();
  state_.Watcher = nullptr;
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
  writer_.Discard();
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
    } while (config_.HasDataLeft());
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
  merge_.FirstReads();
  WriteHeaderLine();
  merge_.MergeInputs();
  target_.EmitTargetExt();  // extended lines that no target entry followed
  const int status = EndRun();
  report_.Close();
  return status;
}

int RunDriver::PrepareRun() {
  RunSettings& s = settings_;
  state_.EntryValid = true;
  config_.ReadRunOptions();
  state_.LineLen = 0;
  report_.Begin(config_name_, config_.RunNumber);
  state_.Watcher = report_.Active() ? &report_ : nullptr;
  if (s.NewLen >= 1 && s.NewLen < Ekd::MinLineLen) {
    return AbortReport(
        {"/NewLen= in config must set at least 76 chars, not" + SignedForm(s.NewLen)},
        ExitStatus::RecordLength);
  }
  if (!s.Title.empty()) console_.PrintLine(s.Title);

  state_.KeyLen = s.TargetSortedByDate ? Ekd::DateKeyLen : Ekd::NameKeyLen;
  state_.HighKey = MergeKey::Filled(static_cast<std::size_t>(state_.KeyLen), '\xff');
  state_.LowKey = MergeKey::Filled(static_cast<std::size_t>(state_.KeyLen), '\0');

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
  if (int error = platform_.files.OpenForReading(s.StartDir, &start_file)) {
    throw FileFailure{error, " Unable to open StartDir file ", s.StartDir};
  }
  start_.Begin(std::make_unique<LineReader>(std::move(start_file), "Unable to read StartDir file ",
                                            s.StartDir));
  target_.OpenTarget();
  report_.TargetOpened(target_.TargetHeader);
  replaces_target_ = platform_.files.Stamp(s.NewDir).SameFile(target_.TargetStamp);

  std::unique_ptr<WritableFile> new_file;
  if (int error = platform_.files.CreateReplacing(s.NewDir, &new_file)) {
    if (error == FileError::HardLinked) {
      throw FileFailure{FileError::PathFileAccess, "Unable to replace hard-linked NewDir file ",
                        s.NewDir};
    }
    throw FileFailure{error, "Unable to create NewDir file ", s.NewDir};
  }
  if (replaces_target_) new_file->ReplaceOnlyIf(target_.TargetStamp);
  if (!folder_lock_) report_.RanUnlocked();
  writer_.Begin(std::make_unique<LineWriter>(std::move(new_file), "Unable to write to NewDir file ",
                                             s.NewDir));

  // Record lengths are 16-bit numbers; a longer first line is no record (a file whose line
  // ends were lost, read as one line, would otherwise make every line of the new one as long).
  const auto first_length =
      static_cast<long long>(std::min<std::size_t>(target_.TargetFirstLine.size(), 1 << 30));
  if (first_length > Ekd::MaxLineLen) {
    return AbortReport(
        {"Target file " + s.MergeTo + " NOT an EKD file",
         "First line must be at most 32767 chars long, not" + SignedForm(first_length)},
        ExitStatus::RecordLength);
  }
  state_.LineLen = static_cast<int>(first_length);
  if (state_.LineLen >= 1 && state_.LineLen < Ekd::MinLineLen) {
    return AbortReport(
        {"Target file " + s.MergeTo + " NOT an EKD file",
         "First line must be at least 76 chars long, not" + SignedForm(state_.LineLen)},
        ExitStatus::RecordLength);
  }
  if (s.NewLen >= Ekd::MinLineLen) state_.LineLen = s.NewLen;
  if (state_.LineLen == 0) {
    if (!s.MergeTo.empty()) {
      return AbortReport(
          {"Target file " + s.MergeTo + " is empty: set /NEWLEN= to start a new directory"},
          ExitStatus::RecordLength);
    }
    return AbortReport({"No target and no /NEWLEN= : record length unknown"},
                       ExitStatus::RecordLength);
  }

  state_.AddCatOn = !s.AddCat.empty();
  state_.AddDateOn = !s.AddDate.empty();
  state_.AddDescOn = !s.AddDesc.empty();
  state_.OutLine.assign(static_cast<std::size_t>(state_.LineLen), ' ');
  state_.CatPos = state_.LineLen - 2;
  ConvertWhenColumnsMoved(s);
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
  row("Extended descriptions in start ",
      s.NoExtended ? "<none>" : (s.ExtendedBeforeName ? "Before name" : "After name"));
  row("Use DIZ for desc ", YesNo(s.StartUseDiz));
  // Shown only when on, so that a configuration without it shows what it always showed.
  if (s.BuiltInDiz) row("Built-in DIZ.... ", "Yes");
  row("Adding cat code. ", state_.AddCatOn ? s.AddCat : "<none>");
  row("Adding date .... ", state_.AddDateOn ? s.AddDate : "<none>");
  row("Adding desc .... ", state_.AddDescOn ? s.AddDesc : "<none>");
  row("Sub cat codes... ", YesNo(s.NewCatList.size() > 1));
  row("Files sorted by. ", s.TargetSortedByDate ? "Date" : "Name");
  row("Combine Extended ", YesNo(s.CombineExtended));
  value_column_ = 1;
  path_row("Starting dir.... ", s.StartDir + "  ");
  path_row("Merging into.... ", s.MergeTo.empty() ? "<none>" : s.MergeTo + "  ");
  path_row("New dir......... ", s.NewDir + "  ");
  row("Length new dir..", SignedForm(state_.LineLen));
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
  state_.WrittenNamePos = console_.PlaceFor(row - 4, value_column_);
  state_.TargetKeyPos = console_.PlaceFor(row - 5, value_column_);
  state_.StartKeyPos = console_.PlaceFor(row - 6, value_column_);
  state_.ReplaceCountPos = console_.PlaceFor(row - 7, value_column_ - 1);
}

void RunDriver::WriteHeaderLine() {
  if (settings_.Header.empty()) return;
  AssignFitted(state_.OutLine, settings_.Header, static_cast<std::size_t>(state_.LineLen));
  WriteField(state_.OutLine, state_.CatPos, NonEntryMark);
  writer_.WriteDirLine();
}

int RunDriver::EndRun() {
  console_.ClearBottom();
  auto target_changed = [this] {
    return AbortReport({"MergeTo file " + settings_.MergeTo + " was changed during the run"},
                       ExitStatus::FileFailure);
  };
  if (replaces_target_ && TargetChanged()) return target_changed();
  if (state_.BadNameCount > 0) {
    console_.Print(SignedForm(state_.BadNameCount));
    console_.PrintLine(" lines excluded because of invalid chars in names");
  }
  if (state_.BadSizeCount > 0) {
    console_.Print(SignedForm(state_.BadSizeCount));
    console_.PrintLine(" lines excluded because of invalid file size/extensions");
  }
  state_.BadNameCount = 0;
  state_.BadSizeCount = 0;
  // Written before the new directory is put in place, so that a report that cannot be written
  // leaves the earlier directory as any file failure does. The report stays open: should the
  // new directory fail to go in place, a line saying so follows the block.
  if (int error = report_.Finish("ended normally")) {
    throw FileFailure{error, "Unable to write to Report file ", settings_.Report};
  }
  CloseRunFiles();
  try {
    writer_.Commit();  // which checks the target once more, right before the rename
  } catch (const FileFailure& failure) {
    if (failure.Number != FileError::ReplacedFileChanged) throw;
    return target_changed();
  }
  folder_lock_.reset();
  return ExitStatus::Normal;
}

bool RunDriver::TargetChanged() {
  const FileStamp now = platform_.files.Stamp(settings_.NewDir);
  return !now.Known() || now != target_.TargetStamp;
}

void RunDriver::CloseRunFiles() {
  start_.Close();
  target_.Close();
}
