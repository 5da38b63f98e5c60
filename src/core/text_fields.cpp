/*
 * Trims, strips and removes blanks in place, and splits texts into runs of a ByteSet or tests them
 * against one.
 */
#include "core/text_fields.h"

#include <cstring>

void TrimBlanks(std::string& text) {
  // A text with no blank has nothing to trim, so the function returns before any search.
  if (text.find(' ') == std::string::npos) return;
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(0, first);
  StripTrailing(text, ' ');
}

void StripTrailing(std::string& text, char character) {
  std::size_t last = text.find_last_not_of(character);
  // With no other character, as in "...", last is npos and the text becomes empty; "X.." gives
  // last 0 and keeps "X".
  text.resize(last == std::string::npos ? 0 : last + 1);
}

void RemoveBlanks(std::string& text) { std::erase(text, ' '); }

int SplitRuns(const ByteSet& in_set, std::string_view text, std::string_view* pieces, int room) {
  int count = 0;
  std::size_t at = 0;
  while (count < room) {
    while (at < text.size() && !in_set.Has(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t first = at;
    while (at < text.size() && in_set.Has(text[at])) ++at;
    pieces[count++] = text.substr(first, at - first);
  }
  return count;
}

bool AllCharsInSet(std::string_view text, const ByteSet& in_set) {
  for (char c : text) {
    if (!in_set.Has(c)) return false;
  }
  return true;
}
