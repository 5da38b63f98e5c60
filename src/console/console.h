#pragma once

// Folder console/: the 25x80 console model that the program prints to, its terminal and plain
// renderers and the keyboard. Below it only platform/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ConsoleRenderer;

// A place on the screen for progress values, made by Console::PlaceFor: whether values fit
// there and where its cells lie is worked out once, not for every value shown.
class ValuePlace {
 public:
  ValuePlace() = default;  // row 1, column 1, checked at every value
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  friend class Console;
  int row_ = 1;
  int column_ = 1;
  char* cells_ = nullptr;  // its first cell, for a place on the screen
  std::size_t room_ = 0;   // the longest value that stays within the row there
  std::uint32_t row_bit_ = 0;
};

// The 25-row, 80-column text console the program writes to. Rows and columns count from 1.
// Printing places each byte at the cursor and moves right; past column 80 the cursor wraps at
// once to column 1 of the next row; a line end, and a carriage return or line feed inside a
// printed text, move to column 1 of the next row; moving below row 25 scrolls the model up.
class Console {
 public:
  static constexpr int Rows = 25;
  static constexpr int Columns = 80;
  // The renderer hears of progress values (ShowAt) once per this many of them.
  static constexpr int ValuesPerBusy = 64;

  // `renderer` shows the model (terminal or plain transcript); it may be null in tests.
  explicit Console(ConsoleRenderer* renderer = nullptr);
  // Places point into the console's cells.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void Print(std::string_view text);           // at the cursor, no line end
  void PrintLine(std::string_view text = {});  // the text, then a line end
  // Puts the cursor at row/column (clamped to the screen) and prints the text there without
  // a line end. Used for the progress values: the plain transcript leaves them out.
  void ShowAt(int row, int column, std::string_view text) {
    // Values are shown for every line of a directory: the common case, a text without line
    // ends that stays within its row, is copied straight into the row here.
    const auto size = static_cast<int>(text.size());
    if (row >= 1 && row <= Rows && column >= 1 && size <= Columns - column && !HasLineEnd(text)) {
      if (size > 0) std::memcpy(&cells_[row - 1][column - 1], text.data(), text.size());
      cursor_row_ = row;
      cursor_column_ = column + size;
      Changed(row);
      if (--values_until_busy_ == 0) Busy();
      return;
    }
    PlaceAt(row, column, text);
  }
  // The place at row/column for Show. It stays valid as long as this console.
  ValuePlace PlaceFor(int row, int column);
  // ShowAt(place.Row(), place.Column(), text), with the checks of the place done already.
  void Show(const ValuePlace& place, std::string_view text) {
    // The same quick way as ShowAt's, small enough to be inlined where it is called; all
    // else is left to PlaceAt, out of line.
    const std::size_t size = text.size();
    if (size <= place.room_ && place.cells_ != nullptr && !HasLineEnd(text)) {
      if (size > 0) std::memcpy(place.cells_, text.data(), size);
      cursor_row_ = place.row_;
      cursor_column_ = place.column_ + static_cast<int>(size);
      changed_rows_ |= place.row_bit_;
      if (--values_until_busy_ == 0) Busy();
      return;
    }
    // ShowAt's own quick way would refuse the value too.
    PlaceAt(place.row_, place.column_, text);
  }
  // Blanks rows 22 and 23, columns 1 to 79, and puts the cursor at row 22, column 1.
  void ClearBottom();
  // Places the keyboard reply as typed, followed by a line end.
  void PlaceReply(std::string_view reply);
  // The lines of an abort report (from its first line to "Aborting...") lie between these.
  void BeginAbortReport();
  void EndAbortReport();
  // Brings the renderer up to date now (before the keyboard is read and at the end).
  void Refresh();
  // Brings the renderer up to date a last time, at the end of the program.
  void Finish();
  // The screen may have been written behind the model's back: the next refresh redraws all.
  void Disturbed();

  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  // Row `row` of the model as 80 bytes; empty for a row outside the screen.
  std::string RowText(int row) const;
  // The same bytes without a copy (renderers read rows often); valid until the next change.
  std::string_view RowView(int row) const;

 private:
  // True when the text holds a carriage return or a line feed, which move to the next row.
  static bool HasLineEnd(std::string_view text) {
    for (const char byte : text) {
      if (byte == '\r' || byte == '\n') return true;
    }
    return false;
  }
  // Places the bytes by the printing rules; `printed` tells the renderer about them as a text
  // printed at the cursor (ShowAt texts and replies are placed silently).
  void Place(std::string_view text, bool printed);
  // ShowAt for any text and place.
  void PlaceAt(int row, int column, std::string_view text);
  void NewLine();
  void ScrollUp();
  void Changed(int row) { changed_rows_ |= std::uint32_t{1} << (row - 1); }
  // Tells the renderer of the progress values shown since it last heard.
  void Busy();
  std::uint32_t TakeChangedRows();

  ConsoleRenderer* renderer_;
  std::array<std::array<char, Columns>, Rows> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  std::uint32_t changed_rows_ = 0;  // bit row-1: the row changed since the renderer last heard
  int values_until_busy_ = ValuesPerBusy;
};

// Numbers on screen in signed form: a blank (or "-") before the digits, one blank after them.
std::string SignedForm(long long number);
