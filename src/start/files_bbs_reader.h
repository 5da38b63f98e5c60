#pragma once

#include <memory>
#include <string>

#include "platform/line_reader.h"
#include "start/listed_file.h"
#include "start/start_item.h"

// Reads a FILES.BBS listing item by item, in the dialects found in the field:
// - An entry line: the file name (the first word), optionally a download counter in brackets
//   ("[00]"), optionally a size (digits and commas) and a date (MM-DD-YY, MM/DD/YY or
//   MM-DD-YYYY) recognised by their shape, then the description. A size or date the line does
//   not give comes from the file in the listing's folder; "00/00/00" is no date, and an
//   upload processor's placeholder ("No description available") is no description.
// - A continuation line: blanks or a tab, optionally one of "|", "+", ">" (and one blank after
//   it), then the text; right after an entry or its continuations it is an extended line.
// - Everything else is a comment line kept where it stands, "*" put in front unless it begins
//   with "*" or "\": a line that begins with a character no file name begins with ("-", "=",
//   "[" ...), a blank-led heading that follows no entry, an empty or blank line.
// A name in quotes ("long name.zip") is read as a name, so that a long name is reported, not
// kept as a comment. Entries whose name cannot be an EKD name are handed back as Excluded with
// their reason.
class FilesBbsReader : public StartSource {
 public:
  FilesBbsReader(std::unique_ptr<LineReader> file, ListedFileLookup lookup,
                 StartKeyRule key_rule = {});

  // The next item; false at the end of the listing.
  bool Next(StartItem& item) override;
  void Close() override;

 private:
  bool Fetch();
  void ReadEntry(StartItem& item);
  void GatherContinuations(StartItem& item);

  std::unique_ptr<LineReader> file_;
  ListedFileLookup lookup_;
  StartKeyRule key_rule_;
  std::string line_;        // the line read ahead
  bool have_line_ = false;  // line_ is read and not yet handed on
  std::string size_;
  std::string date_;
  // Room reused from line to line: the entry line being built, the extended text being cut.
  std::string entry_line_;
  std::string ext_;
};
