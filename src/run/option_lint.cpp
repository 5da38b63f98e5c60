/*
 * Checks one option line by upper-casing it, cutting off the value of the earliest rest-of-line
 * keyword, packing what is left and walking its "/"-separated segments. Each segment is a keyword,
 * a piece of a path that a keyword with an empty value was meant to take, or an unknown word,
 * which is reported with its nearest keyword by edit distance. Value checks for /CENTURY=,
 * /STARTFORMAT= and /EXPORT=, and a check of where /RUN stands, follow. Findings are appended as
 * display text passed through Shown.
 */
#include "run/option_lint.h"

#include <algorithm>

#include "core/text_fields.h"
#include "run/option_keywords.h"
#include "run/option_line.h"

namespace {

// A word is shown with at most this many characters.
constexpr std::size_t ShownWordLength = 40;
// Words are compared with at most this many characters.
constexpr std::size_t ComparedWordLength = 32;

// Cuts the word to 40 characters, turns each byte below 32 into "?" and marks a cut with "...". A
// 45-character word shows as its first 40 characters followed by "...".
std::string Shown(std::string_view word) {
  std::string shown(word.substr(0, ShownWordLength));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = '?';
  }
  if (word.size() > ShownWordLength) shown += "...";
  return shown;
}

// Levenshtein distance kept in one row of b.size()+1 cells, where `diagonal` holds the previous
// row's value at j-1 before it is overwritten. For example, "/RNU" to "/RUN" costs 2, for two
// substitutions.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A Linux path given as a value reads as a keyword with no value and words that are none.
std::string PathFinding(std::string_view path) {
  // Shown is applied first, so the suggestion is cut and masked the same way as the path. Each "/"
  // then becomes a backslash: /SRV/UP.LST is suggested as \SRV\UP.LST.
  std::string backslashed = Shown(path);
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  return Shown(path) + " is a path with \"/\", but a value ends at the next \"/\": write it " +
         "with backslashes (" + backslashed + ")";
}

bool IsKeyword(std::string_view word) {
  const auto& keywords = Keywords();
  return std::find(keywords.begin(), keywords.end(), word) != keywords.end();
}

}  // namespace

// Built once, on the first call, in OptionKeywords() order. That order decides which keyword wins
// a tie in NearestKeyword.
const std::vector<std::string_view>& Keywords() {
  static const std::vector<std::string_view> keywords = [] {
    std::vector<std::string_view> words;
    for (const OptionKeyword& keyword : OptionKeywords()) words.push_back(keyword.Word);
    return words;
  }();
  return keywords;
}

std::string_view NearestKeyword(std::string_view word) {
  // Cutting the word to 32 characters bounds the cost of each distance computed for a long word.
  word = word.substr(0, ComparedWordLength);
  std::string_view nearest;
  std::size_t best = std::string_view::npos;
  for (std::string_view keyword : Keywords()) {
    const std::size_t distance = EditDistance(word, keyword);
    // Strictly less, so among equally near keywords the first in Keywords() stays. With no
    // keywords, the result is an empty view.
    if (distance < best) {
      best = distance;
      nearest = keyword;
    }
  }
  return nearest;
}

void LintOptionLine(std::string_view raw, std::vector<std::string>& findings) {
  std::string upper(raw);
  UpperCase(upper);

  // The first keyword whose value is the rest of the line ends the part made of keywords.
  std::size_t rest_at = std::string::npos;
  std::string_view rest_keyword;
  // Only the first occurrence of each rest-of-line keyword is looked up, and the earliest position
  // wins. A find that returns npos never passes the test, so rest_at stays npos when none appears.
  for (const OptionKeyword& rest_of_line : OptionKeywords()) {
    if (!rest_of_line.RestOfLine) continue;
    const std::string_view keyword = rest_of_line.Word;
    const std::size_t found = upper.find(keyword);
    if (found < rest_at) {
      rest_at = found;
      rest_keyword = keyword;
    }
  }
  if (rest_at != std::string::npos) {
    // The value is read from column keyword size + 1. So /TITLE= (7 characters) found after
    // "/BATCH " still has its value read from column 8.
    if (rest_at != 0) {
      findings.push_back(std::string(rest_keyword) +
                         " not at the start of its line: its value is taken from column " +
                         std::to_string(rest_keyword.size() + 1) + " of the line");
    }
    std::string rest = upper.substr(rest_at + rest_keyword.size()) + ' ';
    PackOptionLine(rest);
    rest.insert(0, "/");
    for (std::string_view keyword : Keywords()) {
      if (Contains(rest, keyword)) {
        findings.push_back(std::string(rest_keyword) + " followed by " + std::string(keyword) +
                           " on the same line: the value of " + std::string(rest_keyword) +
                           " is the rest of the line, and " + std::string(keyword) +
                           " applies as well");
        // One finding per line, for the first keyword in Keywords() order that is found in the
        // value.
        break;
      }
    }
  }

  // With rest_at at npos, substr takes the whole line. Otherwise the rest-of-line value is left
  // out, so its words are not checked, and the keyword alone is put back so that it counts as a
  // keyword.
  std::string packed = upper.substr(0, rest_at) + ' ';
  PackOptionLine(packed);
  packed.pop_back();  // the "/" that packing puts at the end
  if (rest_at != std::string::npos) packed += std::string(rest_keyword);

  std::size_t at = packed.find('/');
  const std::string_view before = std::string_view(packed).substr(0, at);
  // Text before the first "/" belongs to no keyword. With no "/" at all, the whole packed line is
  // reported.
  if (!before.empty()) {
    findings.push_back("text without a keyword is ignored: " + Shown(before));
  }
  // A keyword given no value right before the word: a path such as /srv/up.lst was meant.
  bool after_empty_value = false;
  std::string path;  // the words of such a path so far
  auto path_ends = [&findings, &path] {
    if (path.empty()) return;
    findings.push_back(PathFinding(path));
    path.clear();
  };
  while (at != std::string::npos) {
    const std::size_t next = packed.find('/', at + 1);
    std::string_view segment = std::string_view(packed).substr(at, next - at);
    at = next;
    // A lone "/" (from "//" or the line's end) is skipped and leaves after_empty_value as it was.
    if (segment.size() <= 1) continue;
    const std::size_t equals = segment.find('=');
    // For "/BATCH=YES" the word is "/BATCH=", so a value never hides an unknown keyword.
    const std::string_view word =
        equals == std::string_view::npos ? segment : segment.substr(0, equals + 1);
    const bool follows_empty_value = after_empty_value;
    after_empty_value = segment.back() == '=';
    if (IsKeyword(word)) {
      path_ends();
      continue;
    }
    // For /STARTDIR=/SRV/UP.LST, "/SRV" follows the empty value of /STARTDIR= and "/UP.LST"
    // continues the path. This gives one finding for /SRV/UP.LST once a keyword or the line's end
    // closes it.
    if (follows_empty_value || !path.empty()) {
      path += segment;
      continue;
    }
    findings.push_back(Shown(word) +
                       " is no keyword (nearest: " + std::string(NearestKeyword(word)) + ")");
  }
  path_ends();

  if (Contains(packed, "/CENTURY=")) {
    // A "/" is appended so that a value at the end of the line ends like any other.
    const std::string value = OptionValue(packed + "/", "/CENTURY=", "");
    if (CenturyValue(value) < 0) {
      findings.push_back("/CENTURY=" + Shown(value) +
                         " is ignored: its value is two digits, such as /CENTURY=80");
    }
  }
  if (Contains(packed, "/STARTFORMAT=")) {
    const std::string value = OptionValue(packed + "/", "/STARTFORMAT=", "");
    // The line was upper-cased, so "filesbbs" passes as FILESBBS.
    if (value != "FIXED" && value != "FILESBBS" && value != "DESCRIPTION") {
      findings.push_back("/STARTFORMAT=" + Shown(value) +
                         " is ignored: its value is FIXED, FILESBBS or DESCRIPTION");
    }
  }
  // Every /EXPORT= is checked, each read from its own position.
  for (std::size_t found = packed.find("/EXPORT="); found != std::string::npos;
       found = packed.find("/EXPORT=", found + 1)) {
    const std::string value = OptionValue(packed.substr(found) + "/", "/EXPORT=", "");
    if (!IsExportValue(value)) {
      findings.push_back("/EXPORT=" + Shown(value) +
                         " is ignored: its value is FILESBBS, DESCRIPTION, JSON or HTML, a "
                         "colon and a file name");
    }
  }
  if (Contains(packed, "/RUN") && !packed.starts_with("/RUN")) {
    findings.push_back("/RUN not at the start of its line: it does not end the run");
  }
}
