#pragma once

// Folder start/: reading the start directory entry by entry, and converting its fields into
// the EKD columns. Builds on merge/ (comment lines go straight to the new directory).

#include <memory>
#include <string>

#include "console/console.h"
#include "core/ekd_layout.h"
#include "core/run_settings.h"
#include "core/run_state.h"
#include "merge/dir_writer.h"
#include "platform/line_reader.h"

// Reads the start directory entry by entry: an entry line with its extended lines (lines that
// begin with a blank, before or after it) and its sort key. Comment lines ("*" or "\") are
// written to the new directory the moment they are met; empty lines are dropped; a
// "Directory of " line names the sub-directory of the entries that follow.
class StartReader {
 public:
  StartReader(const RunSettings& settings, RunState& state, Console& console, DirWriter& writer);

  // The start directory of the run about to begin.
  void Begin(std::unique_ptr<LineReader> file);
  void NextStartEntry();
  bool Exhausted() const { return exhausted_; }
  void Close();

  std::string StartLine;
  std::string StartPendingLine;
  ExtLines StartExt;
  MergeKey StartKey;
  std::string SubDir;             // ends in "\"; empty until the first "Directory of " line
  long long StartLineNumber = 0;  // of StartLine in the start directory

 private:
  void NoteSubDir();
  void GatherExtAfterEntry();
  void BuildKey();

  const RunSettings& settings_;
  RunState& state_;
  Console& console_;
  DirWriter& writer_;
  std::unique_ptr<LineReader> file_;
  bool exhausted_ = true;
  std::string date_text_;
  long long pending_line_number_ = 0;
};
