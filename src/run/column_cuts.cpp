/*
 * Counts, entry by entry, how often each configured start column cuts into a field, and reports
 * the columns where more than half the entries show it. The constructor turns the settings into
 * watches, Entry updates their hit counts and the first line that hits, and Findings reads the
 * totals, so its result covers only the entries passed to Entry before it.
 */
#include "run/column_cuts.h"

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "run/run_report.h"

namespace {

// A separator is anything but a blank or a digit, so '-', '/' and '.' all count.
bool IsSeparator(char c) { return c != ' ' && (c < '0' || c > '9'); }

}  // namespace

bool HasDateSeparators(std::string_view date) {
  return date.size() >= 6 && IsSeparator(date[2]) && IsSeparator(date[5]);
}

ColumnCuts::ColumnCuts(const RunSettings& s) {
  auto watch = [this](const char* keyword, const char* field, int column, bool date) {
    // A field switched off cuts nothing; column 1 has nothing before it.
    if (column < 1 || (column == 1 && !date)) return;
    Watch added;
    added.keyword = keyword;
    added.field = field;
    added.column = column;
    added.date = date;
    watches_.push_back(added);
  };
  watch("/STARTNAMEAT=", "name", s.StartNameAt, false);
  watch("/STARTSIZEAT=", "size", s.StartSizeAt, false);
  watch("/STARTDATEAT=", "date", s.StartDateAt, false);
  // The date column is watched twice: once for a character just before it, and once for the
  // separators of the date text itself.
  watch("/STARTDATEAT=", "date", s.StartDateAt, true);
  watch("/STARTDESCAT=", "description", s.StartDescAt, false);
}

void ColumnCuts::Entry(long long line_number, std::string_view line) {
  ++entries_;
  for (Watch& watch : watches_) {
    // at is the column's zero-based index, so line[at - 1] is the character in the column before
    // it; non-date watches always have column >= 2, so at - 1 cannot underflow.
    const std::size_t at = static_cast<std::size_t>(watch.column) - 1;
    bool cut = false;
    if (watch.date) {
      // Blanks before the date cut nothing: the conversion reads the date's numbers wherever
      // they begin.
      const std::size_t date = line.find_first_not_of(' ', at);
      cut =
          date != std::string_view::npos && !HasDateSeparators(line.substr(date, Ekd::DateLength));
    } else {
      // Lines that end before the column count as entries without a hit.
      cut = line.size() > at && line[at - 1] != ' ';
    }
    if (!cut) continue;
    // Only the first hit keeps its line number and up to KeptLength characters, so memory stays
    // fixed however many lines are read.
    if (watch.hits++ == 0) {
      watch.first_line = line_number;
      watch.first_text.assign(line.substr(0, KeptLength));
    }
  }
}

std::vector<std::string> ColumnCuts::Findings(const std::string& start_name) const {
  std::vector<std::string> findings;
  for (const Watch& watch : watches_) {
    // A column is reported only when its hits exceed half the entries: 3 of 3 gives 6 > 3 and is
    // reported, but 2 of 4 gives 4 <= 4 and is skipped.
    if (2 * watch.hits <= entries_) continue;
    const std::string counted = std::to_string(watch.hits) + " of " + std::to_string(entries_);
    const std::string what =
        watch.date ? counted + " date texts lack the separators of MM-DD-YY at places 3 and 6"
                   : counted + " entries have a character other than a blank in column " +
                         std::to_string(watch.column - 1) + ", so the " + watch.field +
                         " field starts inside a number or word";
    findings.push_back(std::string(watch.keyword) + std::to_string(watch.column) + ": " + what +
                       " (first " + start_name + ":" + std::to_string(watch.first_line) + ": " +
                       QuotedField(watch.first_text) + ")");
  }
  return findings;
}
