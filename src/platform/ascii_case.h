#pragma once

#include <string>
#include <string_view>

// Letter case of the bytes a..z only: names and keywords are compared and upper-cased this way,
// whatever the locale, so that no other byte of a name ever changes.

inline char UpperByte(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

// Upper-cases the bytes a..z of `text` and nothing else.
inline void UpperCase(std::string& text) {
  for (char& byte : text) byte = UpperByte(byte);
}

inline std::string UpperCased(std::string_view text) {
  std::string upper(text);
  UpperCase(upper);
  return upper;
}

// Below, at or above zero as `left` sorts before, with or after `right` with a..z read as
// A..Z, bytes compared unsigned.
inline int CompareIgnoringCase(std::string_view left, std::string_view right) {
  const std::size_t common = left.size() < right.size() ? left.size() : right.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(UpperByte(left[i]));
    const auto b = static_cast<unsigned char>(UpperByte(right[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return left.size() < right.size() ? -1 : (left.size() == right.size() ? 0 : 1);
}

// Equal but for the letter case of a..z.
inline bool SameIgnoringCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (UpperByte(left[i]) != UpperByte(right[i])) return false;
  }
  return true;
}
