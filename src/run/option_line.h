#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The pieces of an option line that need no file: packing, keyword values and numbers.

// Given a line that ends with a blank, removes every blank and puts "/" at its end:
// "/STARTDIR = A.DIR /BATCH " becomes "/STARTDIR=A.DIR/BATCH/".
void PackOptionLine(std::string& line);

// The value of `keyword` in a packed line: from behind its first occurrence up to the next
// "/", trimmed; `previous` when the keyword does not occur.
std::string OptionValue(std::string_view line, std::string_view keyword, std::string_view previous);

// The value of `keyword` as `OptionValue` finds it in `packed`, taken with the letter case of
// `packed_raw`: the same line packed without being upper-cased (so of the same length).
std::string OptionValueAsWritten(std::string_view packed, std::string_view packed_raw,
                                 std::string_view keyword, std::string_view previous);

// The year of a "/CENTURY=" value: exactly two digits, 0 to 99; -1 for anything else.
int CenturyValue(std::string_view value);

// Reads a decimal number from the start of `text` (leading blanks skipped): an optional sign,
// digits, optionally a decimal point with digits and an exponent; reading stops at the first
// character that does not fit and no digits read as 0. Rounded to the nearest integer, halves
// to the even neighbour, and clamped to -32768..32767.
int16_t ReadOptionNumber(std::string_view text);

// True when `text` occurs in `line`.
inline bool Contains(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}
