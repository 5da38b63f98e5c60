/*
 * Reads a line one byte at a time, waiting for input before each read and retrying a read cut
 * short by a signal once pending interrupts are checked.
 */
#include "console/stdin_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "platform/interrupts.h"

std::string StdinKeyboard::ReadLine() {
  std::string line;
  for (;;) {
    char byte;
    Interrupts::WaitForInput(fd_);
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got < 0 && errno == EINTR) {
      Interrupts::ThrowIfPending();
      continue;
    }
    // End of input or a read error ends the line as a line feed would.
    if (got <= 0 || byte == '\n') break;
    line += byte;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}
