/*
 * Turns each DESCRIPT.ION line into a StartItem. The line is cut at byte 4 and its leading blanks
 * are dropped. The name is taken quoted or up to a blank or tab and checked, its size and date
 * come from the folder lookup, and the EKD entry line is built and keyed. Every fault still
 * returns true with an Excluded item, so only the end of the file stops the reading.
 */
#include "start/descript_ion_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "start/listing_entry.h"

namespace {
constexpr char ProgramDataMark = '\x04';
}

DescriptIonReader::DescriptIonReader(std::unique_ptr<LineReader> file, ListedFileLookup lookup,
                                     StartKeyRule key_rule)
    : file_(std::move(file)), lookup_(std::move(lookup)), key_rule_(std::move(key_rule)) {}

void DescriptIonReader::Close() { file_->Close(); }

bool DescriptIonReader::Next(StartItem& item) {
  if (!file_->ReadLine(line_)) return false;
  item.Ext.Clear();
  item.Reason.clear();
  item.LineNumber = file_->LinesRead();
  // The item stays Excluded and keeps the raw line until every check has passed.
  item.kind = StartItem::Kind::Excluded;
  item.Line = line_;

  std::string_view rest(line_);
  // Without byte 4, find gives npos and substr keeps the whole line. On an all-blank line
  // find_first_not_of gives npos, which min clamps to the size, so rest becomes empty.
  rest = rest.substr(0, rest.find(ProgramDataMark));
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
  if (rest.empty()) {
    item.Reason = "empty line";
    return true;
  }
  std::string_view name;
  if (rest[0] == '"') {
    const std::size_t quote = rest.find('"', 1);
    if (quote == std::string_view::npos) {
      item.Reason = "no closing quote";
      return true;
    }
    name = rest.substr(1, quote - 1);
    rest.remove_prefix(quote + 1);
  } else {
    name = rest.substr(0, rest.find_first_of(" \t"));
    rest.remove_prefix(name.size());
  }
  if (const char* fault = ListedNameFault(name)) {
    item.Reason = fault;
    return true;
  }
  size_.clear();
  date_.clear();
  FillFromFile(lookup_, name, size_, date_);
  if (const char* fault =
          BuildEntryLine(name, size_, date_, TrimmedBlanksAndTabs(rest), entry_line_)) {
    item.Reason = fault;
    return true;
  }
  item.kind = StartItem::Kind::Entry;
  item.Line.swap(entry_line_);  // each keeps its room for the next lines
  BuildStartKey(item.Line, key_rule_, item.Key);
  return true;
}
