#include "console/terminal_renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/cp437.h"

namespace {

// A small terminal: 25x80 cells of code points, fed with the renderer's output. It knows the
// few control sequences the renderer may send and flags anything else, and it records which
// rows were written since the last ForgetWrites.
class TerminalScreen {
 public:
  explicit TerminalScreen(bool utf8) : utf8_(utf8) {
    for (auto& row : cells_) row.assign(Console::Columns, U'@');  // leftovers of a shell session
  }

  void Feed(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == 0x1b) {
        at = Sequence(bytes, at);
      } else if (byte < 32 || byte == 127) {
        errors.push_back("control byte " + std::to_string(byte) + " in text");
        ++at;
      } else {
        at = Character(bytes, at);
      }
    }
  }

  // What Enter does at the bottom of a window of 25 rows.
  void ScrollUp() {
    cells_.erase(cells_.begin());
    cells_.push_back(std::u32string(Console::Columns, U' '));
  }

  void ForgetWrites() {
    written_rows.clear();
    cells_written = 0;
  }

  const std::vector<std::u32string>& Cells() const { return cells_; }

  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  std::set<int> written_rows;
  int cells_written = 0;
  std::vector<std::string> errors;

 private:
  size_t Sequence(std::string_view bytes, size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      errors.push_back("escape without [");
      return at + 1;
    }
    size_t end = at + 2;
    while (end < bytes.size() &&
           (bytes[end] == '?' || bytes[end] == ';' || (bytes[end] >= '0' && bytes[end] <= '9'))) {
      ++end;
    }
    if (end == bytes.size()) {
      errors.push_back("unfinished sequence");
      return end;
    }
    const std::string parameters(bytes.substr(at + 2, end - at - 2));
    const char final_byte = bytes[end];
    if (final_byte == 'H') {
      const size_t semicolon = parameters.find(';');
      cursor_row = parameters.empty() ? 1 : std::stoi(parameters.substr(0, semicolon));
      cursor_column =
          semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
    } else if (final_byte == 'J' && parameters == "2") {
      for (auto& row : cells_) row.assign(Console::Columns, U' ');
    } else if (final_byte == 'J' && (parameters.empty() || parameters == "0")) {
      // From the cursor to the end of the screen.
      auto& row = cells_[cursor_row - 1];
      for (int column = cursor_column; column <= Console::Columns; ++column) {
        row[column - 1] = U' ';
      }
      for (int below = cursor_row; below < Console::Rows; ++below) {
        cells_[below].assign(Console::Columns, U' ');
      }
    } else if ((final_byte == 'l' || final_byte == 'h') && parameters == "?25") {
      cursor_visible = final_byte == 'h';
    } else {
      errors.push_back("unknown sequence " + parameters + final_byte);
    }
    return end + 1;
  }

  size_t Character(std::string_view bytes, size_t at) {
    char32_t code = static_cast<unsigned char>(bytes[at]);
    size_t length = 1;
    if (utf8_ && code >= 0x80) {
      length = code >= 0xF0 ? 4 : code >= 0xE0 ? 3 : code >= 0xC0 ? 2 : 0;
      if (length == 0 || at + length > bytes.size()) {
        errors.push_back("bad UTF-8");
        return at + 1;
      }
      code &= 0x3F >> (length - 1);
      for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[at + i] & 0x3F);
    }
    if (cursor_row < 1 || cursor_row > Console::Rows || cursor_column < 1 ||
        cursor_column > Console::Columns) {
      errors.push_back("write outside the 80x25 area");
    } else {
      cells_[cursor_row - 1][cursor_column - 1] = code;
      written_rows.insert(cursor_row);
      ++cells_written;
    }
    ++cursor_column;
    return at + length;
  }

  bool utf8_;
  std::vector<std::u32string> cells_ = std::vector<std::u32string>(Console::Rows);
};

// The characters the terminal should show for the model.
std::vector<std::u32string> Expected(const Console& console, bool utf8) {
  std::vector<std::u32string> rows;
  for (int row = 1; row <= Console::Rows; ++row) {
    std::u32string shown;
    for (char cell : console.RowView(row)) {
      const auto byte = static_cast<unsigned char>(cell);
      const bool control = byte < 32 || byte == 127 || (!utf8 && byte >= 128 && byte < 160);
      if (utf8 && (control || byte >= 128)) {
        shown += Cp437CodePoint(byte);
      } else {
        shown += control ? U'?' : static_cast<char32_t>(byte);
      }
    }
    rows.push_back(shown);
  }
  return rows;
}

// A console on a terminal renderer whose output feeds a TerminalScreen.
class TerminalFixture {
 public:
  explicit TerminalFixture(bool utf8, RedrawPace pace = {})
      : utf8_(utf8),
        screen(utf8),
        renderer(std::make_unique<StringSink>(output), utf8, pace),
        console(&renderer) {
    Deliver();
  }

  // Hands what the renderer wrote so far to the screen.
  void Deliver() {
    screen.Feed(output);
    all_output += output;
    output.clear();
  }

  void RefreshAndDeliver() {
    console.Refresh();
    Deliver();
  }

  void ExpectMirror() {
    EXPECT_EQ(screen.Cells(), Expected(console, utf8_));
    EXPECT_EQ(screen.cursor_row, console.CursorRow());
    EXPECT_EQ(screen.cursor_column, console.CursorColumn());
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(screen.errors, std::vector<std::string>{});
  }

 private:
  bool utf8_;
  std::string output;

 public:
  std::string all_output;
  TerminalScreen screen;
  TerminalRenderer renderer;
  Console console;
};

void FillScreen(Console& c) {
  for (int line = 1; line <= 27; ++line) c.PrintLine("line " + std::to_string(line));
  c.Print(std::string(80, 'w') + "wrapped");
  c.PrintLine(std::string("controls \0\x01\x07\x1b\x7f high \x80\xc9\xe1\xfe\xff", 24));
  c.ShowAt(10, 70, "progress values");
  c.ClearBottom();
  c.Print("Error");
}

class TerminalMirrorTest : public testing::TestWithParam<bool> {};

TEST_P(TerminalMirrorTest, ScreenEqualsModelAfterRefresh) {
  TerminalFixture t(GetParam());
  FillScreen(t.console);
  t.RefreshAndDeliver();
  t.ExpectMirror();
}

TEST_P(TerminalMirrorTest, ClearsTheScreenWhenMade) {
  TerminalFixture t(GetParam());
  t.RefreshAndDeliver();
  t.ExpectMirror();
}

// The terminal echoes the reply itself, not always as the model places it (an arrow key
// shows as "^[[A"), and Enter at the bottom of the window scrolls it behind the renderer's back.
TEST_P(TerminalMirrorTest, RedrawsEverythingAfterAReply) {
  TerminalFixture t(GetParam());
  t.console.PrintLine("Settings");
  t.console.ShowAt(25, 1, "A to abort, anything else runs? ");
  t.RefreshAndDeliver();
  t.screen.Feed("^[[A");
  t.screen.ScrollUp();
  t.console.PlaceReply("\x1b[A");
  t.RefreshAndDeliver();
  t.ExpectMirror();
}

// At the end the terminal is cleared from the cursor down: what the model still holds there
// (the confirmation prompt above a short run's last lines) would meet the shell's prompt.
TEST_P(TerminalMirrorTest, FinishClearsFromTheCursorDown) {
  TerminalFixture t(GetParam());
  FillScreen(t.console);
  t.console.ShowAt(24, 1, "A to abort, anything else runs? ");
  t.RefreshAndDeliver();
  t.console.ClearBottom();
  t.console.Print("Done");
  t.console.Finish();
  t.Deliver();

  std::vector<std::u32string> expected = Expected(t.console, GetParam());
  ASSERT_EQ(t.console.CursorRow(), 22);
  ASSERT_EQ(t.console.CursorColumn(), 5);
  ASSERT_NE(expected[23], std::u32string(Console::Columns, U' '));  // the prompt in the model
  expected[21] = U"Done" + std::u32string(Console::Columns - 4, U' ');
  for (int row = 23; row <= Console::Rows; ++row) {
    expected[row - 1] = std::u32string(Console::Columns, U' ');
  }
  EXPECT_EQ(t.screen.Cells(), expected);
  EXPECT_EQ(t.screen.cursor_row, 22);
  EXPECT_EQ(t.screen.cursor_column, 5);
  EXPECT_TRUE(t.screen.cursor_visible);
  EXPECT_EQ(t.screen.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Charsets, TerminalMirrorTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& case_info) {
                           return case_info.param ? "Utf8" : "Bytes";
                         });

TEST(TerminalRendererTest, RedrawsOnlyChangedCells) {
  TerminalFixture t(true);
  FillScreen(t.console);
  t.RefreshAndDeliver();

  t.screen.ForgetWrites();
  t.console.ShowAt(5, 10, "NEW");
  t.console.ShowAt(6, 3, "");
  t.RefreshAndDeliver();
  EXPECT_EQ(t.screen.written_rows, std::set<int>{5});
  EXPECT_EQ(t.screen.cells_written, 3);
  t.ExpectMirror();

  // The same value shown again changes no cell.
  t.screen.ForgetWrites();
  t.console.ShowAt(5, 10, "NEW");
  t.RefreshAndDeliver();
  EXPECT_EQ(t.screen.written_rows, std::set<int>{});
  t.ExpectMirror();
}

TEST(TerminalRendererTest, ShowsCodePage437Characters) {
  const struct {
    bool utf8;
    std::string printed;
    std::string written;
  } cases[] = {
      // smiley, double box corner, house, sharp s, no-break space
      {true, "\x01\xc9\x7f\xe1\xff", "\xE2\x98\xBA\xE2\x95\x94\xE2\x8C\x82\xC3\x9F\xC2\xA0"},
      {false, std::string("a\x01\xc9\x7f\0", 5), "a?\xc9??"},
      // C1 controls (0x9B starts a control sequence on some terminals) and their neighbours
      {false, "\x7f\x80\x9b\x9f\xa0",
       "??"
       "??\xa0"},
  };
  for (const auto& c : cases) {
    TerminalFixture t(c.utf8);
    t.console.Print(c.printed);
    t.RefreshAndDeliver();
    EXPECT_NE(t.all_output.find(c.written), std::string::npos) << "utf8=" << c.utf8;
  }
}

TEST(TerminalRendererTest, BusyRedrawsAtTheGivenPace) {
  using std::chrono::hours;
  using std::chrono::steady_clock;
  const int per_busy = Console::ValuesPerBusy;
  const struct {
    steady_clock::duration min_interval;
    int progress_values;
    bool drawn;
  } cases[] = {
      {steady_clock::duration::zero(), per_busy, true},
      {steady_clock::duration::zero(), per_busy - 1, false},  // the renderer has not heard yet
      {hours(1), 3 * per_busy, false},                        // too soon after the start
  };
  for (const auto& c : cases) {
    TerminalFixture t(false, RedrawPace{c.min_interval});
    for (int i = 0; i < c.progress_values; ++i)
      t.console.ShowAt(3, 1, "value " + std::to_string(i));
    t.Deliver();
    EXPECT_EQ(t.screen.written_rows.count(3) == 1, c.drawn) << c.progress_values << " values";
    t.RefreshAndDeliver();  // a refresh draws whatever the pace
    t.ExpectMirror();
  }
}

TEST(Cp437Test, TableIsCodePage437) {
  for (int byte = 32; byte < 127; ++byte)
    EXPECT_EQ(Cp437CodePoint(byte), static_cast<char32_t>(byte));
  // Every byte but NUL has a character of its own (NUL shows as a blank, like byte 32).
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) seen.insert(Cp437CodePoint(byte));
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(Cp437CodePoint(0x00), U' ');
  EXPECT_EQ(Cp437CodePoint(0x1F), U'\u25BC');  // the last control picture
  EXPECT_EQ(Cp437CodePoint(0x80), U'\u00C7');
  EXPECT_EQ(Cp437CodePoint(0xB0), U'\u2591');
  EXPECT_EQ(Cp437CodePoint(0xFE), U'\u25A0');
}

}  // namespace
