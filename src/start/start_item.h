#pragma once

#include <string>
#include <vector>

// One item of a start listing in another format (FILES.BBS, DESCRIPT.ION), as its reader hands
// it on. Every line of the listing is part of exactly one item.
struct StartItem {
  enum Kind { Comment, Entry, Excluded };
  Kind Type = Comment;
  // Comment: the comment line as it is written ("*" or "\" first).
  // Entry: an EKD entry line as a converted listing gives it: the name from column 1, the size
  // right-aligned to column 21, the date MM-DD-YY from column 24, the description from column
  // 34; not fitted to a record length, trailing blanks removed.
  // Excluded: the listing's line as read.
  std::string Line;
  // Entry: its extended lines, each a blank, a blank and the text (an extended line of an EKD
  // listing, text from column 3), in reading order. Excluded: the continuation lines that went
  // with the left-out entry, as read.
  std::vector<std::string> Ext;
  long long LineNumber = 0;  // of Line in the listing
  std::string Reason;        // Excluded: why, for the report
};
