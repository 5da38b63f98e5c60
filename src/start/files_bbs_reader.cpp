#include "start/files_bbs_reader.h"

#include <string_view>
#include <utility>

#include "core/ekd_layout.h"
#include "core/text_fields.h"
#include "start/listing_entry.h"

namespace {

constexpr ByteSet Digits("0123456789");
constexpr ByteSet SizeChars("0123456789,");
// First characters that make a line a comment or heading: no file name begins with them.
constexpr ByteSet HeadingStarts("-=*/\\[]:|<>+;,?\"");
constexpr std::string_view ContinuationMarks = "|+>";
// Texts that upload processors write where an archive had no description.
constexpr std::string_view Placeholders[] = {
    "no description available",
    "no id file found for this archive file",
};

// The next word of `rest` (up to a blank or tab), taken off its front with the blanks after it.
std::string_view TakeWord(std::string_view& rest) {
  std::size_t end = 0;
  while (end < rest.size() && !IsBlankOrTab(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  while (end < rest.size() && IsBlankOrTab(rest[end])) ++end;
  rest.remove_prefix(end);
  return word;
}

// The first characters of a download counter, a size or a date.
constexpr ByteSet FieldStarts("[0123456789,");

// The next word of `rest` when it may be one of the optional fields, with `after` set to what
// follows it; else nothing (and `after` is `rest`), so that the description's first word is not
// scanned in vain.
std::string_view NextFieldWord(std::string_view rest, std::string_view& after) {
  after = rest;
  if (rest.empty() || !FieldStarts.Has(rest[0])) return {};
  return TakeWord(after);
}

bool IsCounter(std::string_view word) {
  if (word.size() < 2 || word.front() != '[' || word.back() != ']') return false;
  return AllCharsInSet(word.substr(1, word.size() - 2), Digits);
}

bool IsSize(std::string_view word) {
  return !word.empty() && AllCharsInSet(word, SizeChars) && Digits.AnyOf(word);
}

// MM-DD-YY, MM/DD/YY or MM-DD-YYYY (one separator throughout) as "MM-DD-YY" in `date`;
// empty for the placeholder date of all zeros.
bool IsDate(std::string_view word, std::string& date) {
  if (word.size() != 8 && word.size() != 10) return false;
  const char separator = word[2];
  if ((separator != '-' && separator != '/') || word[5] != separator) return false;
  if (word.size() == 10 && separator != '-') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!Digits.Has(word[i])) return false;
  }
  if (word.size() == 10 && !(Digits.Has(word[8]) && Digits.Has(word[9]))) return false;
  const char text[] = {
      word[0], word[1], '-', word[3], word[4], '-', word[word.size() - 2], word[word.size() - 1]};
  date.assign(text, sizeof text);
  if (date == "00-00-00") date.clear();
  return true;
}

bool IsPlaceholder(std::string_view description) {
  if (!description.empty() && description.back() == '.') description.remove_suffix(1);
  for (std::string_view placeholder : Placeholders) {
    if (description.size() != placeholder.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < placeholder.size() && same; ++i) {
      char c = description[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == placeholder[i];
    }
    if (same) return true;
  }
  return false;
}

// A long file name in quotes, as some listings write names with blanks.
bool StartsWithQuotedName(std::string_view line) {
  return line.size() > 2 && line[0] == '"' && line.find('"', 1) != std::string_view::npos;
}

void MakeComment(const std::string& line, StartItem& item) {
  item.kind = StartItem::Kind::Comment;
  if (KindOf(line) == LineKind::Comment) {
    item.Line = line;
  } else {
    item.Line.assign(1, '*').append(line);
  }
}

}  // namespace

FilesBbsReader::FilesBbsReader(std::unique_ptr<LineReader> file, ListedFileLookup lookup,
                               StartKeyRule key_rule)
    : file_(std::move(file)), lookup_(std::move(lookup)), key_rule_(std::move(key_rule)) {}

void FilesBbsReader::Close() { file_->Close(); }

bool FilesBbsReader::Fetch() {
  have_line_ = file_->ReadLine(line_);
  return have_line_;
}

bool FilesBbsReader::Next(StartItem& item) {
  if (!have_line_ && !Fetch()) return false;
  have_line_ = false;
  item.Ext.Clear();
  item.Reason.clear();
  item.LineNumber = file_->LinesRead();
  // A continuation that follows no entry (GatherContinuations takes all others) is a heading.
  if (TrimmedBlanksAndTabs(line_).empty() || IsBlankOrTab(line_[0]) ||
      (HeadingStarts.Has(line_[0]) && !StartsWithQuotedName(line_))) {
    MakeComment(line_, item);
    return true;
  }
  ReadEntry(item);
  GatherContinuations(item);
  return true;
}

void FilesBbsReader::ReadEntry(StartItem& item) {
  std::string_view rest = line_;
  std::string_view name;
  if (StartsWithQuotedName(rest)) {
    const std::size_t quote = rest.find('"', 1);
    name = rest.substr(1, quote - 1);
    rest.remove_prefix(quote + 1);
    while (!rest.empty() && IsBlankOrTab(rest[0])) rest.remove_prefix(1);
  } else {
    name = TakeWord(rest);
  }
  if (const char* fault = ListedNameFault(name)) {
    item.kind = StartItem::Kind::Excluded;
    item.Line = line_;
    item.Reason = fault;
    return;
  }
  size_.clear();
  date_.clear();
  // Each optional field in turn: `word` is the next word of `rest`, `after` what follows it,
  // and a word that is the field is taken off `rest`.
  std::string_view after;
  std::string_view word = NextFieldWord(rest, after);
  auto take = [&] {
    rest = after;
    word = NextFieldWord(rest, after);
  };
  if (IsCounter(word)) take();
  if (IsSize(word)) {
    size_.assign(word);
    take();
  }
  if (IsDate(word, date_)) take();
  if (IsCounter(word)) take();
  std::string_view description = TrimmedBlanksAndTabs(rest);
  if (IsPlaceholder(description)) description = {};
  FillFromFile(lookup_, name, size_, date_);
  if (const char* fault = BuildEntryLine(name, size_, date_, description, entry_line_)) {
    item.kind = StartItem::Kind::Excluded;
    item.Line = line_;
    item.Reason = fault;
    return;
  }
  item.kind = StartItem::Kind::Entry;
  // Swapped, not copied: each of the two strings keeps its room for the next entries.
  item.Line.swap(entry_line_);
  BuildStartKey(item.Line, key_rule_, item.Key);
}

void FilesBbsReader::GatherContinuations(StartItem& item) {
  while (Fetch()) {
    if (!IsBlankOrTab(line_[0]) || TrimmedBlanksAndTabs(line_).empty()) return;
    if (item.kind == StartItem::Kind::Excluded) {
      item.Ext.Append(line_);
      continue;
    }
    std::string_view text(line_);
    while (IsBlankOrTab(text[0])) text.remove_prefix(1);  // the line holds more than blanks
    if (ContinuationMarks.find(text[0]) != std::string_view::npos) {
      text.remove_prefix(1);
      if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
    }
    ext_.assign("  ").append(text);
    StripTrailing(ext_, ' ');
    if (ext_.size() < 2) ext_.assign("  ");
    item.Ext.Append(ext_);
  }
  have_line_ = false;
}
