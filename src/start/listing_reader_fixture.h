#pragma once

// Shared by the tests of the listing readers: a listing in memory, a folder of files faked by
// name, and the items read shown as one text each.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/line_reader.h"
#include "platform/string_file.h"
#include "start/listed_file.h"
#include "start/start_item.h"

namespace listing_fixture {

inline std::unique_ptr<LineReader> Listing(std::string contents) {
  return std::make_unique<LineReader>(std::make_unique<StringFile>(std::move(contents)),
                                      "Unable to read StartDir file ", "LISTING");
}

// The files of the listing's folder: FOUND.ZIP and found2.arj (as a lower-case name on disk
// is found through the name rules, the fake finds the name as written only).
inline ListedFileLookup Folder() {
  static const std::map<std::string, ListedFile, std::less<>> files = {
      {"FOUND.ZIP", {123456, {3, 4, 1995}}},
      {"found2.arj", {77, {12, 31, 2003}}},
      {"BIG.ISO", {123456789012ULL, {1, 2, 2021}}},
  };
  return [](std::string_view name, ListedFile& file) {
    auto found = files.find(name);
    if (found == files.end()) return false;
    file = found->second;
    return true;
  };
}

// "C line", "E line" followed by "+ext" per extended line, "X n reason" followed by "+line"
// per line that went with it; every item with its line number in front.
template <typename Reader>
std::vector<std::string> ReadItems(Reader& reader) {
  std::vector<std::string> shown;
  StartItem item;
  while (reader.Next(item)) {
    const std::string number = std::to_string(item.LineNumber) + " ";
    switch (item.kind) {
      case StartItem::Kind::Comment:
        shown.push_back(number + "C " + item.Line);
        break;
      case StartItem::Kind::Entry:
        shown.push_back(number + "E " + item.Line);
        break;
      case StartItem::Kind::Excluded:
        shown.push_back(number + "X " + item.Reason + ": " + item.Line);
        break;
    }
    for (int k = 1; k <= item.Ext.Count(); ++k) shown.push_back("+" + item.Ext[k]);
  }
  return shown;
}

}  // namespace listing_fixture
