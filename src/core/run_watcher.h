#pragma once

#include <string_view>

#include "core/merge_key.h"

// Why a start entry is left out of the new directory.
enum class EntryFault {
  None,
  BadCharInName,  // a character of BadNameChars in the name field
  LeadingDot,     // the name field begins with "."
  Invalid,        // the conversion found the entry invalid (refined below)
  InvalidName,    // the converted name is empty or its dot is misplaced
  InvalidSize,    // the size holds other characters than digits and commas, or is too long
};

// What happens to DIZ import for one start entry.
enum class DizOutcome {
  NotAnArchive,    // the name is no ZIP file: nothing to import
  ArchiveMissing,  // a ZIP name, but no such archive
  NoDiz,           // the archive gave no FILE_ID.DIZ text
  Unreadable,      // the archive library could not read it, nor GETDIZ.BAT after it
  Taken,           // the description comes from FILE_ID.DIZ
};

// Hears what a run reads and writes, for a report of it. The readers and writers call it only
// when one is set, and it never changes what they do.
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  // A start entry about to be assembled: its line number, its line as read and its key.
  virtual void StartEntry(long long line_number, std::string_view line, const MergeKey& key) = 0;
  virtual void StartLeftOut(EntryFault fault) = 0;
  // A start entry that its source leaves out before assembly (a listing name that cannot be an
  // EKD name): its line number, its line as read and why.
  virtual void StartExcluded(long long line_number, std::string_view line,
                             std::string_view reason) = 0;
  // The entry line written for the start entry last heard of.
  virtual void StartWritten(std::string_view record) = 0;
  virtual void DizImported(DizOutcome outcome) = 0;
  // A target entry line (not a comment line) as it is written, with its line number and key.
  virtual void TargetEntry(long long line_number, std::string_view line, const MergeKey& key) = 0;
  // A comment line of the start directory left out by /DROPCOMMENTS.
  virtual void StartCommentDropped() = 0;
  // Every line that reaches the new directory, without its line end.
  virtual void LineWritten(std::string_view record) = 0;
};
