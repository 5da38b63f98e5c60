#pragma once

#include <string>

#include "core/merge_key.h"

// Watches the date keys (YYMMDD) of a directory's entries, in file order, for two-digit years
// that run across 99 -> 00: a year followed by one at least 50 below it (99 then 05) is read
// as the next century rather than as an entry out of order. Compared as written, such years
// put every later upload above the oldest entries.
class YearCrossing {
 public:
  void Key(long long line_number, const MergeKey& key);
  bool Found() const { return line_ > 0; }
  // The first crossing: the later line, its year and the year of the entry before it.
  long long Line() const { return line_; }
  const std::string& Year() const { return year_; }
  const std::string& PreviousYear() const { return previous_year_; }

 private:
  int previous_ = -1;  // the year of the last entry with a two-digit year
  long long line_ = 0;
  std::string year_;
  std::string previous_year_;
};
