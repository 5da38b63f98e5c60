#pragma once

#include <string>
#include <string_view>

#include "core/ekd_layout.h"

// Extended descriptions of a start entry, as separate lines or folded into its entry line.
// A folded line is an entry part of L characters followed by pieces of FoldMark and L
// characters, nearest to the entry first.

// Cuts a folded StartLine back to its entry part; its pieces replace StartExt, nearest first
// (farthest first with extended lines before the name). Pieces beyond the list's room are
// dropped. A line without FoldMark is left as it is.
void UnfoldExtLines(std::string& StartLine, ExtLines& StartExt, bool ExtendedBeforeName);

// Moves every text of StartExt into FoldedText, each led by FoldMark, the nearest to the entry
// line first; the texts go as they are held.
void FoldExtLines(ExtLines& StartExt, std::string& FoldedText, bool ExtendedBeforeName);

// The order in which the texts of StartExt are written, so that the text nearest to the entry
// line in the start directory is written nearest to it in the new directory.
struct ExtWriteOrder {
  int First;
  int Last;
  int Step;
};
ExtWriteOrder MakeExtWriteOrder(bool TargetSortedByDate, bool ExtendedBeforeName, int count);
