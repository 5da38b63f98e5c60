#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Word-at-a-time helpers for the console's progress values, which are shown for every line of
// a directory: a value of 4 to 16 printable bytes is copied as two words.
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

// Copies a text of sizeof(Word) to 2*sizeof(Word) bytes to `cells` as two words, the first
// and the last (which may overlap), when none of its bytes is below 14 (as both line ends
// are; most values have none). Returns false, copying nothing, otherwise.
template <typename Word>
inline bool CopyPrintable(char* cells, std::string_view text) {
  Word first;
  Word last;
  std::memcpy(&first, text.data(), sizeof first);
  std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
  constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
  constexpr Word below_14 = ones * 14;
  constexpr Word highs = ones * 0x80;
  if ((((first - below_14) & ~first) | ((last - below_14) & ~last)) & highs) return false;
  std::memcpy(cells, &first, sizeof first);
  std::memcpy(cells + text.size() - sizeof last, &last, sizeof last);
  return true;
}

// CopyPrintable for a text of 4 to 16 bytes; false, copying nothing, for any other size.
inline bool CopyShortPrintable(char* cells, std::string_view text) {
  const std::size_t size = text.size();
  return size >= 8 ? size <= 16 && CopyPrintable<std::uint64_t>(cells, text)
                   : size >= 4 && CopyPrintable<std::uint32_t>(cells, text);
}

}  // namespace short_value
