#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/merge_key.h"

// The EKD directory layout: every line a record of exactly LineLen characters (at least 76),
// optionally followed by folded text. An entry line holds
//   columns  1..13  name, left-aligned
//   columns 13..21  size, right-aligned to column 21
//   columns 24..31  date MM-DD-YY
//   columns 34..LineLen-3  description
//   columns CatPos..LineLen  the three-character category code (CatPos = LineLen - 2)
// The first character of a line gives its kind. A directory's first line that begins with
// "\EKD" is its header line; " NOSORT" in it means name order, else date order.
namespace Ekd {
constexpr int MinLineLen = 76;
constexpr int MaxLineLen = 32767;  // record lengths are 16-bit numbers
constexpr std::size_t NameLength = 13;
constexpr int SizeEndColumn = 21;
constexpr std::size_t MaxSizeLength = 21;
constexpr int DateColumn = 24;
constexpr std::size_t DateLength = 8;
constexpr int DescColumn = 34;
constexpr int ExtTextColumn = 3;  // where a further line of DIZ text begins
constexpr std::size_t CategoryLength = 3;
constexpr int DateKeyLen = 6;
constexpr int NameKeyLen = 13;
constexpr std::string_view HeaderMark = "\\EKD";
constexpr std::string_view NameOrderMark = " NOSORT";
}  // namespace Ekd

// Marks the category columns of a line that is no entry: the header line made from the
// settings and every extended line written for a start entry.
constexpr std::string_view NonEntryMark = "  .";
// Separates the folded extended texts carried behind an entry line.
constexpr std::string_view FoldMark = "\xff\xff";
// The category code of a new entry from a start directory in another layout.
constexpr std::string_view UnclassifiedCode = "UNC";
// Characters that make a file name invalid.
constexpr std::string_view BadNameChars = "/\\[]:|<>+=;,*?\"";
// The most extended lines one entry holds; further ones are dropped.
constexpr int MaxExtLines = 23;

enum class LineKind { Empty, Extended, Comment, Entry };

inline LineKind KindOf(std::string_view line) {
  if (line.empty()) return LineKind::Empty;
  if (line[0] == ' ') return LineKind::Extended;
  if (line[0] == '*' || line[0] == '\\') return LineKind::Comment;
  return LineKind::Entry;
}

// The category code of a line: its last three characters (fewer when the line is shorter).
class CategoryCode {
 public:
  // Takes the code from the end of `line` and blanks those characters there.
  void TakeFrom(std::string& line);
  void Set(std::string_view code);
  std::string_view Text() const { return {text_.data(), size_}; }

 private:
  std::array<char, Ekd::CategoryLength> text_{};
  std::size_t size_ = 0;
};

// Up to MaxExtLines extended-description texts of one entry. Texts are reused from entry to
// entry, so holding them costs no allocation in the steady state.
class ExtLines {
 public:
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  bool Full() const { return count_ == MaxExtLines; }
  // Appends a copy of `text`; returns false and drops it when the list is full.
  bool Append(std::string_view text);
  // Index from 1, as the entry's extended lines are numbered.
  std::string& operator[](int index) { return texts_[index - 1]; }
  const std::string& operator[](int index) const { return texts_[index - 1]; }
  void Clear() { count_ = 0; }

 private:
  std::array<std::string, MaxExtLines> texts_;
  int count_ = 0;
};

// Blanks the description columns of a record, 34 up to the last column before the category
// code, so that a description written there replaces the earlier one rather than leaving its
// tail behind. The category columns keep what they hold.
void BlankDescription(std::string& record);

// The sort keys of a target line: YYMMDD from columns 30-31, 24-25 and 27-28 (what the line
// has of them), or the name from columns 1-13 (2-14 when column 1 is "=").
void TargetNameKey(std::string_view line, MergeKey& key);
// The date key of an MM-DD-YY text: its characters 7-8, 1-2 and 4-5, as far as they exist.
void DateTextKey(std::string_view date, MergeKey& key);
inline void TargetDateKey(std::string_view line, MergeKey& key) {
  // Every entry of a master in date order comes here: the usual case, the whole date there,
  // takes year, month and day straight from columns 30-31, 24-25 and 27-28.
  if (line.size() >= Ekd::DateColumn + Ekd::DateLength - 1) {
    key.AssignDate(line.data() + Ekd::DateColumn - 1);
    return;
  }
  constexpr std::size_t date_at = Ekd::DateColumn - 1;
  DateTextKey(line.size() > date_at ? line.substr(date_at, Ekd::DateLength) : std::string_view(),
              key);
}
