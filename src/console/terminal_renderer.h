#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/byte_sink.h"
#include "console/console.h"
#include "console/console_renderer.h"

// How often a busy run may redraw: when the console reports progress (once per
// Console::ValuesPerBusy values, so that a value costs no clock reading), a redraw happens if
// `min_interval` has passed since the last one.
struct RedrawPace {
  std::chrono::steady_clock::duration min_interval = std::chrono::milliseconds(50);
};

// Mirrors the console model into the top-left 80x25 cells of a terminal (ANSI/VT100 control
// sequences). Clears the screen when made; afterwards writes only the cells that differ from
// what it last drew, and puts the terminal cursor at the model's cursor after each redraw.
// At the end it clears the terminal from the cursor down, so that the shell's prompt meets a
// clean line rather than what the model still holds below the cursor (the confirmation prompt).
class TerminalRenderer final : public ConsoleRenderer {
 public:
  // `utf8`: the terminal takes UTF-8, so bytes 128-255 and control bytes are shown as their
  // code page 437 characters; otherwise bytes pass unchanged and control bytes become '?'.
  TerminalRenderer(int fd, bool utf8, RedrawPace pace = {});
  TerminalRenderer(std::unique_ptr<ByteSink> sink, bool utf8, RedrawPace pace = {});

  void Printed(std::string_view /*text*/) override {}
  void BottomCleared() override {}
  void ReplyPlaced(std::string_view reply) override;
  void Disturbed() override;
  void AbortReportBegins() override {}
  void AbortReportEnds() override {}
  void Refresh(const Console& console, std::uint32_t changed_rows) override;
  void Busy(const Console& console, std::uint32_t changed_rows) override;
  void Finish(const Console& console, std::uint32_t changed_rows) override;

 private:
  struct Glyph {
    std::array<char, 3> bytes{};
    unsigned char length = 0;
  };
  static constexpr std::uint32_t AllRows = (std::uint32_t{1} << Console::Rows) - 1;

  // Draws the changed rows, puts the cursor at the model's, and sends `at_cursor` there.
  void Draw(const Console& console, std::string_view at_cursor = {});
  void DrawRow(const Console& console, int row);
  void MoveTo(int row, int column);

  std::unique_ptr<ByteSink> sink_;
  RedrawPace pace_;
  std::array<Glyph, 256> glyphs_;
  // The bytes whose glyphs the terminal shows now.
  std::array<std::array<char, Console::Columns>, Console::Rows> shown_;
  // False once something else may have written to the terminal (the echo of a typed reply):
  // the next redraw then writes every cell.
  bool shown_valid_ = true;
  std::uint32_t dirty_rows_ = 0;  // bit row-1 set: the row changed since the last redraw
  std::chrono::steady_clock::time_point last_draw_;
  std::string frame_;  // reused for every redraw, so drawing does not allocate
};
