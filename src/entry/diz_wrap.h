#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// Word-wraps the text of a FILE_ID.DIZ into directory records of `LineLen` characters
// (LineLen >= 76).
//
// The text goes into `first_line` (the entry line as converted or copied) from column 34, then
// into further records of blanks from column 3; no line is filled past column LineLen - 3, so the
// category columns keep what they hold. A byte 255 (the code page's other blank) is read as a
// blank, so no text can hold a fold mark. A carriage return or a blank is placed as one blank, a
// line feed places nothing, blanks at the start of a line are dropped, and a word that does not
// fit moves whole to the next line unless it is longer than a line, in which case it is cut.
// The text ends at the end of the file, at a byte 26, or at a read failure.
//
// Returns the entry line fitted to LineLen with the text placed on it (FirstPlaced says
// whether any was), and the further records that got text, at most `max_further_lines` of them
// (reading stops there).
struct DizLines {
  bool FirstPlaced = false;
  std::string First;
  std::vector<std::string> Further;
  bool Empty() const { return !FirstPlaced && Further.empty(); }
};
DizLines WrapDizText(ReadableFile& diz, std::string first_line, int LineLen,
                     int max_further_lines);
