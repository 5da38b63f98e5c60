#pragma once

// Small helpers shared by the fuzz checks. They are written here on purpose rather than taken
// from src/: the checks compute what the program should do on their own, so a helper that went
// wrong in src/ cannot make a check agree with it.

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"

namespace fuzz {

// The lines of a text file as the program reads them: bytes 26 at the very end are no text; a
// line ends at a line feed, and one carriage return right before it is dropped; a last line
// without a line feed is a line when it is not empty.
inline std::vector<std::string> TextLines(std::string_view text) {
  while (!text.empty() && text.back() == '\x1a') text.remove_suffix(1);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t feed = text.find('\n', at);
    if (feed == std::string_view::npos) {
      lines.emplace_back(text.substr(at));
      break;
    }
    std::string line(text.substr(at, feed - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = feed + 1;
  }
  return lines;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

inline std::string Upper(std::string_view text) { return UpperCased(text); }

inline std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept.push_back(c);
  }
  return kept;
}

inline std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// `text` cut or filled with blanks on the right to `length` characters.
inline std::string Fit(std::string_view text, std::size_t length) {
  std::string fitted(text.substr(0, length));
  fitted.resize(length, ' ');
  return fitted;
}

// Writes `field` over `record` from 1-based `column`, cut at the record's end.
inline void Put(std::string& record, std::size_t column, std::string_view field) {
  for (std::size_t k = 0; k < field.size() && column - 1 + k < record.size(); ++k) {
    record[column - 1 + k] = field[k];
  }
}

// Bytes shown readably in a failure report: printable ASCII as is, others as \xNN.
inline std::string Shown(std::string_view text, std::size_t limit = 240) {
  std::string shown = "\"";
  for (std::size_t k = 0; k < text.size() && k < limit; ++k) {
    unsigned char c = static_cast<unsigned char>(text[k]);
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      shown.push_back(static_cast<char>(c));
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    }
  }
  if (text.size() > limit) shown += "...";
  return shown + "\"";
}

using Multiset = std::map<std::string, long>;

// True when `sequence` occurs in `lines` in its order, not necessarily next to each other.
// Taking the first possible match each time finds an embedding whenever there is one.
inline bool IsSubsequence(const std::vector<std::string>& sequence,
                          const std::vector<std::string>& lines, std::size_t* first_missing) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    while (at < lines.size() && lines[at] != sequence[k]) ++at;
    if (at == lines.size()) {
      *first_missing = k;
      return false;
    }
    ++at;
  }
  return true;
}

// A target line as the new directory holds it: fitted to `len`, its last three characters
// moved into the last three columns.
inline std::string TargetForm(std::string line, std::size_t len) {
  std::size_t taken = std::min<std::size_t>(3, line.size());
  std::string code = line.substr(line.size() - taken);
  line.replace(line.size() - taken, taken, taken, ' ');
  std::string record = Fit(line, len);
  Put(record, len - 2, code);
  return record;
}

}  // namespace fuzz
