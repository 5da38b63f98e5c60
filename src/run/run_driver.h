#pragma once

// Folder run/: the top of the program: the command line, the configuration reader, the run
// driver, --check and the run report. Nothing includes it but main.cpp and the tests.

#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "core/run_settings.h"
#include "core/run_state.h"
#include "entry/diz_import.h"
#include "entry/entry_assembly.h"
#include "merge/dir_writer.h"
#include "merge/merge.h"
#include "merge/target_reader.h"
#include "platform/archive_reader.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "run/config_reader.h"
#include "run/run_report.h"
#include "start/start_reader.h"

// The outside world as the program reaches it.
struct Platform {
  Console& console;
  Keyboard& keyboard;
  FileSystem& files;
  CommandRunner& commands;
  ArchiveReader& archives;
  Clock& clock;
};

// Exit statuses of the program.
namespace ExitStatus {
constexpr int Normal = 0;
constexpr int FileFailure = 1;
constexpr int RecordLength = 2;  // the "/NewLen=", "Target file " and record length checks
constexpr int Aborted = 3;       // the reply "A"
constexpr int MissingConfig = 4;
constexpr int Usage = 64;           // a mistyped option on the command line
constexpr int InterruptedBy = 128;  // plus the signal
}  // namespace ExitStatus

constexpr const char* BannerLine =
    "TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories";

// The start side of the merge: the start reader's entries, written by the entry assembly.
class StartSide : public MergeInput {
 public:
  StartSide(StartReader& reader, EntryAssembler& assembler)
      : reader_(reader), assembler_(assembler) {}
  void NextEntry() override { reader_.NextStartEntry(); }
  void EmitEntry() override { assembler_.EmitStartEntry(); }
  bool Exhausted() const override { return reader_.Exhausted(); }
  const MergeKey& Key() const override { return reader_.StartKey; }

 private:
  StartReader& reader_;
  EntryAssembler& assembler_;
};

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
  void WriteHeaderLine();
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
  RunState state_;
  ConfigReader config_;
  DirWriter writer_;
  StartReader start_;
  TargetReader target_;
  DizImport diz_;
  EntryAssembler assembler_;
  StartSide start_side_;
  Merge merge_;
  std::unique_ptr<FolderLock> folder_lock_;
  bool replaces_target_ = false;  // the new directory replaces the target the run reads
  RunReport report_;
  std::string config_name_;
  int value_column_ = 1;  // where the summary's three path values end
};
