#pragma once

#include <memory>
#include <string_view>

#include "console/console_renderer.h"

// What decides between the terminal renderer and the plain transcript.
struct OutputFacts {
  bool is_terminal = false;    // standard output is a terminal
  const char* term = nullptr;  // the TERM variable, null when unset
  int columns = 0;             // the window size, 0 when unknown
  int rows = 0;
};

// The terminal renderer needs a terminal that understands control sequences (TERM set and
// not "dumb") and a window that holds the whole 80x25 screen.
bool WantsTerminalRenderer(const OutputFacts& facts);

// True for the names a C library gives the UTF-8 character set ("UTF-8", "utf8", ...).
bool IsUtf8Codeset(std::string_view codeset);

// Chooses once, for the whole program, from standard output, TERM, the window size and the
// locale's character set: a TerminalRenderer on standard output, or a PlainRenderer on
// standard output and standard error.
std::unique_ptr<ConsoleRenderer> MakeConsoleRenderer();
