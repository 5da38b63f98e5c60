/*
 * Reads the configuration file one run at a time and applies each option line to the shared
 * RunSettings. ReadRunOptions pulls lines through ReadLine and counts and shows each one. It skips
 * empty lines and comments, and hands every other line to ApplyOptionLine in upper case with a
 * blank appended. It stops after the line whose packed form begins with "/RUN". HasRunLeft may
 * read ahead past lines that set nothing; ReadLine returns those first, as empty lines, so the
 * next run still counts them. ApplyOptionLine runs every keyword, turns a TODAY date into the
 * clock's date, and adds /REPLACECAT= pairs.
 */
#include "run/config_reader.h"

#include "core/text_fields.h"
#include "run/option_keywords.h"
#include "run/option_line.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Keeps the last two digits with a leading zero: 1993 gives "93", 7 gives "07".
std::string TwoDigits(int number) {
  number %= 100;
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

}  // namespace

ConfigReader::ConfigReader(RunSettings& settings, Console& console, Clock& clock)
    : settings_(settings), console_(console), clock_(clock) {}

void ConfigReader::Open(std::unique_ptr<LineReader> file, std::string name) {
  file_ = std::move(file);
  name_ = std::move(name);
}

bool IsIdleConfigLine(std::string_view line) {
  // An empty line also yields npos, so line[0] is only read on a non-empty line. Only a "*" in the
  // first column makes a comment, and a tab is not a blank.
  return line.find_first_not_of(' ') == std::string_view::npos || line[0] == '*';
}

bool ConfigReader::HasDataLeft() {
  return idle_ahead_ > 0 || has_line_ahead_ || (file_ && !file_->AtEnd());
}

bool ConfigReader::HasRunLeft() {
  // The held line is the first one that sets something; asking again reads nothing more.
  if (has_line_ahead_) return true;
  while (file_ && !file_->AtEnd()) {
    file_->ReadLine(line_ahead_);
    if (!IsIdleConfigLine(line_ahead_)) {
      has_line_ahead_ = true;
      return true;
    }
    // Such a line sets nothing, so only its count is kept.
    ++idle_ahead_;
  }
  return false;
}

void ConfigReader::ReadLine(std::string& line) {
  // The lines read ahead came before the held line in the file, so they are returned first.
  if (idle_ahead_ > 0) {
    --idle_ahead_;
    line.clear();
  } else if (has_line_ahead_) {
    has_line_ahead_ = false;
    line.swap(line_ahead_);
  } else {
    file_->ReadLine(line);
  }
}

void ConfigReader::Close() {
  if (file_) file_->Close();
}

void ConfigReader::CountLine() {
  ++ConfigLineCount;
  ++LineNumber;
  console_.ShowAt(ConfigCounterRow, ConfigCounterColumn, SignedForm(ConfigLineCount));
}

void ConfigReader::ReadRunOptions() {
  console_.Print("Config file..... " + name_ + " ");
  ConfigCounterRow = console_.CursorRow();
  ConfigCounterColumn = console_.CursorColumn();
  ConfigLineCount = 0;
  ++RunNumber;
  std::string current;
  // The test looks at the previous line's form: for an option line that is its packed upper copy,
  // so "/ RUN" and "/RUNX" both end the run; for a comment it is the raw text, so "* /RUN" does
  // not.
  while (HasDataLeft() && !StartsWith(current, "/RUN")) {
    CountLine();
    ReadLine(line_);
    if (line_.empty() || line_[0] == '*') {
      current = line_;
      continue;
    }
    upper_ = line_;
    UpperCase(upper_);
    upper_ += ' ';
    if (Watcher) Watcher->OptionLine(LineNumber, line_);
    ApplyOptionLine(line_, upper_);
    current = upper_;
  }
  EndedByRunLine = StartsWith(current, "/RUN");
  console_.PrintLine();
}

void ConfigReader::ApplyOptionLine(const std::string& raw, std::string& upper) {
  RunSettings& s = settings_;
  const std::string unpacked = upper;
  PackOptionLine(upper);
  const OptionLineForms forms{raw, unpacked, upper};
  for (const OptionKeyword& keyword : OptionKeywords()) ApplyKeyword(keyword, forms, s);
  const std::string& line = upper;
  if (s.AddDate == "TODAY") {
    Date today = clock_.Today();
    s.AddDate = TwoDigits(today.Month) + "-" + TwoDigits(today.Day) + "-" + TwoDigits(today.Year);
  }
  // The third argument comes back when the keyword is absent. A value of at least 6 characters is
  // one pair, like "ABCXYZ" or "ABC,XYZ"; a shorter one, including an empty one, starts a block.
  std::string pair = OptionValue(line, "/REPLACECAT=", "/");
  if (pair == "/") return;
  if (pair.size() >= 6) {
    AddReplacePair(pair);
  } else {
    ReadReplaceCatBlock(pair);
  }
}

void ConfigReader::ReadReplaceCatBlock(std::string block_text) {
  // Block lines are taken as they stand: not upper-cased, not packed, never comments.
  while (HasDataLeft() && !StartsWith(block_text, "END")) {
    ReadLine(block_text);
    CountLine();
    if (block_text.size() >= 6) AddReplacePair(block_text);
  }
}

void ConfigReader::AddReplacePair(const std::string& pair) {
  // A pair takes its first three and last three characters, so "ABC,XYZ" maps ABC to XYZ and the
  // middle is ignored.
  settings_.OldCatList += pair.substr(0, 3) + ",";
  settings_.NewCatList += pair.substr(pair.size() - 3) + ",";
}
