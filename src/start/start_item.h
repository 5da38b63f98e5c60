#pragma once

// Folder start/: the sources of a run's start entries, each handing back one item at a time:
// the fixed-column listing reader with its field conversion, and the other sources beside it.
// Builds on core/; sources never write.

#include <string>

#include "core/ekd_layout.h"
#include "core/merge_key.h"

// One item of a start source: a comment line, or an entry with its extended lines and key.
struct StartItem {
  enum class Kind { Comment, Entry, Excluded };
  Kind kind = Kind::Entry;
  // The entry line or the comment line as read; an excluded entry's line as its listing holds it.
  std::string Line;
  // The entry's extended lines, in the order the source held them; an excluded entry's
  // continuation lines as read.
  ExtLines Ext;
  MergeKey Key;  // the entry's sort key
  long long LineNumber = 0;
  std::string SubDir;  // ends in "\"; empty until the listing names one
  std::string Reason;  // why an excluded entry is left out
  // The file the entry stands for, when the source knows it (a scanned folder): its
  // description is read from that file. Empty for listings.
  std::string Path;
};

// Where a run's start entries come from. Next hands back the next item, or false at the end.
class StartSource {
 public:
  virtual ~StartSource() = default;
  virtual bool Next(StartItem& item) = 0;
  virtual void Close() = 0;
};

// How a start entry's sort key is cut from its line: in date order the date (MM-DD-YY) at
// `DateAt` (as the conversion writes it, with `ConvertDate`), or the added date when one is
// given; in name order the 13-character name field at `NameAt`. Always `KeyLen` characters.
struct StartKeyRule {
  bool ByDate = true;
  int KeyLen = 6;
  int NameAt = 1;
  int DateAt = 24;
  bool ConvertDate = false;
  std::string AddDate;  // empty: none
};
void BuildStartKey(std::string_view line, const StartKeyRule& rule, MergeKey& key);
