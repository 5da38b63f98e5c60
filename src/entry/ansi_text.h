#pragma once

#include <string>
#include <string_view>

// FILE_ID.ANS text made plain: the description an ANSI artist drew, without its colours.
// - A SAUCE record (the last 128 bytes, beginning "SAUCE00") goes, with the COMNT block of
//   comment lines it announces in front of it and the byte 26 that ends the text before them.
// - Escape sequences go: ESC "[" with its parameters up to the final byte, and ESC with one
//   other character. A forward move "ESC[nC", with which ANSI art draws runs of blanks,
//   becomes n blanks (at most a line's worth), so the words keep their gaps.
// Every other byte stays as it is.
std::string PlainAnsiText(std::string_view text);
