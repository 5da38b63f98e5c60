#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/merge_key.h"
#include "core/run_layout.h"
#include "core/run_settings.h"
#include "core/run_watcher.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "run/listed_lines.h"

// The report of a run (/REPORT=name): a block of plain text lines appended to the report file
// when the run ends, however it ends. It names the run's files, counts what was read and
// written, lists the start entries left out and warns of inputs out of order, of uploads merged
// a second time and of a header line pushed off the first line. It only listens: nothing it
// does changes the new directory or the screen. Its memory is bounded whatever the inputs.
class RunReport : public RunWatcher {
 public:
  // Left-out entries and uploads merged twice listed by line; the rest only counted.
  static constexpr int ListedLimit = 1000;
  // Keys out of order listed per input; the rest only counted.
  static constexpr int OrderWarningLimit = 10;
  // Start entries of one key whose names are kept to find the same upload in the target.
  static constexpr std::size_t NamesPerKeyLimit = 10000;

  RunReport(const RunSettings& settings, const RunLayout& layout, FileSystem& files, Clock& clock);

  // Begins the report of a run whose options are read: opens the settings' report file for
  // appending (nothing when none is set). Throws FileFailure when it cannot be opened.
  void Begin(const std::string& config_name, int run_number);
  // True from a successful Begin until Close.
  bool Active() const { return file_ != nullptr; }
  // The target's header line (empty when it has none), once the target is open.
  void TargetOpened(std::string_view header) { target_header_.assign(header); }
  // The run could lock neither the new directory's folder nor its target: other runs writing
  // the same new directory were not kept out.
  void RanUnlocked() { unlocked_ = true; }
  // Appends the run's block, which says how the run `ending`; returns 0, or the error number
  // of a failed write (the report is then closed). Called again before Close, it appends
  // only the first line with the new ending: the last line naming a run tells how it ended.
  int Finish(const std::string& ending);
  void Close();

  // The block as Finish writes it, lines ended by CR LF.
  std::string BlockText(const std::string& ending) const;

  void StartEntry(long long line_number, std::string_view line, const MergeKey& key) override;
  void StartLeftOut(EntryFault fault) override;
  void StartExcluded(long long line_number, std::string_view line,
                     std::string_view reason) override;
  void StartWritten(std::string_view record) override;
  void DizImported(DizOutcome outcome) override;
  void TargetEntry(long long line_number, std::string_view line, const MergeKey& key) override;
  void StartCommentDropped() override { ++comments_dropped_; }
  // What the scan of a folder or /NEWONLY found, told once the merge is done.
  void ScanLines(std::vector<std::string> lines) { scan_lines_ = std::move(lines); }
  void LineWritten(std::string_view record) override;

 private:
  // Keys going backwards in one input: the first few listed, the rest counted.
  struct OrderWatch {
    MergeKey previous;
    long long previous_line = 0;
    bool seen = false;
    long long backwards = 0;
    std::vector<std::string> listed;
  };
  void WatchOrder(OrderWatch& watch, const std::string& file, const char* what,
                  long long line_number, const MergeKey& key);
  std::string KeyText(const MergeKey& key) const;
  // "START:LINE "NAME": what" for the current start entry.
  std::string DizEntryText(const char* what) const;
  std::string FirstLine(const std::string& ending) const;

  // Pointers rather than references, so that Begin can start from a fresh report.
  const RunSettings* settings_;
  const RunLayout* layout_;
  FileSystem* files_;
  Clock* clock_;
  std::unique_ptr<WritableFile> file_;
  bool block_written_ = false;

  std::string stamp_;
  std::string config_name_;
  int run_number_ = 0;
  std::string start_name_;
  std::string target_name_;
  std::string new_name_;
  std::string target_header_;
  bool no_diz_command_ = false;
  std::vector<std::string> name_warnings_;
  bool unlocked_ = false;

  long long start_read_ = 0;
  long long start_written_ = 0;
  long long start_left_out_ = 0;
  std::vector<std::string> left_out_;
  std::vector<std::string> scan_lines_;
  long long target_copied_ = 0;
  long long lines_written_ = 0;
  long long extended_lines_ = 0;
  long long comment_lines_ = 0;
  long long comments_dropped_ = 0;
  long long diz_taken_ = 0;
  long long diz_missing_ = 0;
  long long archives_missing_ = 0;
  // The entries behind the DIZ counts, by line and name.
  ListedLines archives_not_found_{ListedLimit};
  ListedLines archives_unreadable_{ListedLimit};
  ListedLines archives_without_diz_{ListedLimit};
  bool header_pushed_off_ = false;
  OrderWatch start_order_;
  OrderWatch target_order_;

  // The current start entry.
  long long entry_line_number_ = 0;
  std::string entry_line_;
  MergeKey entry_key_;

  // The names of the last group of start entries with one key, with their line numbers; the
  // target entries of that key follow them in the merge.
  MergeKey group_key_;
  bool group_open_ = false;
  bool group_full_ = false;
  std::unordered_map<std::string, long long> group_names_;
  long long groups_over_limit_ = 0;
  std::string first_key_over_limit_;
  long long merged_twice_ = 0;
  std::vector<std::string> merged_twice_listed_;
};

// The run's file that the report file would be ("Config", "StartDir", "MergeTo" or "NewDir"),
// or null when it is none of them. Appending to one of those would put report lines into a
// directory or the configuration that later runs read.
const char* ReportClash(const RunSettings& settings, const std::string& config_name,
                        FileSystem& files);

// What a report and --check say of a run's file name (`kind` "StartDir", "MergeTo", "NewDir")
// that the folder holds in other letter cases as well; empty when it holds no other.
std::string OtherCaseText(FileSystem& files, const char* kind, const std::string& name);

// A name or other field for a report line: trailing blanks removed, control bytes shown as
// "?", in double quotes.
std::string QuotedField(std::string_view field);

// A count or line number as the report and the check print it.
inline std::string Number(long long number) { return std::to_string(number); }
// `text` in double quotes, control bytes shown as "?".
std::string Quoted(std::string_view text);
