#pragma once

#include <string_view>

class Console;

// Shows the console model somewhere: a terminal, or a plain transcript. The console tells the
// renderer what happened; a renderer reads the model back through the console as it needs.
class ConsoleRenderer {
 public:
  virtual ~ConsoleRenderer() = default;
  // A text printed at the cursor (line ends arrive as "\n"); not called for ShowAt texts.
  virtual void Printed(std::string_view text) = 0;
  // A row of the model changed (for any reason, ShowAt and scrolling included).
  virtual void RowChanged(int row) = 0;
  // The whole model scrolled up one row.
  virtual void Scrolled() = 0;
  virtual void BottomCleared() = 0;
  // The keyboard reply, placed in the model as typed.
  virtual void ReplyPlaced(std::string_view reply) = 0;
  // Something else may have written to the screen (the echo of an interrupt key): the next
  // redraw cannot trust what was drawn before.
  virtual void Disturbed() {}
  virtual void AbortReportBegins() = 0;
  virtual void AbortReportEnds() = 0;
  // Show the model now (before the keyboard is read, at the end of the program).
  virtual void Refresh(const Console& console) = 0;
  // A progress value changed; a terminal renderer redraws here at most about 20 times a second.
  virtual void Busy(const Console& console) = 0;
};
