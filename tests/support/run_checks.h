#pragma once

// The model of the start directory and its entries that the run fuzz target checks a run
// against (support/run_checks.cpp), for the tests of the model itself.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/run_settings.h"

namespace fuzz {

// The start directory as its reader hands it out: comment lines, and entries with the extended
// lines that go with them (at most 23 each), in file order.
struct StartEntryModel {
  std::string line;
  std::vector<std::string> ext;
  std::string sub_dir;  // the latest "Directory of " folder when the entry was read
};
struct StartModel {
  std::vector<std::string> comments;
  std::vector<StartEntryModel> entries;
  std::vector<std::pair<bool, std::size_t>> anchors;  // (is an entry, index), in file order
};

StartModel ReadStartModel(const std::vector<std::string>& lines, const RunSettings& s);

// The lines a start entry becomes, without conversion and DIZ text.
struct EntryLines {
  std::string entry;
  std::vector<std::string> ext;
};

EntryLines ModelEntry(const StartEntryModel& e, const RunSettings& s, std::size_t len);

}  // namespace fuzz
