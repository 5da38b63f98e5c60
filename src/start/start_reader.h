#pragma once

#include <memory>
#include <string>

#include "core/ekd_layout.h"
#include "core/run_settings.h"
#include "platform/line_reader.h"
#include "start/start_item.h"

// Reads a fixed-column start directory entry by entry: an entry line with its extended lines
// (lines that begin with a blank, before or after it) and its sort key. Comment lines ("*" or
// "\") come back as items of their own, in their place; empty lines are dropped; a
// "Directory of " line names the sub-directory of the entries that follow. Extended lines with
// no entry line below them at the end go no further.
class StartReader : public StartSource {
 public:
  StartReader(std::unique_ptr<LineReader> file, bool NoExtended, bool ExtendedBeforeName,
              StartKeyRule key_rule);

  bool Next(StartItem& item) override { return NextStartEntry(item); }
  bool NextStartEntry(StartItem& item);
  void Close() override;

 private:
  void NoteSubDir(const std::string& line);
  void GatherExtAfterEntry(StartItem& item);

  std::unique_ptr<LineReader> file_;
  bool no_extended_;
  bool extended_before_name_;
  StartKeyRule key_rule_;
  std::string pending_line_;  // the line read after an entry's extended lines
  long long pending_line_number_ = 0;
  std::string sub_dir_;
};
