#pragma once

#include <string>
#include <string_view>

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
// Returns the folded line: `first_line` when text was placed on it, then `fold_mark` and the
// record for each further line that got text, at most `max_further_lines` of them (reading stops
// there). Empty when the text placed nothing.
std::string WrapDizText(ReadableFile& diz, std::string first_line, int LineLen,
                        std::string_view fold_mark, int max_further_lines);
