/*
 * Turns the console model into ANSI control sequences. A glyph table built once maps each cell
 * byte to the bytes the terminal is sent. A shadow copy of the shown cells limits each redraw to
 * the changed span of each dirty row, and the whole frame goes to the sink in one write. Refresh
 * and Finish draw at once, while Busy draws only when rows are dirty and the pace interval has
 * passed. Disturbed makes the next draw rewrite every cell.
 */
#include "console/terminal_renderer.h"

#include <charconv>
#include <utility>

#include "core/cp437.h"

namespace {

constexpr std::string_view HomeAndClear = "\x1b[H\x1b[2J";
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view ClearToEnd = "\x1b[J";

bool IsControlByte(unsigned char byte) { return byte < 32 || byte == 127; }
// Bytes 128 to 159 are the C1 controls of ISO 8859 character sets: some terminals take 0x9B as
// the start of a control sequence. Outside UTF-8 they are shown as "?" like the C0 controls.
bool IsC1ControlByte(unsigned char byte) { return byte >= 128 && byte < 160; }

}  // namespace

TerminalRenderer::TerminalRenderer(int fd, bool utf8, RedrawPace pace)
    : TerminalRenderer(std::make_unique<FdSink>(fd), utf8, pace) {}

TerminalRenderer::TerminalRenderer(std::unique_ptr<ByteSink> sink, bool utf8, RedrawPace pace)
    : sink_(std::move(sink)), pace_(pace), last_draw_(std::chrono::steady_clock::now()) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto code = static_cast<unsigned char>(byte);
    Glyph& glyph = glyphs_[code];
    // In UTF-8, every control byte and every byte from 128 up is sent as its code page 437
    // character, and copy cuts the form at three bytes.
    if (utf8 && (IsControlByte(code) || code >= 128)) {
      const std::string_view form = Cp437Utf8(code);
      glyph.length = static_cast<unsigned char>(form.copy(glyph.bytes.data(), glyph.bytes.size()));
    } else {
      // Outside UTF-8, C0, DEL and C1 bytes all become '?', and every other byte is sent as it is.
      glyph.bytes[0] = IsControlByte(code) || IsC1ControlByte(code) ? '?' : static_cast<char>(code);
      glyph.length = 1;
    }
  }
  // Blanks match the screen that HomeAndClear below leaves, so the first diff against them holds.
  for (auto& row : shown_) row.fill(' ');
  frame_.reserve(8 * 1024);
  sink_->Write(HomeAndClear);
}

void TerminalRenderer::ReplyPlaced(std::string_view /*reply*/) {
  // The terminal echoed the reply itself, and its Enter may have scrolled the window.
  Disturbed();
}

void TerminalRenderer::Disturbed() {
  shown_valid_ = false;
  dirty_rows_ = AllRows;
}

void TerminalRenderer::Refresh(const Console& console, std::uint32_t changed_rows) {
  dirty_rows_ |= changed_rows;
  Draw(console);
}

void TerminalRenderer::Busy(const Console& console, std::uint32_t changed_rows) {
  dirty_rows_ |= changed_rows;
  if (dirty_rows_ == 0) return;
  // A skipped redraw keeps its rows in dirty_rows_, so a later call draws them.
  if (std::chrono::steady_clock::now() - last_draw_ < pace_.min_interval) return;
  Draw(console);
}

void TerminalRenderer::Finish(const Console& console, std::uint32_t changed_rows) {
  dirty_rows_ |= changed_rows;
  // ClearToEnd is sent after the cursor move, so it erases from the model's cursor down.
  Draw(console, ClearToEnd);
}

void TerminalRenderer::Draw(const Console& console, std::string_view at_cursor) {
  frame_.clear();
  frame_ += HideCursor;
  for (int row = 1; row <= Console::Rows; ++row) {
    // Bit row-1 of the mask stands for the row, so row 1 is bit 0.
    if ((dirty_rows_ >> (row - 1)) & 1) DrawRow(console, row);
  }
  dirty_rows_ = 0;
  // Disturbed marks every row dirty, so after this loop the shadow matches the terminal again.
  shown_valid_ = true;
  // The cursor stays hidden while the cells are written and is then placed at the model's cursor.
  MoveTo(console.CursorRow(), console.CursorColumn());
  frame_ += at_cursor;
  frame_ += ShowCursor;
  sink_->Write(frame_);
  last_draw_ = std::chrono::steady_clock::now();
}

// Writes the span from the first to the last cell that differs from what is shown.
void TerminalRenderer::DrawRow(const Console& console, int row) {
  const std::string_view model = console.RowView(row);
  auto& shown = shown_[row - 1];
  int first = 0;
  int last = Console::Columns - 1;
  // Without a valid shadow, the whole row from column 1 to 80 is written. Example: if only model
  // columns 9 to 11 differ, the move goes to column 10 and three glyphs follow.
  if (shown_valid_) {
    while (first < Console::Columns && model[first] == shown[first]) ++first;
    if (first == Console::Columns) return;
    while (model[last] == shown[last]) --last;
  }
  MoveTo(row, first + 1);
  for (int column = first; column <= last; ++column) {
    const Glyph& glyph = glyphs_[static_cast<unsigned char>(model[column])];
    frame_.append(glyph.bytes.data(), glyph.length);
    shown[column] = model[column];
  }
}

void TerminalRenderer::MoveTo(int row, int column) {
  char number[12];
  frame_ += "\x1b[";
  // A row or column number needs at most a few digits, well within the 12-character buffer.
  frame_.append(number, std::to_chars(number, number + sizeof number, row).ptr);
  frame_ += ';';
  frame_.append(number, std::to_chars(number, number + sizeof number, column).ptr);
  frame_ += 'H';
}
