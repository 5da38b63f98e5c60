#pragma once

#include <string_view>

// Code page 437, the character set of the console the program was made for: every byte,
// control bytes included, has a picture there.

// The Unicode code point of the character that code page 437 shows for `byte`. Byte 0 shows
// as a blank.
char32_t Cp437CodePoint(unsigned char byte);

// The same character in UTF-8 (one to three bytes).
std::string_view Cp437Utf8(unsigned char byte);
