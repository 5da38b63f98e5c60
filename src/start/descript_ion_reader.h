#pragma once

#include <memory>
#include <string>

#include "platform/line_reader.h"
#include "start/listed_file.h"
#include "start/start_item.h"

// Reads a DESCRIPT.ION listing item by item: one line per file, `name description` or
// `"name with blanks" description`. A byte 4 (Ctrl-D) starts data of another program, which
// ends the description. Size and date come from the file in the listing's folder. A name that
// cannot be an EKD name, an unclosed quote and an empty line are handed back as Excluded with
// their reason. Such a listing has no comments and no continuation lines.
class DescriptIonReader : public StartSource {
 public:
  DescriptIonReader(std::unique_ptr<LineReader> file, ListedFileLookup lookup,
                    StartKeyRule key_rule = {});

  // The next item; false at the end of the listing.
  bool Next(StartItem& item) override;
  void Close() override;

 private:
  std::unique_ptr<LineReader> file_;
  ListedFileLookup lookup_;
  StartKeyRule key_rule_;
  std::string line_;
  std::string size_;
  std::string date_;
  std::string entry_line_;  // the entry line being built, its room reused from line to line
};
