#pragma once

// Folder outputs/: what a run writes: the new directory (and the files made from it). Builds
// on entry/ and the layers below; the run's loop hands it every line.

#include <memory>
#include <string>
#include <string_view>

#include "core/ekd_layout.h"
#include "platform/line_writer.h"

// The new directory of a run: every line a record of LineLen characters, optionally followed by
// folded text, then CR LF. It is written to a temporary file and put in place by Commit.
class NewDirectory {
 public:
  void Begin(std::unique_ptr<LineWriter> file) { file_ = std::move(file); }
  bool Begun() const { return file_ != nullptr; }
  void WriteDirLine(std::string_view record, std::string_view folded = {}) {
    file_->WriteLine(record, folded);
  }
  // Puts the finished new directory in place.
  void Commit();
  // Throws away the new directory of a run that does not end normally.
  void Discard();

 private:
  std::unique_ptr<LineWriter> file_;
};

// A line of another input as a record of `LineLen` characters: a comment or extended line cut
// or filled with blanks, its last three characters (a category code, or the mark of a line that
// is no entry) moved into the last three columns. A line of that length already is returned as
// it is; `buffer` holds the fitted one.
std::string_view FitToRecordSlowly(std::string_view line, int LineLen, std::string& buffer);
inline std::string_view FitToRecord(std::string_view line, int LineLen, std::string& buffer) {
  // Nearly every line of a master comes here at the length it has already.
  if (line.size() == static_cast<std::size_t>(LineLen)) return line;
  return FitToRecordSlowly(line, LineLen, buffer);
}
