#pragma once

#include <string>

#include "console/keyboard.h"

// Reads the typed line straight from a descriptor (standard input in the program), one byte
// per read(2), so that nothing past the line end is taken from the input.
class StdinKeyboard final : public Keyboard {
 public:
  explicit StdinKeyboard(int fd = 0) : fd_(fd) {}
  // The line without its line feed and a carriage return before it; at the end of input, what
  // was read of the last line (an empty reply when nothing was).
  std::string ReadLine() override;

 private:
  int fd_;
};
