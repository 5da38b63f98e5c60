#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Word-at-a-time helpers for the console's progress values, which are shown for every line of
// a directory: a value of 4 to 16 bytes is tested for line ends and copied as two words.
namespace short_value {

// True when some byte of `word` equals `byte`.
template <typename Word>
inline bool WordHasByte(Word word, char byte) {
  constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
  constexpr Word highs = ones * 0x80;
  const Word x = word ^ (ones * static_cast<unsigned char>(byte));
  return ((x - ones) & ~x & highs) != 0;
}

template <typename Word>
inline bool WordHasLineEnd(Word word) {
  return WordHasByte(word, '\r') || WordHasByte(word, '\n');
}

// Copies a text of sizeof(Word) to 2*sizeof(Word) bytes that holds no line end to `cells` as
// two words, the first and the last (which may overlap), tested as they are loaded. Returns
// false, copying nothing, when the text holds a line end.
template <typename Word>
inline bool CopyWords(char* cells, std::string_view text) {
  Word first;
  Word last;
  std::memcpy(&first, text.data(), sizeof first);
  std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
  // Values are mostly printable: one test for any byte below 14 rules out both line ends.
  constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
  constexpr Word below_14 = ones * 14;
  constexpr Word highs = ones * 0x80;
  const bool low_bytes = (((first - below_14) & ~first) | ((last - below_14) & ~last)) & highs;
  if (low_bytes && (WordHasLineEnd(first) || WordHasLineEnd(last))) return false;
  std::memcpy(cells, &first, sizeof first);
  std::memcpy(cells + text.size() - sizeof last, &last, sizeof last);
  return true;
}

// CopyWords for a text of 4 to 16 bytes; false, copying nothing, for any other size.
inline bool CopyShortValue(char* cells, std::string_view text) {
  if (text.size() >= 8 && text.size() <= 16) return CopyWords<std::uint64_t>(cells, text);
  if (text.size() >= 4 && text.size() < 8) return CopyWords<std::uint32_t>(cells, text);
  return false;
}

}  // namespace short_value
