#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/byte_buffer.h"

// Small operations on byte strings shared by the configuration reader and the field readers.
// A blank is byte 32 only.

// Removes the leading and the trailing blanks.
void TrimBlanks(std::string& text);
// Removes the run of `character` at the end of the text.
void StripTrailing(std::string& text, char character);
// Removes every blank.
void RemoveBlanks(std::string& text);
// A set of bytes as a table of 256 flags: a test is one load whatever the set's size, and a
// set written in the code is built when the program is compiled.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view members) {
    for (char c : members) in_set_[Unsigned(c)] = true;
  }
  constexpr bool Has(char c) const { return in_set_[Unsigned(c)]; }
  // The place of the first byte of `text` from `from` on that is not in the set; text.size()
  // when there is none. Long texts of members (descriptions in the exports) are checked eight
  // bytes to a branch.
  std::size_t SpanOf(std::string_view text, std::size_t from = 0) const {
    const char* bytes = text.data();
    std::size_t at = from;
    while (at + 8 <= text.size() &&
           (In(bytes[at]) & In(bytes[at + 1]) & In(bytes[at + 2]) & In(bytes[at + 3]) &
            In(bytes[at + 4]) & In(bytes[at + 5]) & In(bytes[at + 6]) & In(bytes[at + 7]))) {
      at += 8;
    }
    while (at < text.size() && Has(bytes[at])) ++at;
    return at;
  }
  // True when some byte of `text` is in the set.
  constexpr bool AnyOf(std::string_view text) const {
    for (char c : text) {
      if (Has(c)) return true;
    }
    return false;
  }

 private:
  static constexpr unsigned Unsigned(char c) { return static_cast<unsigned char>(c); }
  // Has as a number, for tests joined with `&` rather than a branch each.
  constexpr unsigned In(char c) const { return in_set_[Unsigned(c)]; }
  std::array<bool, 256> in_set_ = {};
};

// The set of the bytes for which `member` is true (for sets made at compile time).
template <typename Predicate>
constexpr ByteSet BytesWhere(Predicate member) {
  std::array<char, 256> members{};
  std::size_t count = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (member(c)) members[count++] = c;
  }
  return ByteSet(std::string_view(members.data(), count));
}

// The set of every byte but those of `excluded`.
constexpr ByteSet AllBytesBut(std::string_view excluded) {
  return BytesWhere([excluded](char c) { return excluded.find(c) == std::string_view::npos; });
}

// Writes `bytes` at `out`: each run of bytes of `plain` in one piece, every other byte as
// `escape(place, byte)` writes it, giving the place behind. Gives the place behind all. Most
// text bytes are plain, so a text costs a few copies rather than one per byte.
template <typename Escape>
char* PutEscaped(char* out, std::string_view bytes, const ByteSet& plain, Escape escape) {
  std::size_t run = 0;  // where the run of plain bytes not yet written begins
  for (std::size_t at = plain.SpanOf(bytes); at < bytes.size(); at = plain.SpanOf(bytes, run)) {
    out = PutBytes(out, bytes.substr(run, at - run));
    out = escape(out, static_cast<unsigned char>(bytes[at]));
    run = at + 1;
  }
  return PutBytes(out, bytes.substr(run));
}

// Stores the maximal runs of `set` characters of `text`, in order, into pieces[0..] (views
// into `text`), at most `room` of them: the text is read no further once the room is full, so
// further runs are dropped. Returns the number stored; pieces past it keep what they held.
int SplitRuns(const ByteSet& set, std::string_view text, std::string_view* pieces, int room);
// True when every character of `text` occurs in `set` (true for an empty text).
bool AllCharsInSet(std::string_view text, const ByteSet& set);

// The three below run for every line of a directory, so they are defined here to be inlined.

// `text` cut or filled with blanks on the right to `length` characters.
inline void FitTo(std::string& text, std::size_t length) {
  if (text.size() != length) text.resize(length, ' ');
}

// `record` becomes `text` cut or filled with blanks to `length` characters.
inline void AssignFitted(std::string& record, std::string_view text, std::size_t length) {
  record.assign(text.substr(0, length));
  FitTo(record, length);
}

// The text without its leading and trailing blanks (as TrimBlanks, without copying).
inline std::string_view WithoutOuterBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Writes `field` into `record` from 1-based `column`, never changing the record's length:
// what would run past its end is cut. A column below 1 writes nothing.
inline void WriteField(std::string& record, int column, std::string_view field) {
  if (column < 1) return;
  const std::size_t start = static_cast<std::size_t>(column) - 1;
  if (start >= record.size()) return;
  const std::size_t count = std::min(field.size(), record.size() - start);
  if (count > 0) std::memcpy(record.data() + start, field.data(), count);
}

// The up to `length` characters of `line` from 1-based `column` (fewer at the end, none when
// the column lies past the end or below 1).
inline std::string_view FieldAt(std::string_view line, int column, std::size_t length) {
  if (column < 1) return {};
  const std::size_t start = static_cast<std::size_t>(column) - 1;
  if (start >= line.size()) return {};
  return line.substr(start, length);
}
