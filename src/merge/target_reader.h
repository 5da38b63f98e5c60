#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "core/ekd_layout.h"
#include "core/run_settings.h"
#include "core/run_state.h"
#include "merge/dir_writer.h"
#include "merge/merge.h"
#include "platform/file_system.h"
#include "platform/line_reader.h"

// Reads the target (MERGETO) directory entry by entry and copies its lines into the new
// directory, each fitted to LineLen with its category code moved into the last three columns.
// Comment lines are copied the moment they are met; extended lines stand before their entry in
// date order and after it in name order.
class TargetReader : public MergeInput {
 public:
  TargetReader(RunSettings& settings, RunState& state, Console& console, FileSystem& files,
               DirWriter& writer);

  // Opens MergeTo (when set), reads its first line and sets the run's order from it; the file
  // is left positioned at its first line. With no target, or an empty one, it is exhausted.
  void OpenTarget();
  void NextTargetEntry();
  // Writes TargetLine with the gathered extended lines (before it in date order, after it in
  // name order).
  void EmitTargetEntry();
  // Writes the gathered extended lines and empties them. Called once more after the merge for
  // the lines that no entry followed at the end of the target, so that none is lost.
  void EmitTargetExt();
  void Close();

  void NextEntry() override { NextTargetEntry(); }
  void EmitEntry() override { EmitTargetEntry(); }
  bool Exhausted() const override { return exhausted_; }
  void EmitWhileBefore(const MergeKey* limit, bool ties_too, int century) override;
  const MergeKey& Key() const override { return TargetKey; }

  std::string TargetFirstLine;
  std::string TargetHeader;
  // The target file as it was when the run opened it (unknown without a target).
  FileStamp TargetStamp;
  // The current line. It views the reader's buffer (valid until the target is read again) or
  // TargetEntryLine, where an entry line is kept while the lines after it are read.
  std::string_view TargetLine;
  std::string TargetEntryLine;
  std::string TargetPendingLine;
  ExtLines TargetExt;
  MergeKey TargetKey;
  long long TargetLineNumber = 0;  // of TargetLine in the target

 private:
  // Opens MergeTo for reading from its first line; returns its stamp.
  FileStamp Open();
  bool ReadLine(std::string_view& line) { return file_->NextLine(line); }
  void WriteTargetLine(std::string_view line);

  RunSettings& settings_;
  RunState& state_;
  Console& console_;
  FileSystem& files_;
  DirWriter& writer_;
  std::unique_ptr<LineReader> file_;
  bool exhausted_ = true;
  CategoryCode category_;
  std::string fitted_;  // a line of another length than LineLen, while it is fitted
  long long pending_line_number_ = 0;
};
