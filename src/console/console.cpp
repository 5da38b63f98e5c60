#include "console/console.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "console/console_renderer.h"

namespace {

constexpr std::string_view kLineEnd = "\n";

bool IsLineEndByte(char byte) { return byte == '\r' || byte == '\n'; }

// True when some byte of `word` equals `byte`: a word-at-a-time test, since progress values
// are shown for every line of a directory.
template <typename Word>
bool WordHasByte(Word word, char byte) {
  constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
  constexpr Word highs = ones * 0x80;
  const Word x = word ^ (ones * static_cast<unsigned char>(byte));
  return ((x - ones) & ~x & highs) != 0;
}

template <typename Word>
bool WordHasLineEnd(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return WordHasByte(word, '\r') || WordHasByte(word, '\n');
}

bool HasLineEnd(std::string_view text) {
  const char* bytes = text.data();
  const size_t size = text.size();
  if (size >= 8) {
    // Whole words, then the last eight bytes (which may overlap the words before them).
    for (size_t at = 0; at + 8 <= size; at += 8) {
      if (WordHasLineEnd<uint64_t>(bytes + at)) return true;
    }
    return WordHasLineEnd<uint64_t>(bytes + size - 8);
  }
  if (size >= 4) {
    return WordHasLineEnd<uint32_t>(bytes) || WordHasLineEnd<uint32_t>(bytes + size - 4);
  }
  for (char c : text) {
    if (IsLineEndByte(c)) return true;
  }
  return false;
}

// Copies a text of 4 to 16 bytes that holds no line end to `cells` as two words, the first and
// the last (which may overlap), tested as they are loaded. Returns false, copying nothing, for
// any other text.
template <typename Word>
bool CopyWords(char* cells, std::string_view text) {
  Word first;
  Word last;
  std::memcpy(&first, text.data(), sizeof first);
  std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
  // Values are mostly printable: one test for any byte below 14 rules out both line ends.
  constexpr Word ones = static_cast<Word>(~Word{0}) / 0xff;
  constexpr Word below_14 = ones * 14;
  constexpr Word highs = ones * 0x80;
  const bool low_bytes = (((first - below_14) & ~first) | ((last - below_14) & ~last)) & highs;
  if (low_bytes && (WordHasByte(first, '\r') || WordHasByte(first, '\n') ||
                    WordHasByte(last, '\r') || WordHasByte(last, '\n'))) {
    return false;
  }
  std::memcpy(cells, &first, sizeof first);
  std::memcpy(cells + text.size() - sizeof last, &last, sizeof last);
  return true;
}

bool CopyShortValue(char* cells, std::string_view text) {
  if (text.size() >= 8 && text.size() <= 16) return CopyWords<uint64_t>(cells, text);
  if (text.size() >= 4 && text.size() < 8) return CopyWords<uint32_t>(cells, text);
  return false;
}

}  // namespace

Console::Console(ConsoleRenderer* renderer) : renderer_(renderer) {
  for (auto& row : cells_) row.fill(' ');
}

void Console::Print(std::string_view text) { Place(text, true); }

void Console::PrintLine(std::string_view text) {
  Place(text, true);
  if (renderer_ != nullptr) renderer_->Printed(kLineEnd);
  NewLine();
}

void Console::ShowAt(int row, int column, std::string_view text) {
  cursor_row_ = std::clamp(row, 1, Rows);
  cursor_column_ = std::clamp(column, 1, Columns);
  // Progress values are shown for every line of a directory: the common case, a text that
  // stays within its row, is copied straight into the row.
  const bool fits = text.size() <= static_cast<size_t>(Columns - cursor_column_);
  char* cells = &cells_[cursor_row_ - 1][cursor_column_ - 1];
  bool copied = fits && CopyShortValue(cells, text);
  if (!copied && fits && !HasLineEnd(text)) {
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!text.empty()) std::memcpy(cells, text.data(), text.size());
    copied = true;
  }
  if (copied) {
    cursor_column_ += static_cast<int>(text.size());
    Changed(cursor_row_);
  } else {
    Place(text, false);
  }
  if (renderer_ != nullptr) renderer_->Busy(*this);
}

void Console::ClearBottom() {
  for (int row : {22, 23}) {
    std::fill_n(cells_[row - 1].begin(), Columns - 1, ' ');
    Changed(row);
  }
  cursor_row_ = 22;
  cursor_column_ = 1;
  if (renderer_ != nullptr) renderer_->BottomCleared();
}

void Console::PlaceReply(std::string_view reply) {
  Place(reply, false);
  NewLine();
  if (renderer_ != nullptr) renderer_->ReplyPlaced(reply);
}

void Console::BeginAbortReport() {
  if (renderer_ != nullptr) renderer_->AbortReportBegins();
}

void Console::EndAbortReport() {
  if (renderer_ != nullptr) renderer_->AbortReportEnds();
}

void Console::Disturbed() {
  if (renderer_ != nullptr) renderer_->Disturbed();
}

void Console::Refresh() {
  if (renderer_ != nullptr) renderer_->Refresh(*this);
}

std::string Console::RowText(int row) const { return std::string(RowView(row)); }

std::string_view Console::RowView(int row) const {
  if (row < 1 || row > Rows) return {};
  return std::string_view(cells_[row - 1].data(), Columns);
}

// Copies the text a row piece at a time: a piece ends at the right edge or at a CR/LF, so the
// renderer hears once per changed row rather than once per byte.
void Console::Place(std::string_view text, bool printed) {
  size_t at = 0;
  while (at < text.size()) {
    if (IsLineEndByte(text[at])) {
      if (printed && renderer_ != nullptr) renderer_->Printed(kLineEnd);
      NewLine();
      ++at;
      continue;
    }
    const size_t room = static_cast<size_t>(Columns - cursor_column_ + 1);
    const size_t limit = std::min(room, text.size() - at);
    size_t length = 0;
    while (length < limit && !IsLineEndByte(text[at + length])) ++length;

    std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], text.data() + at, length);
    if (printed && renderer_ != nullptr) renderer_->Printed(text.substr(at, length));
    Changed(cursor_row_);
    cursor_column_ += static_cast<int>(length);
    at += length;
    if (cursor_column_ > Columns) NewLine();
  }
}

void Console::NewLine() {
  cursor_column_ = 1;
  if (cursor_row_ < Rows) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void Console::ScrollUp() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(' ');
  if (renderer_ == nullptr) return;
  renderer_->Scrolled();
  for (int row = 1; row <= Rows; ++row) renderer_->RowChanged(row);
}

void Console::Changed(int row) {
  if (renderer_ != nullptr) renderer_->RowChanged(row);
}

std::string SignedForm(long long number) {
  // The magnitude in unsigned arithmetic, so the most negative number has one too.
  const unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                                  : static_cast<unsigned long long>(number);
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  std::string form;
  form.reserve(static_cast<size_t>(result.ptr - digits) + 2);
  form += number < 0 ? '-' : ' ';
  form.append(digits, result.ptr);
  form += ' ';
  return form;
}
