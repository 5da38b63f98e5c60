#pragma once

#include <cstdint>
#include <string_view>

class Console;

// Shows the console model somewhere: a terminal, or a plain transcript. The console tells the
// renderer what happened; a renderer reads the model back through the console as it needs.
class ConsoleRenderer {
 public:
  virtual ~ConsoleRenderer() = default;
  // A text printed at the cursor (line ends arrive as "\n"); not called for ShowAt texts.
  virtual void Printed(std::string_view text) = 0;
  virtual void BottomCleared() = 0;
  // The keyboard reply, placed in the model as typed.
  virtual void ReplyPlaced(std::string_view reply) = 0;
  // Something else may have written to the screen (the echo of an interrupt key): the next
  // redraw cannot trust what was drawn before.
  virtual void Disturbed() {}
  virtual void AbortReportBegins() = 0;
  virtual void AbortReportEnds() = 0;
  // In the two calls below, bit row-1 of `changed_rows` is set for every row of the model that
  // changed (for any reason, scrolling included) since the last of these calls.
  // Show the model now (before the keyboard is read, at the end of the program).
  virtual void Refresh(const Console& console, std::uint32_t changed_rows) = 0;
  // The program ends: show the model a last time.
  virtual void Finish(const Console& console, std::uint32_t changed_rows) {
    Refresh(console, changed_rows);
  }
  // Progress values were shown (Console::ValuesPerBusy of them since the last call); a
  // terminal renderer redraws here at most about 20 times a second.
  virtual void Busy(const Console& console, std::uint32_t changed_rows) = 0;
};
