#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/run_settings.h"

// Finds start columns that cut into a field, from every entry line of a start directory (one
// at a time, nothing kept but counts and the first line of each kind): a column with most
// entries holding a character other than a blank just before it (a field that starts inside a
// number or word), and a date column where most date texts (from their first character other
// than a blank) lack the separators of MM-DD-YY at places 3 and 6. A single entry never decides:
// listings have odd lines.
class ColumnCuts {
 public:
  // The first line of a kind is kept with at most this many characters.
  static constexpr std::size_t KeptLength = 80;

  explicit ColumnCuts(const RunSettings& settings);

  void Entry(long long line_number, std::string_view line);
  // One text per column that cuts, naming `start_name` with the first such line.
  std::vector<std::string> Findings(const std::string& start_name) const;

 private:
  struct Watch {
    const char* keyword = "";
    const char* field = "";
    int column = 0;
    bool date = false;  // watches the date separators rather than the column's left neighbour
    long long hits = 0;
    long long first_line = 0;
    std::string first_text;
  };
  std::vector<Watch> watches_;
  long long entries_ = 0;
};

// True when `date` (the 8 characters at the date column) has a separator of MM-DD-YY, a
// character that is no digit and no blank, at both places 3 and 6.
bool HasDateSeparators(std::string_view date);
