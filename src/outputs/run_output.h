#pragma once

// Folder outputs/: what a run writes beside the new directory: the listings in other formats
// (FILES.BBS, DESCRIPT.ION, JSON Lines, an HTML page) and the new-files and all-files lists.
// Builds on entry/; each writer is handed the lines of the new directory as they are written.

#include <string_view>
#include <vector>

// An entry as written to the new directory.
struct WrittenEntry {
  // The entry line: LineLen characters, the category code in the last three, possibly followed
  // by folded texts, each FoldMark and LineLen characters.
  std::string_view Line;
  // Its extended lines as written (LineLen characters, "  ." or a category code in the last
  // three), in the order the description reads: the first continuation first.
  std::vector<std::string_view> Ext;
  long long LineNumber = 0;  // of the entry line in the new directory
};

// Receives the new directory line by line as the run writes it.
class RunOutput {
 public:
  virtual ~RunOutput() = default;
  // A comment line of the new directory (the header line included); most outputs have no use
  // for it.
  virtual void Comment(std::string_view /*line*/) {}
  virtual void Entry(const WrittenEntry& entry) = 0;
  // The run's directory is complete: closing lines are written.
  virtual void Finish() = 0;
};
