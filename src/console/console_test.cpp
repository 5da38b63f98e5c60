/*
 * Checks the 80x25 console model through what it shows and what it tells a renderer. Parameterized
 * grid cases run a script on a fresh Console, read every row back with RowText, and compare the
 * rows and the cursor against a blank grid overlaid with the expected Placed texts. The same
 * scripts, run with a RecordingRenderer, must report each row that ends up different from blank.
 * Further tests cover how printed text, replies, report brackets, scrolling and clearing reach the
 * renderer, and how often Busy comes. They also cover a console without a renderer, SignedForm,
 * and that Show at a ValuePlace matches ShowAt.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console_renderer.h"

namespace {

using Grid = std::vector<std::string>;  // 25 rows of 80 bytes

// Bytes expected somewhere on an otherwise blank screen.
struct Placed {
  int row;
  int column;
  std::string text;
};

// The screen a new console starts with: Console::Rows strings of Console::Columns spaces, the same
// shape GridOf(const Console&) reads back.
Grid BlankGrid() { return Grid(Console::Rows, std::string(Console::Columns, ' ')); }

Grid GridOf(const std::vector<Placed>& placed) {
  Grid grid = BlankGrid();
  // Rows and columns are 1-based. replace overwrites text.size() bytes in place only while the
  // text fits in its row; a text reaching past column 80 would make that row longer than the
  // console's, and the grids could never match.
  for (const Placed& item : placed)
    grid[item.row - 1].replace(item.column - 1, item.text.size(), item.text);
  return grid;
}

Grid GridOf(const Console& console) {
  Grid grid;
  // Comparing whole grids relies on RowText returning every row at full width, trailing blanks
  // included.
  for (int row = 1; row <= Console::Rows; ++row) grid.push_back(console.RowText(row));
  return grid;
}

// Lines "L01", "L02", ... from `first`, one per row from `row` down.
std::vector<Placed> NumberedLines(int row, int first, int count) {
  // Numbers below 10 get a leading zero, so NumberedLines(1, 2, 24) places "L02" at row 1 through
  // "L25" at row 24, each at column 1.
  std::vector<Placed> placed;
  for (int i = 0; i < count; ++i) {
    const int number = first + i;
    placed.push_back(
        {row + i, 1, std::string("L") + (number < 10 ? "0" : "") + std::to_string(number)});
  }
  return placed;
}

void PrintNumberedLines(Console& console, int count) {
  // Each line goes through PrintLine, so every one ends with a line end; the 25th line end, given
  // on row 25, is the first to scroll.
  for (const Placed& line : NumberedLines(1, 1, count)) console.PrintLine(line.text);
}

// Records what the console tells its renderer.
class RecordingRenderer : public ConsoleRenderer {
 public:
  void Printed(std::string_view text) override { printed += text; }
  void BottomCleared() override { ++bottom_clears; }
  void ReplyPlaced(std::string_view reply) override { replies.emplace_back(reply); }
  void AbortReportBegins() override { events += "begin;"; }
  void AbortReportEnds() override { events += "end;"; }
  void Refresh(const Console& console, std::uint32_t rows) override {
    events += "refresh@" + std::to_string(console.CursorRow()) + ";";
    Note(rows);
  }
  void Busy(const Console&, std::uint32_t rows) override {
    ++busy_calls;
    Note(rows);
  }
  void Note(std::uint32_t rows) {
    // Bit row-1 stands for the row, and only the low Console::Rows bits are read. Rows add up
    // across calls until a test clears the set.
    for (int row = 1; row <= Console::Rows; ++row) {
      if ((rows >> (row - 1)) & 1) changed_rows.insert(row);
    }
  }

  std::string printed;
  std::set<int> changed_rows;  // every row reported changed by a refresh or busy call
  int bottom_clears = 0;
  std::vector<std::string> replies;
  std::string events;
  int busy_calls = 0;
};

struct GridCase {
  const char* name;
  std::function<void(Console&)> act;
  std::vector<Placed> expected;
  std::pair<int, int> cursor;  // row, column
};

// A whole row of 'x' and of '#'.
std::string Full() { return std::string(Console::Columns, 'x'); }
std::string Hashes() { return std::string(Console::Columns, '#'); }

// Worked example for the scrolling cases: PrintNumberedLines(c, 30) scrolls once for each line end
// from the 25th to the 30th, six in all. L01 to L06 are gone, rows 1 to 24 hold L07 to L30, and
// the cursor waits at the start of blank row 25.
std::vector<GridCase> GridCases() {
  return {
      {"TextThenLineEnd",
       [](Console& c) {
         c.PrintLine("ABC");
         c.Print("DE");
       },
       {{1, 1, "ABC"}, {2, 1, "DE"}},
       {2, 3}},
      {"EightyBytesWrapAtOnce", [](Console& c) { c.Print(Full()); }, {{1, 1, Full()}}, {2, 1}},
      {"EightyBytesThenLineEndLeaveABlankRow",
       [](Console& c) {
         c.PrintLine(Full());
         // After the 80 bytes, the wrap has already moved the cursor to row 2. The line end then
         // moves it again, so "y" lands on row 3 and row 2 stays blank.
         c.Print("y");
       },
       {{1, 1, Full()}, {3, 1, "y"}},
       {3, 2}},
      {"LongTextContinuesOnNextRow",
       [](Console& c) { c.Print(Full() + "12345"); },
       {{1, 1, Full()}, {2, 1, "12345"}},
       {2, 6}},
      {"CarriageReturnAndLineFeedEachEndALine",
       [](Console& c) { c.Print("a\rb\nc\r\nd"); },
       {{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}, {5, 1, "d"}},
       {5, 2}},
      {"EveryOtherByteIsACharacter",
       [](Console& c) { c.Print(std::string("a\0b\t\xff\x1a\x1b", 7)); },
       {{1, 1, std::string("a\0b\t\xff\x1a\x1b", 7)}},
       {1, 8}},
      {"LineEndOnLastRowScrolls",
       [](Console& c) { PrintNumberedLines(c, 25); },
       NumberedLines(1, 2, 24),
       {25, 1}},
      {"ManyLinesKeepTheLast24",
       [](Console& c) { PrintNumberedLines(c, 30); },
       NumberedLines(1, 7, 24),
       {25, 1}},
      {"WrapOnLastRowScrollsAtOnce",
       [](Console& c) { c.ShowAt(25, 78, "abc"); },
       {{24, 78, "abc"}},
       {25, 1}},
      {"ShowAtMovesWithoutChangingOtherCells",
       [](Console& c) {
         c.PrintLine("first");
         // XY overwrites columns 3 and 4 of "first" on row 1 and leaves the cursor at column 5, so
         // the following Print writes "z" over the "t" there.
         c.ShowAt(1, 3, "XY");
         c.Print("z");
       },
       {{1, 1, "fiXYz"}},
       {1, 6}},
      {"ShowAtClampsLowRowAndColumn",
       [](Console& c) {
         // A row and column below 1 are both taken as 1, so "x" goes to 1,1. The next value keeps
         // its column 5 but its row -3 becomes 1, leaving the cursor at 1,6.
         c.ShowAt(0, 0, "x");
         c.ShowAt(-3, 5, "q");
       },
       {{1, 1, "x"}, {1, 5, "q"}},
       {1, 6}},
      {"ShowAtClampsHighRowAndColumn",
       [](Console& c) { c.ShowAt(30, 100, "yz"); },
       {{24, 80, "y"}, {25, 1, "z"}},
       {25, 2}},
      {"CarriageReturnInShowAtEndsTheLine",
       [](Console& c) { c.ShowAt(3, 10, "ab\rcd"); },
       {{3, 10, "ab"}, {4, 1, "cd"}},
       {4, 3}},
      // Values of 4 to 16 bytes take a shorter way into the row: the same rules hold there.
      {"ShortValuesOfEverySizeStayInTheirRow",
       [](Console& c) {
         // Each size uses its own row, the size itself, so the last value, 16 bytes from column 2,
         // leaves the cursor at row 16, column 18.
         for (int size = 4; size <= 16; ++size)
           c.ShowAt(size, 2, std::string("0123456789abcdef").substr(0, size));
       },
       {{4, 2, "0123"},
        {5, 2, "01234"},
        {6, 2, "012345"},
        {7, 2, "0123456"},
        {8, 2, "01234567"},
        {9, 2, "012345678"},
        {10, 2, "0123456789"},
        {11, 2, "0123456789a"},
        {12, 2, "0123456789ab"},
        {13, 2, "0123456789abc"},
        {14, 2, "0123456789abcd"},
        {15, 2, "0123456789abcde"},
        {16, 2, "0123456789abcdef"}},
       {16, 18}},
      {"LineFeedEndingAShortValueEndsTheLine",
       [](Console& c) {
         // The line end after 14 bytes only moves the cursor to the start of row 4; nothing is
         // placed for it.
         c.ShowAt(3, 10, "0123456789abcd\n");
         c.ShowAt(7, 5, "abc\n");
         // A leading line feed moves straight to row 10, column 1. The six control bytes after it
         // are placed as characters, ending with the cursor at column 7.
         c.ShowAt(9, 5, "\n\x01\x02\x03\x04\x05\x06");
       },
       {{3, 10, "0123456789abcd"}, {7, 5, "abc"}, {10, 1, "\x01\x02\x03\x04\x05\x06"}},
       {10, 7}},
      {"ShortValueReachingColumn80Wraps",
       [](Console& c) { c.ShowAt(2, 77, "wxyz"); },
       {{2, 77, "wxyz"}},
       {3, 1}},
      {"CarriageReturnInShowAtOnLastRowScrolls",
       [](Console& c) { c.ShowAt(25, 1, "ab\rcd"); },
       {{24, 1, "ab"}, {25, 1, "cd"}},
       {25, 3}},
      {"ClearBottomBlanksRows22And23ButColumn80",
       [](Console& c) {
         // 79 hashes fill columns 1 to 79 of rows 21 to 24 and leave the cursor at column 80 of
         // each row.
         for (int row = 21; row <= 24; ++row) c.ShowAt(row, 1, Hashes().substr(0, 79));
         for (int row = 21; row <= 24; ++row) c.ShowAt(row, 80, "#");  // wraps, row 25 stays blank
         // ClearBottom is expected to blank rows 22 and 23 up to column 79, keeping their
         // column-80 '#'. It leaves rows 21 and 24 whole and puts the cursor at 22,1.
         c.ClearBottom();
       },
       {{21, 1, Hashes()}, {22, 80, "#"}, {23, 80, "#"}, {24, 1, Hashes()}},
       {22, 1}},
      {"ReplyFollowsThePromptThenEndsTheLine",
       [](Console& c) {
         c.Print("runs? ");
         // The reply goes on right after the prompt, from row 1, column 7, and is followed by a
         // line end, so the cursor ends at 2,1.
         c.PlaceReply("a b");
       },
       {{1, 1, "runs? a b"}},
       {2, 1}},
      {"EmptyReplyOnLastRowScrolls",
       [](Console& c) {
         c.ShowAt(25, 1, "? ");
         // Even an empty reply ends the line; on row 25 that line end scrolls, carrying "? " up to
         // row 24.
         c.PlaceReply("");
       },
       {{24, 1, "? "}},
       {25, 1}},
  };
}

// Makes GoogleTest print a failing case by its name rather than by the struct's bytes.
void PrintTo(const GridCase& grid_case, std::ostream* os) { *os << grid_case.name; }

class ConsoleGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(ConsoleGridTest, WholeScreenAndCursor) {
  Console console;
  GetParam().act(console);
  EXPECT_EQ(GridOf(console), GridOf(GetParam().expected));
  EXPECT_EQ(std::make_pair(console.CursorRow(), console.CursorColumn()), GetParam().cursor);
}

// A renderer that redraws only the rows it is told about must never miss a changed row.
TEST_P(ConsoleGridTest, EveryChangedRowIsReported) {
  RecordingRenderer renderer;
  Console console(&renderer);
  GetParam().act(console);
  // Refresh hands over the rows changed since any Busy call the script caused, and Note adds them
  // to those already recorded.
  console.Refresh();
  const Grid after = GridOf(console);
  const Grid before = BlankGrid();
  for (int row = 1; row <= Console::Rows; ++row) {
    // Rows that were changed and then restored to blank are not checked, since here they look the
    // same as untouched rows.
    if (after[row - 1] != before[row - 1]) {
      EXPECT_TRUE(renderer.changed_rows.count(row)) << "row " << row;
    }
  }
}

// Each instantiated test is named after its case, so case names must stay unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleGridTest, testing::ValuesIn(GridCases()),
                         [](const testing::TestParamInfo<GridCase>& case_info) {
                           return case_info.param.name;
                         });

TEST(ConsoleTest, StartsBlankWithCursorHome) {
  Console console;
  EXPECT_EQ(GridOf(console), BlankGrid());
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);
  // Rows outside 1 to 25 read as an empty string, not as a row of blanks.
  EXPECT_EQ(console.RowText(0), "");
  EXPECT_EQ(console.RowText(26), "");
}

TEST(ConsoleTest, PrintedTextsReachTheRendererWithLineEndsAsLineFeeds) {
  RecordingRenderer renderer;
  Console console(&renderer);
  console.Print("ab\rcd");
  console.PrintLine(Full() + "tail");  // the wrap is no line end
  console.PrintLine();
  console.ShowAt(10, 10, "progress");  // a value at a place is not printed text
  console.PlaceReply("reply");         // reported on its own, not as printed text
  // The carriage return between "ab" and "cd" reaches the renderer as a line feed, and the wrap
  // after 80 bytes adds nothing. Neither the ShowAt value nor the reply is part of the printed
  // text.
  EXPECT_EQ(renderer.printed, "ab\ncd" + Full() + "tail\n\n");
  EXPECT_EQ(renderer.replies, std::vector<std::string>{"reply"});
}

// Busy comes once per ValuesPerBusy progress values, whatever their form, and carries the rows
// changed since the renderer last heard; printed text alone never makes it come.
TEST(ConsoleTest, BusyComesOncePerValuesPerBusyValues) {
  RecordingRenderer renderer;
  Console console(&renderer);
  console.Print("no busy here");
  console.ShowAt(5, 75, "wraps onto the next row");  // placed by the printing rules
  console.ShowAt(6, 1, "");
  // Counting: the two ShowAt calls above are values 1 and 2, the empty one included, and the loop
  // adds ValuesPerBusy - 3 more, which leaves the count one short of a Busy call.
  for (int i = 3; i < Console::ValuesPerBusy; ++i) console.ShowAt(9, 1, "short");
  EXPECT_EQ(renderer.busy_calls, 0);
  // This is value number ValuesPerBusy, so Busy comes now. It carries row 1 from Print, rows 5 and
  // 6 from the value that wrapped from column 75, and rows 9 and 10.
  console.ShowAt(10, 1, "value");
  EXPECT_EQ(renderer.busy_calls, 1);
  EXPECT_EQ(renderer.changed_rows, (std::set<int>{1, 5, 6, 9, 10}));
  renderer.changed_rows.clear();
  for (int i = 0; i < Console::ValuesPerBusy; ++i) console.ShowAt(12, 1, "0123456789ab");
  EXPECT_EQ(renderer.busy_calls, 2);
  EXPECT_EQ(renderer.changed_rows, std::set<int>{12});  // only the rows changed since then
}

TEST(ConsoleTest, ScrollingAndClearingAreReported) {
  RecordingRenderer renderer;
  Console console(&renderer);
  // This Refresh empties the console's record of changed rows, so the next one reports just what
  // the 27 lines changed; clearing the recorder's set leaves that record alone.
  console.Refresh();
  // The 25th, 26th and 27th line ends scroll, so every row counts as changed, row 25 included,
  // though it is blank both before and after.
  PrintNumberedLines(console, 27);
  renderer.changed_rows.clear();
  console.Refresh();
  std::set<int> all;
  for (int row = 1; row <= Console::Rows; ++row) all.insert(row);
  EXPECT_EQ(renderer.changed_rows, all);  // every row moved
  renderer.changed_rows.clear();
  // The cursor sits at 25,1, the start of a line, yet ClearBottom still calls BottomCleared once
  // and reports rows 22 and 23.
  console.ClearBottom();
  console.Refresh();
  EXPECT_EQ(renderer.bottom_clears, 1);
  EXPECT_EQ(renderer.changed_rows, (std::set<int>{22, 23}));
}

TEST(ConsoleTest, ReportBracketsAndRefreshReachTheRenderer) {
  RecordingRenderer renderer;
  Console console(&renderer);
  console.BeginAbortReport();
  console.PrintLine("Aborting...");
  console.EndAbortReport();
  console.Refresh();
  EXPECT_EQ(renderer.events, "begin;end;refresh@2;");
}

TEST(ConsoleTest, WorksWithoutARenderer) {
  Console console(nullptr);
  // Without a renderer, every call must still update the model: 26 line ends scroll twice and
  // leave the cursor at 25,1.
  PrintNumberedLines(console, 26);
  console.ShowAt(3, 3, "x");
  console.ClearBottom();
  console.PlaceReply("r");
  console.BeginAbortReport();
  console.EndAbortReport();
  console.Refresh();
  // ClearBottom moves the cursor to 22,1, and the reply's line end then moves it to row 23.
  EXPECT_EQ(console.CursorRow(), 23);
}

TEST(SignedFormTest, BlankOrMinusBeforeAndBlankAfter) {
  const struct {
    long long number;
    const char* form;
  } cases[] = {
      {80, " 80 "},
      {-5, "-5 "},
      {0, " 0 "},
      {32767, " 32767 "},
      {-32768, "-32768 "},
      {100000, " 100000 "},
      {LLONG_MIN, "-9223372036854775808 "},
  };
  // A number of zero or more gets a leading blank and a negative one a minus; each case ends with
  // a blank. LLONG_MIN, which has no positive counterpart in long long, must still come out in
  // full.
  for (const auto& c : cases) EXPECT_EQ(SignedForm(c.number), c.form) << c.number;
}

}  // namespace

namespace {

// A line end anywhere in a shown value moves on to the next row, whatever the value's length
// (the check for line ends reads several bytes at a time).
TEST(ConsoleShowAt, FindsALineEndAtEveryPlaceOfTheText) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (char line_end : {'\r', '\n'}) {
      for (std::size_t at = 0; at < length; ++at) {
        Console console;
        std::string text(length, static_cast<char>(0x8d));  // 0x8d differs from '\r' by one bit
        text[at] = line_end;
        // From row 5, column 1, the bytes before the line end stay on row 5 and the length - at -
        // 1 bytes after it start row 6. So length 5 with the line end at index 1 leaves the cursor
        // at 6,4.
        console.ShowAt(5, 1, text);
        EXPECT_EQ(console.CursorRow(), 6) << length << " " << at;
        EXPECT_EQ(console.CursorColumn(), static_cast<int>(length - at)) << length << " " << at;
      }
      Console console;
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i);
      // Without a line end, the bytes fill columns 3 to length + 2, so length 20 leaves the cursor
      // at 5,23 with 58 blanks after the text.
      console.ShowAt(5, 3, text);
      EXPECT_EQ(console.CursorRow(), 5);
      EXPECT_EQ(console.CursorColumn(), static_cast<int>(length + 3));
      EXPECT_EQ(console.RowText(5), "  " + text + std::string(78 - length, ' ')) << length;
      // Control bytes other than the two line ends are placed like any other.
      std::string low(length, '\x0c');
      low[length / 2] = '\0';
      low[length - 1] = '\x0b';
      console.ShowAt(6, 1, low);
      EXPECT_EQ(console.CursorRow(), 6);
      EXPECT_EQ(console.RowText(6), low + std::string(80 - length, ' ')) << length;
    }
  }
}

// A value shown at a place from PlaceFor lands exactly as ShowAt places it: on and off the
// screen, at the right edge, too long for its row, with and without line ends; the renderer
// hears of the same rows, and as often.
TEST(ConsoleShowAt, AtAPlaceAsAtItsRowAndColumn) {
  // These places fall below 1, beyond the screen, at column 80 and on the last row, covering
  // clamping, wrapping and scrolling. The texts sit around the 4-to-16-byte short path and include
  // line ends and bytes with the high bit set.
  const std::pair<int, int> places[] = {{1, 1}, {12, 40}, {25, 70}, {25, 77}, {3, 80},
                                        {0, 5}, {26, 1},  {7, 0},   {-2, 90}};
  const std::string texts[] = {"",
                               "abc",
                               "abcd",
                               "0123456789abc",
                               "0123456789abcdef",
                               "0123456789abcdefg",
                               "ab\rcd",
                               "12345678\n",
                               "\x8d\x8e\x8f\x90"};
  for (const auto& [row, column] : places) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(testing::Message() << row << "," << column << " \"" << text << "\"");
      RecordingRenderer by_place_heard;
      RecordingRenderer by_position_heard;
      Console by_place(&by_place_heard);
      Console by_position(&by_position_heard);
      by_place.PrintLine("before");
      by_position.PrintLine("before");
      const ValuePlace place = by_place.PlaceFor(row, column);
      // A ValuePlace gives back the row and column it was made from, even off the screen,
      // untouched by clamping.
      EXPECT_EQ(place.Row(), row);
      EXPECT_EQ(place.Column(), column);
      // Each value as often as the renderer is told once of values.
      for (int i = 0; i < Console::ValuesPerBusy; ++i) {
        by_place.Show(place, text);
        by_position.ShowAt(row, column, text);
      }
      EXPECT_EQ(GridOf(by_place), GridOf(by_position));
      EXPECT_EQ(by_place.CursorRow(), by_position.CursorRow());
      EXPECT_EQ(by_place.CursorColumn(), by_position.CursorColumn());
      by_place.Refresh();
      by_position.Refresh();
      EXPECT_EQ(by_place_heard.changed_rows, by_position_heard.changed_rows);
      EXPECT_EQ(by_place_heard.busy_calls, by_position_heard.busy_calls);
      // ValuesPerBusy values, counted alike by both paths, bring exactly one Busy call to each
      // renderer.
      EXPECT_EQ(by_place_heard.busy_calls, 1);
    }
  }
}

}  // namespace
