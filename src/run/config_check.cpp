/*
 * Checks a configuration the way a run would read it, printing findings instead of running
 * anything. Main reads the command line and lints its options, then hands the configuration to a
 * ConfigReader whose option lines come back through OptionLine. After each run's options are read,
 * CheckRun inspects that run's files, record lengths and columns in settings_, which the reader
 * fills from run to run. CheckRun opens the target first because its header sets
 * TargetSortedByDate, which both the years check and the sample's date verdict read. Every finding
 * passes through Finding, which counts it for the exit status; sample lines go through Print and
 * are not counted.
 */
#include "run/config_check.h"

#include <memory>
#include <vector>

#include "console/console.h"
#include "core/ekd_layout.h"
#include "core/run_layout.h"
#include "core/text_fields.h"
#include "entry/diz_import.h"
#include "outputs/run_exports.h"
#include "platform/error_numbers.h"
#include "platform/file_failure.h"
#include "platform/line_capped_file.h"
#include "platform/line_reader.h"
#include "run/column_cuts.h"
#include "run/command_line.h"
#include "run/exit_status.h"
#include "run/option_lint.h"
#include "run/run_report.h"
#include "run/year_crossing.h"
#include "start/entry_fault.h"
#include "start/field_conversion.h"

namespace {

std::string Trimmed(std::string_view text) {
  std::string trimmed(text);
  TrimBlanks(trimmed);
  return trimmed;
}

// True when `date` (MM-DD-YY) has a month 01 to 12 and a day 01 to 31.
bool PlausibleDate(std::string_view date) {
  // pair gives the two-digit number at `at`, or -1 when the text is too short or either character
  // is not a digit. The year only has to be two digits, and places 3 and 6 are not looked at. For
  // example, "13-01-93" gives month 13 and fails.
  auto pair = [date](std::size_t at) {
    if (date.size() < at + 2 || date[at] < '0' || date[at] > '9' || date[at + 1] < '0' ||
        date[at + 1] > '9') {
      return -1;
    }
    return (date[at] - '0') * 10 + (date[at + 1] - '0');
  };
  const int month = pair(0);
  const int day = pair(3);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && pair(6) >= 0;
}

// Opens a file to be read with lines cut at the check's cap; the error number, or 0.
int OpenCapped(FileSystem& files, const std::string& name, const char* failure_message,
               std::unique_ptr<LineReader>* reader, LineCappedFile** capped = nullptr) {
  std::unique_ptr<ReadableFile> file;
  if (int error = files.OpenRegularFollowing(name, &file)) return error;
  // The cap wrapper sits under the line reader; `capped` is a raw pointer to it, so its cut-line
  // counts can be read while the reader owns it.
  auto cut = std::make_unique<LineCappedFile>(std::move(file), ConfigCheck::LineCap);
  if (capped != nullptr) *capped = cut.get();
  *reader = std::make_unique<LineReader>(std::move(cut), failure_message, name);
  return 0;
}

// What a finding says of a file of the run that cannot be opened here (`what` and its name
// before it).
std::string CannotOpen(int error) {
  if (error == FileError::NotRegular) {
    return " is a named pipe or a device, no regular file: the run reads what it gives, "
           "waiting for it as long as that takes; not read here";
  }
  return " cannot be opened: error " + Number(error);
}

struct Field {
  const char* name;
  const char* keyword;
  int column;
  std::size_t length;  // npos: to the end of the line
};

}  // namespace

ConfigCheck::ConfigCheck(FileSystem& files, Clock& clock, ByteSink& out)
    : files_(files), clock_(clock), out_(out) {}

void ConfigCheck::Print(const std::string& line) { out_.Write(line + "\n"); }

void ConfigCheck::Finding(const std::string& where, const std::string& text) {
  ++findings_;
  Print(where + text);
}

void ConfigCheck::OptionLine(long long line_number, const std::string& raw) {
  std::vector<std::string> findings;
  LintOptionLine(raw, findings);
  for (const std::string& text : findings) {
    Finding(config_name_ + ":" + Number(line_number) + ": ", text);
  }
}

int ConfigCheck::Main(const std::string& command_line) {
  const CommandLine command = ReadCommandLine(command_line, files_);
  config_name_ = command.ConfigName;
  // The configuration word is left out of the lint, so a plain name such as MY.CFG is not taken
  // for an unknown option; ApplyOptionLine below still gets the whole text.
  const std::string options = command.Options.substr(command.ConfigWordLength);
  std::vector<std::string> findings;
  if (!Trimmed(options).empty()) LintOptionLine(options, findings);
  for (const std::string& text : findings) Finding("command line: ", text);

  // The reader reports through this local console rather than out_.
  Console silent;
  ConfigReader config(settings_, silent, clock_);
  std::string packed = command.Options;
  config.ApplyOptionLine(command.Options, packed);

  std::unique_ptr<LineReader> reader;
  LineCappedFile* capped = nullptr;
  // A named pipe or device as configuration is a finding with status 5. Any other open error
  // prints the missing-file line with status MissingConfig and counts no finding.
  if (int error =
          OpenCapped(files_, config_name_, "Unable to read Config file ", &reader, &capped)) {
    if (error == FileError::NotRegular) {
      Finding(config_name_ + ": ", "configuration" + CannotOpen(error));
      return 5;
    }
    Print("Missing Config File " + config_name_ + " (error " + Number(error) + ")");
    return ExitStatus::MissingConfig;
  }
  config.Open(std::move(reader), config_name_);
  // From here on, each option line the reader takes is passed to OptionLine and linted with its
  // line number.
  config.Watcher = this;
  try {
    do {
      // first_line is where this run's options begin; it is used to point at stray lines after the
      // last /RUN.
      const long long first_line = config.LineNumber + 1;
      config.ReadRunOptions();
      CheckRun(config.LineNumber, config.RunNumber);
      // Reading stopped at the end of the file instead of at a /RUN line. After an earlier run,
      // that text forms an extra run; with a single run, the case is reported after the loop
      // instead.
      if (!config.EndedByRunLine && config.RunNumber > 1) {
        Finding(config_name_ + ":" + Number(first_line) + ": ",
                "line after the last /RUN: one more run follows with the settings carried "
                "over, which merges the same start directory again (end the file with /RUN)");
      }
    } while (config.HasRunLeft());
  } catch (const FileFailure& failure) {
    // A read failure of the configuration ends the check with status 1, after the summary line.
    Finding(config_name_ + ": ",
            "error " + Number(failure.Number) + ": " + failure.Message + failure.Name);
    Print(config_name_ + ": " + Number(config.RunNumber) + " runs checked, " + Number(findings_) +
          " findings");
    return 1;
  }
  if (config.RunNumber == 1 && !config.EndedByRunLine) {
    Finding(config_name_ + ": ", "no /RUN line: the whole file is one run");
  }
  // capped points at the wrapper inside the reader that was handed to config, so its count covers
  // the configuration as read.
  if (capped->CutLines() > 0) {
    Finding(config_name_ + ":" + Number(capped->FirstCutLine()) + ": ",
            Number(capped->CutLines()) + " lines longer than " +
                Number(static_cast<long long>(LineCap)) + " bytes, from this one on: checked " +
                "up to there only");
  }
  Print(config_name_ + ": " + Number(config.RunNumber) + " runs checked, " + Number(findings_) +
        " findings");
  return findings_ > 0 ? ExitStatus::Findings : ExitStatus::Normal;
}

void ConfigCheck::CheckRun(long long run_line, int run_number) {
  RunSettings& s = settings_;
  const std::string here =
      config_name_ + ":" + Number(run_line) + ": run " + Number(run_number) + ": ";

  // A NewLen of 0 is not checked here; values from 1 up to below MinLineLen stop a run.
  if (s.NewLen >= 1 && s.NewLen < Ekd::MinLineLen) {
    Finding(here, "/NEWLEN=" + Number(s.NewLen) + " is below 76: the run stops (status 2)");
  }
  if (!s.Report.empty()) {
    // A report that clashes with another file of the run is named by the kind of file it clashes
    // with; writability is checked only when there is no clash.
    if (const char* clash = ReportClash(s, config_name_, files_)) {
      Finding(here, "report file " + s.Report + " is the " + clash +
                        " file: the run refuses it (status 1)");
    } else if (int error = files_.CheckWritable(s.Report)) {
      Finding(here, "report file " + s.Report + " cannot be opened: error " + Number(error));
    }
  }

  // The target first: its header sets the run's order, as the run reads it.
  std::size_t first_length = 0;
  target_has_header_ = false;
  bool target_read = true;  // the target's first line (none without a target) is known
  if (!s.MergeTo.empty()) {
    std::unique_ptr<LineReader> target;
    std::string first;
    // The target reader stays open after its first line, so CheckTargetYears can read on from
    // there.
    if (int error = OpenCapped(files_, s.MergeTo, "Unable to read MergeTo file ", &target)) {
      Finding(here, "target " + s.MergeTo + CannotOpen(error));
      target_read = false;
    } else {
      try {
        target->ReadLine(first);
      } catch (const FileFailure& failure) {
        Finding(here, "target " + s.MergeTo + " cannot be read: error " + Number(failure.Number));
        target_read = false;
      }
    }
    if (target_read) {
      target_has_header_ = first.starts_with(Ekd::HeaderMark);
      // A target is taken as date-ordered unless its header carries the name-order mark; this
      // setting then decides the years check and the sample's date verdict.
      s.TargetSortedByDate =
          !target_has_header_ || first.find(Ekd::NameOrderMark) == std::string::npos;
      first_length = first.size();
      // ChooseLineLen with a NewLen of 0 judges the first line alone, so a first line that is too
      // short or too long is reported even when /NEWLEN= is set.
      switch (ChooseLineLen(0, first_length).Problem) {
        case LineLenProblem::FirstLineTooShort:
          Finding(here, "target " + s.MergeTo + ": first line is " +
                            Number(static_cast<long long>(first_length)) +
                            " characters, at least 76 are needed: the run stops (status 2)");
          break;
        case LineLenProblem::FirstLineTooLong:
          Finding(here, "target " + s.MergeTo + ": first line is longer than " +
                            Number(Ekd::MaxLineLen) + " characters: the run stops (status 2)");
          break;
        default:
          break;
      }
      if (!first.empty() && !target_has_header_) {
        Finding(here, "target " + s.MergeTo + " has no \\EKD header line: date order assumed");
      }
      // The years check runs only for a date-ordered target and when Century is below 0.
      if (s.TargetSortedByDate && s.Century < 0) CheckTargetYears(here, *target, first);
    }
  }
  // This is skipped when the target could not be opened or read, which is already a finding; an
  // empty target gives a first_length of 0.
  if (target_read && ChooseLineLen(s.NewLen, first_length).Problem == LineLenProblem::Unknown) {
    Finding(here, s.MergeTo.empty()
                      ? "no target and no /NEWLEN=: record length unknown, the run stops "
                        "(status 2)"
                      : "target " + s.MergeTo +
                            " is empty and no /NEWLEN= is set: record length unknown, the run "
                            "stops (status 2)");
  }
  if (int error = files_.CheckWritable(s.NewDir)) {
    Finding(here, "new directory " + s.NewDir + " cannot be created: error " + Number(error));
  }
  std::vector<std::string> exports = {s.NewFiles, s.AllFiles};
  for (const ExportSetting& wanted : s.Exports) exports.push_back(wanted.Name);
  for (const std::string& name : exports) {
    // Empty names are settings that are not in use.
    if (name.empty()) continue;
    if (int error = files_.CheckWritable(name)) {
      Finding(here, "export file " + name + " cannot be created: error " + Number(error));
    }
  }
  ForgetOwnExports(s);
  for (const auto& [kind, name] :
       {std::pair<const char*, const std::string*>{"StartDir", &s.StartDir},
        {"MergeTo", &s.MergeTo},
        {"NewDir", &s.NewDir}}) {
    const std::string text = OtherCaseText(files_, kind, *name);
    if (!text.empty()) Finding(here, text);
  }
  ConvertWhenColumnsMoved(s);
  if (NoDizCommand(s, files_)) {
    Finding(here,
            "/STARTUSEDIZ without GETDIZ.BAT in the current folder: no description is "
            "taken from the archives");
  }
  if (!s.ScanDir.empty()) {
    // The folder stands in for StartDir, whose columns and entries are then not read.
    if (int error = files_.ListFolder(s.ScanDir, [](const FolderEntry&) {})) {
      Finding(here, "scan folder " + s.ScanDir + " cannot be listed: error " + Number(error));
    }
    // With a scan folder no start directory is read, so the column and sample checks are left out.
    return;
  }
  // The columns and the sample concern a fixed-column start directory; the readers of the other
  // listing formats find their fields by shape.
  const bool fixed_columns = s.StartFormat == StartListing::Fixed;
  if (s.ConvertFields && fixed_columns) CheckColumns(here);

  const long long comments = fixed_columns ? SampleStart(here) : 0;
  // Leading comments cause trouble only when the target has a header and the new directory locates
  // to the same place as the target.
  if (comments > 0 && target_has_header_ && files_.Locate(s.NewDir) == files_.Locate(s.MergeTo)) {
    Finding(here, "start directory " + s.StartDir + " begins with " + Number(comments) +
                      " comment lines, written above the header line of " + s.MergeTo +
                      ", which the new directory replaces: the next run no longer sees that "
                      "header (/DROPCOMMENTS leaves them out)");
  }
}

void ConfigCheck::CheckTargetYears(const std::string& where, LineReader& target, std::string line) {
  YearCrossing years;
  MergeKey key;
  long long line_number = 1;
  try {
    do {
      if (KindOf(line) == LineKind::Entry) {
        TargetDateKey(line, key);
        years.Key(line_number, key);
        // The first crossing is enough, so the rest of the target is not read and line_number
        // stays at the crossing line.
        if (years.Found()) break;
      }
      ++line_number;
    } while (target.ReadLine(line));
  } catch (const FileFailure& failure) {
    Finding(where,
            "target " + settings_.MergeTo + " cannot be read: error " + Number(failure.Number));
    return;
  }
  if (!years.Found()) return;
  Finding(where, "target " + settings_.MergeTo + ":" + Number(years.Line()) + ": year " +
                     years.Year() + " follows " + years.PreviousYear() +
                     ": two-digit years run across 99 -> 00 and compare as written (00 before "
                     "99), so new entries go above the old ones: set /CENTURY=NN (years from "
                     "NN on are 19NN, below 20NN)");
}

void ConfigCheck::CheckColumns(const std::string& where) {
  const RunSettings& s = settings_;
  std::vector<Field> fields;
  for (const Field& field :
       {Field{"name", "/STARTNAMEAT=", s.StartNameAt, Ekd::NameLength},
        Field{"size", "/STARTSIZEAT=", s.StartSizeAt, 1},
        Field{"date", "/STARTDATEAT=", s.StartDateAt, Ekd::DateLength},
        Field{"description", "/STARTDESCAT=", s.StartDescAt, std::string::npos}}) {
    // A column of 0 or below switches the field off, so it takes no part in the overlap test.
    if (field.column > 0) fields.push_back(field);
  }
  for (const Field& field : fields) {
    for (const Field& next : fields) {
      // Only fields that start at or after `field` can begin inside it. Of two fields at the same
      // column, only the pair whose `next` comes later in the list is kept, so each such pair is
      // reported once.
      if (&next == &field || next.column < field.column) continue;
      if (next.column == field.column && &next < &field) continue;
      // For example, size at 15 (length 1) and date at 15 give 0 < 1 and are reported as the date
      // inside columns 15 to 15. Size at 40 with description at 37 is inside, because the
      // description runs to the end of the line.
      const bool inside = field.length == std::string::npos ||
                          static_cast<std::size_t>(next.column - field.column) < field.length;
      if (!inside) continue;
      const std::string extent =
          field.length == std::string::npos
              ? "from column " + Number(field.column) + " to the end of the line"
              : "columns " + Number(field.column) + " to " +
                    Number(field.column + static_cast<long long>(field.length) - 1);
      Finding(where, std::string(next.keyword) + Number(next.column) + ": the " + next.name +
                         " field begins inside the " + field.name + " field (" + extent +
                         "), which it cuts off");
    }
  }
}

long long ConfigCheck::SampleStart(const std::string& where) {
  const RunSettings& s = settings_;
  std::unique_ptr<LineReader> start;
  if (int error = OpenCapped(files_, s.StartDir, "Unable to read StartDir file ", &start)) {
    Finding(where, "start directory " + s.StartDir + CannotOpen(error));
    return 0;
  }
  long long comments = 0;
  long long entries = 0;
  ColumnCuts cuts(s);
  int sampled = 0;
  int valid = 0;
  long long line_number = 0;
  std::string line;
  // The scratch record length is NewLen clamped to MinLineLen..MaxLineLen, so a NewLen of 0 gives
  // MinLineLen.
  const std::size_t record_length = static_cast<std::size_t>(
      std::max<int>(Ekd::MinLineLen, std::min<int>(s.NewLen, Ekd::MaxLineLen)));
  std::string record;
  try {
    // Every entry is read for the column cuts; the first few are shown.
    while (start->ReadLine(line)) {
      ++line_number;
      LineKind kind = KindOf(line);
      // With NoExtended set, extended lines count as entries.
      if (kind == LineKind::Extended && s.NoExtended) kind = LineKind::Entry;
      // Only comment lines before the first entry are counted, and none are counted when
      // DropComments is set.
      if (kind == LineKind::Comment && entries == 0 && !s.DropComments) ++comments;
      if (kind != LineKind::Entry) continue;
      ++entries;
      if (s.ConvertFields) cuts.Entry(line_number, line);
      // After SampleSize entries the loop still reads every line for the column cuts, but prints
      // no more samples.
      if (sampled == SampleSize) continue;
      ++sampled;
      EntryFault fault = NameFieldFault(FieldAt(line, s.StartNameAt, Ekd::NameLength));
      record.assign(record_length, ' ');
      bool entry_valid = true;
      ConvertOrCopy(line, s.ConvertFields, s, record, entry_valid);
      // A name fault takes precedence; ConversionFault is asked only when the name was fine but
      // the conversion marked the entry invalid.
      if (fault == EntryFault::None && !entry_valid) fault = ConversionFault(line, s);
      // A set AddDate replaces every entry's date, so its first DateLength characters are what is
      // shown and judged.
      const std::string date = s.AddDate.empty()
                                   ? record.substr(Ekd::DateColumn - 1, Ekd::DateLength)
                                   : s.AddDate.substr(0, Ekd::DateLength);
      std::string verdict = "valid";
      if (fault != EntryFault::None) {
        verdict = std::string("left out: ") + FaultText(fault);
      } else if (s.TargetSortedByDate && !PlausibleDate(date)) {
        verdict = "the date is no MM-DD-YY date";
      } else {
        ++valid;
      }
      // Sample lines go through Print, not Finding, so they do not count toward the exit status.
      Print(where + "sample " + s.StartDir + ":" + Number(line_number) + ": name " +
            Quoted(Trimmed(std::string_view(record).substr(0, Ekd::NameLength))) + " size " +
            Quoted(Trimmed(std::string_view(record).substr(Ekd::NameLength, 8))) + " date " +
            Quoted(date) + ": " + verdict);
    }
  } catch (const FileFailure& failure) {
    Finding(where,
            "start directory " + s.StartDir + " cannot be read: error " + Number(failure.Number));
  }
  if (sampled > 0 && valid == 0) {
    Finding(where, "no sampled entry of " + s.StartDir +
                       " is valid as read with these columns: check the column settings");
  }
  // Cut findings are still given after a read failure, from the entries read before it.
  for (const std::string& text : cuts.Findings(s.StartDir)) Finding(where, text);
  return comments;
}
