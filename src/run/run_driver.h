#pragma once

// Folder run/: the top of the program: the command line, the configuration reader, the run
// driver, --check and the run report. Nothing includes it but main.cpp and the tests.

#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/run_layout.h"
#include "core/run_settings.h"
#include "entry/diz_import.h"
#include "entry/entry_assembly.h"
#include "merge/merge.h"
#include "merge/target_reader.h"
#include "outputs/new_directory.h"
#include "outputs/run_exports.h"
#include "platform/archive_reader.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "run/config_reader.h"
#include "run/exit_status.h"
#include "run/run_report.h"
#include "run/scan_run.h"
#include "start/start_item.h"

// The outside world as the program reaches it.
struct Platform {
  Console& console;
  Keyboard& keyboard;
  FileSystem& files;
  CommandRunner& commands;
  ArchiveReader& archives;
  Clock& clock;
};

constexpr const char* BannerLine =
    "TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories";

// The top level: the command line, the configuration file, and one run after another.
class RunDriver {
 public:
  explicit RunDriver(Platform platform);

  // Runs the program on a command line (its arguments joined by blanks); returns the exit
  // status.
  int Main(const std::string& command_line);

 private:
  int PerformRun();
  int PrepareRun();
  void ShowSummary();
  bool Confirmed();
  void FixScreenPositions();
  // The run's one loop: every line of the new directory is written here.
  void MergeAndWrite();
  void WriteLine(std::string_view record, std::string_view folded = {});
  void WriteHeaderLine();
  void WriteStartEntry(StartItem& item);
  void WriteTargetItem(const TargetItem& item);
  int EndRun();
  // Whether the target that the new directory replaces is no longer the file the run read.
  bool TargetChanged();
  int AbortReport(std::initializer_list<std::string> lines, int status);
  // Closes the run's files, throws its new directory away and lets other runs go on.
  void AbandonRun();
  void CloseRunFiles();
  // Appends the run's report block, saying how the run `ending`, and closes the report.
  // Returns the error number of a failed write, or 0.
  int FinishReport(const std::string& ending);

  Platform platform_;
  Console& console_;
  RunSettings settings_;
  RunLayout layout_;
  ConfigReader config_;
  NewDirectory new_dir_;
  RunExports exports_;
  long long lines_written_ = 0;             // of the new directory
  std::unique_ptr<LineReader> start_file_;  // from its opening until the start source takes it
  std::unique_ptr<StartSource> start_;
  ScanRun scan_;  // /SCANDIR= and what the target lists already
  TargetReader target_;
  TargetHead head_;
  DizImport diz_;
  EntryAssembler assembler_;
  std::string fitted_;  // a line of another input fitted to the record length
  // Wide enough for the true count of any merge.
  long long bad_name_count_ = 0;
  long long bad_size_count_ = 0;
  long long cat_replace_count_ = 0;  // over all runs of the program
  // Where the progress values go (row 1, column 1 until the run fixes them).
  ValuePlace written_name_pos_;
  ValuePlace target_key_pos_;
  ValuePlace start_key_pos_;
  ValuePlace replace_count_pos_;
  std::unique_ptr<FolderLock> folder_lock_;
  bool replaces_target_ = false;  // the new directory replaces the target the run reads
  RunReport report_;
  RunWatcher* watcher_ = nullptr;  // the report, while the run has one
  std::string config_name_;
  int value_column_ = 1;  // where the summary's three path values end
};
