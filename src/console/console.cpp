/*
 * Keeps a 25x80 grid of cells, a cursor and a bitmask of changed rows, and tells an optional
 * renderer about them. Print, PrintLine and PlaceReply go through Place, which wraps the cursor
 * past column 80 and scrolls the grid at the bottom. ShowAt and Show take a quick path for values
 * that fit their row, and hand everything else to PlaceAt. Busy, Refresh and Finish each pass the
 * renderer the rows changed since it last heard, and the mask is cleared each time.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console_renderer.h"
#include "console/signed_text.h"

namespace {

constexpr std::string_view LineEnd = "\n";

bool IsLineEndByte(char byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

Console::Console(ConsoleRenderer* renderer) : renderer_(renderer) {
  for (auto& row : cells_) row.fill(' ');
}

void Console::Print(std::string_view text) { Place(text, true); }

void Console::PrintLine(std::string_view text) {
  Place(text, true);
  // NewLine itself tells the renderer nothing, so the line end is reported here before the cursor
  // moves.
  if (renderer_ != nullptr) renderer_->Printed(LineEnd);
  NewLine();
}

ValuePlace Console::PlaceFor(int row, int column) {
  ValuePlace place;
  place.row_ = row;
  place.column_ = column;
  // The same test as ShowAt's; a place off the screen leaves every value to ShowAt.
  if (row >= 1 && row <= Rows && column >= 1 && column <= Columns) {
    place.cells_ = &cells_[row - 1][column - 1];
    // For example, column 75 gives room 5, the same limit as ShowAt's test: a value may end at
    // column 79 and leave the cursor at 80 without wrapping.
    place.room_ = static_cast<std::size_t>(Columns - column);
    place.row_bit_ = std::uint32_t{1} << (row - 1);
  }
  return place;
}

void Console::PlaceAt(int row, int column, std::string_view text) {
  cursor_row_ = std::clamp(row, 1, Rows);
  cursor_column_ = std::clamp(column, 1, Columns);
  // A text that would fill column 80 goes to Place, which wraps the cursor to the next row after
  // it.
  const bool fits = text.size() <= static_cast<size_t>(Columns - cursor_column_);
  if (fits && !HasLineEnd(text)) {
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!text.empty())
      std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], text.data(), text.size());
    cursor_column_ += static_cast<int>(text.size());
    Changed(cursor_row_);
  } else {
    Place(text, false);
  }
  // Every value counts toward Busy, whichever path placed it.
  if (--values_until_busy_ == 0) Busy();
}

void Console::Busy() {
  values_until_busy_ = ValuesPerBusy;
  if (renderer_ != nullptr) renderer_->Busy(*this, TakeChangedRows());
}

std::uint32_t Console::TakeChangedRows() {
  // Clearing the mask on each take means a change is reported to the renderer only once.
  const std::uint32_t rows = changed_rows_;
  changed_rows_ = 0;
  return rows;
}

void Console::ClearBottom() {
  for (int row : {22, 23}) {
    // Only columns 1 to 79 are blanked; column 80 keeps its byte.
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
  if (renderer_ != nullptr) renderer_->Refresh(*this, TakeChangedRows());
}

void Console::Finish() {
  if (renderer_ != nullptr) renderer_->Finish(*this, TakeChangedRows());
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
      if (printed && renderer_ != nullptr) renderer_->Printed(LineEnd);
      NewLine();
      ++at;
      continue;
    }
    // Unlike PlaceAt's test, room here includes column 80; for example, a cursor at column 78
    // gives room 3.
    const size_t room = static_cast<size_t>(Columns - cursor_column_ + 1);
    const size_t limit = std::min(room, text.size() - at);
    size_t length = 0;
    while (length < limit && !IsLineEndByte(text[at + length])) ++length;

    std::memcpy(&cells_[cursor_row_ - 1][cursor_column_ - 1], text.data() + at, length);
    if (printed && renderer_ != nullptr) renderer_->Printed(text.substr(at, length));
    Changed(cursor_row_);
    cursor_column_ += static_cast<int>(length);
    at += length;
    // Wrapping right after column 80 is filled keeps cursor_column_ within 1 to 80 for the next
    // piece's memcpy.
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
  // Every row's bytes moved, so all 25 bits are set.
  changed_rows_ = (std::uint32_t{1} << Rows) - 1;
}

std::string SignedForm(long long number) { return std::string(SignedText(number).View()); }
