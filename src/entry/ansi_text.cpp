#include "entry/ansi_text.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr char Escape = '\x1b';
constexpr char EndOfText = '\x1a';
constexpr std::size_t SauceSize = 128;
constexpr std::string_view SauceMark = "SAUCE00";
// Where the record holds the number of comment lines.
constexpr std::size_t SauceCommentsAt = 104;
constexpr std::string_view CommentMark = "COMNT";
constexpr std::size_t CommentLineSize = 64;
// The most blanks a forward move gives: one line of the screen the art was drawn for.
constexpr std::size_t MaxForwardMove = 80;

// The text without its SAUCE record and what belongs to it.
std::string_view WithoutSauce(std::string_view text) {
  if (text.size() < SauceSize ||
      text.substr(text.size() - SauceSize, SauceMark.size()) != SauceMark) {
    return text;
  }
  const std::size_t record = text.size() - SauceSize;
  const auto comments = static_cast<unsigned char>(text[record + SauceCommentsAt]);
  std::size_t end = record;
  const std::size_t block = CommentMark.size() + comments * CommentLineSize;
  if (comments > 0 && end >= block && text.substr(end - block, CommentMark.size()) == CommentMark) {
    end -= block;
  }
  if (end > 0 && text[end - 1] == EndOfText) --end;
  return text.substr(0, end);
}

bool IsParameter(char byte) { return byte >= 0x30 && byte <= 0x3f; }
bool IsIntermediate(char byte) { return byte >= 0x20 && byte <= 0x2f; }

}  // namespace

std::string PlainAnsiText(std::string_view text) {
  text = WithoutSauce(text);
  std::string plain;
  plain.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t escape = text.find(Escape, at);
    plain.append(text.substr(at, escape - at));
    if (escape == std::string_view::npos) break;
    at = escape + 1;
    if (at >= text.size()) break;
    if (text[at] != '[') {
      ++at;  // ESC and one character
      continue;
    }
    const std::size_t parameters = ++at;
    while (at < text.size() && IsParameter(text[at])) ++at;
    const std::string_view numbers = text.substr(parameters, at - parameters);
    while (at < text.size() && IsIntermediate(text[at])) ++at;
    if (at >= text.size()) break;  // a sequence cut off at the end
    // A byte that cannot end a sequence ends it all the same, and stays: a broken sequence
    // must not swallow a line end.
    if (text[at] < 0x40 || text[at] > 0x7e) continue;
    const char final_byte = text[at++];
    if (final_byte == 'C') {
      // No number, 0 or one that is not a plain number all move one column.
      std::size_t count = 0;
      for (char digit : numbers) {
        if (digit < '0' || digit > '9') {
          count = 0;
          break;
        }
        count = std::min(count * 10 + static_cast<std::size_t>(digit - '0'), MaxForwardMove);
      }
      plain.append(std::max<std::size_t>(count, 1), ' ');
    }
  }
  return plain;
}
