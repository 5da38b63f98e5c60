/*
 * Copies the text, putting a carriage return before each line feed that does not already follow
 * one.
 */
#include "entry/diz_text.h"

std::string WithCrLfLineEnds(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  char previous = 0;
  for (const char byte : text) {
    if (byte == '\n' && previous != '\r') result += '\r';
    result += byte;
    previous = byte;
  }
  return result;
}
