#pragma once

#include <memory>

#include "console/console.h"
#include "core/ekd_layout.h"
#include "core/run_state.h"
#include "platform/line_writer.h"

// The only way lines reach the new directory: OutLine, then FoldedText, then CR LF; the first
// 13 characters of OutLine are shown at WrittenNamePos.
class DirWriter {
 public:
  DirWriter(RunState& state, Console& console);

  // The new directory of the run about to begin.
  void Begin(std::unique_ptr<LineWriter> file);
  void WriteDirLine() { WriteRecord(state_.OutLine); }
  // Writes `record`, which is already LineLen characters, as WriteDirLine writes OutLine.
  void WriteRecord(std::string_view record) {
    file_->WriteLine(record, state_.FoldedText);
    if (state_.Watcher) state_.Watcher->LineWritten(record);
    console_.Show(state_.WrittenNamePos, record.substr(0, Ekd::NameLength));
  }
  // Puts the finished new directory in place.
  void Commit();
  // Throws away the new directory of a run that does not end normally.
  void Discard();

 private:
  RunState& state_;
  Console& console_;
  std::unique_ptr<LineWriter> file_;
};
