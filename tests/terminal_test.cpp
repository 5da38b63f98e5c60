// Terminal tests: the real program runs in a detached tmux window of exactly 80x25 cells, is
// answered with send-keys, and the window is read back with capture-pane. They check where the
// summary, the prompt, the progress values and the reports stand on a real terminal, and that
// high bytes reach a UTF-8 terminal as their code page 437 characters. What a run leaves in
// files and in the transcript is checked by the end-to-end cases, not here.
//
// Each test starts its own tmux server on a socket of its own and kills it when it ends.
// Rows and columns below count from 1, as the console model does; tmux reports the cursor
// from 0.

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

namespace {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
// Generous: the program is built with sanitizers and the machine may be busy.
constexpr auto StateTimeout = std::chrono::seconds(15);
constexpr auto PollInterval = std::chrono::milliseconds(20);

constexpr const char* Prompt = "A to abort, anything else runs? ";
constexpr const char* BatchLine = "A to abort, anything else runs (run batch)";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char byte : text) {
    if (byte == '\'') {
      quoted += "'\\''";
    } else {
      quoted += byte;
    }
  }
  return quoted + "'";
}

struct CommandResult {
  int status = -1;
  std::string out;
};

CommandResult RunShell(const std::string& command) {
  CommandResult result;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char block[4096];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, pipe)) > 0;) {
    result.out.append(block, count);
  }
  result.status = ::pclose(pipe);
  return result;
}

bool HaveTmux() { return RunShell("command -v tmux >/dev/null").status == 0; }

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// `text` filled with blanks (or cut) to `length` bytes.
std::string Fit(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

// `text` filled with blanks so that what follows it stands in `column`.
std::string UpToColumn(const std::string& text, int column) {
  return Fit(text, static_cast<std::size_t>(column - 1));
}

// A start directory entry in the default columns: name 1, size ending in 21, date 24, text 34.
std::string Entry(const std::string& name, const std::string& size, const std::string& date,
                  const std::string& description) {
  std::string size_field = size;
  size_field.insert(0, 9 - std::min<std::size_t>(9, size.size()), ' ');
  return Fit(name, 12) + size_field + "  " + date + "  " + description;
}

// What tmux shows in the window: each row split into its characters (UTF-8 sequences), and the
// cursor.
struct Screen {
  std::vector<std::vector<std::string>> cells;  // [row - 1][column - 1]
  int cursor_row = 0;
  int cursor_column = 0;
  std::string raw;  // the whole capture, for failure messages

  // `count` characters of `row` from `column` on, as UTF-8 text. tmux leaves out the cells at
  // the end of a row that were never written to; they are blank.
  std::string Cells(int row, int column, int count) const {
    if (row < 1 || row > static_cast<int>(cells.size())) return "<no row>";
    const auto& line = cells[row - 1];
    std::string text;
    for (int at = std::max(column - 1, 0); at < column - 1 + count && at < ScreenColumns; ++at) {
      text += at < static_cast<int>(line.size()) ? line[at] : " ";
    }
    return text;
  }
  // The whole row without its trailing blanks.
  std::string Row(int row) const { return TrimRight(Cells(row, 1, ScreenColumns)); }
  // The first row that begins with `prefix`, or 0.
  int FindRow(const std::string& prefix) const {
    for (int row = 1; row <= static_cast<int>(cells.size()); ++row) {
      if (Cells(row, 1, ScreenColumns).starts_with(prefix)) return row;
    }
    return 0;
  }
  std::string Dump() const {
    std::ostringstream dump;
    dump << "cursor row " << cursor_row << ", column " << cursor_column << "\n";
    for (int row = 1; row <= static_cast<int>(cells.size()); ++row) {
      dump << (row < 10 ? " " : "") << row << "|" << Row(row) << "\n";
    }
    return dump.str();
  }
};

std::vector<std::string> SplitCharacters(const std::string& line) {
  std::vector<std::string> characters;
  for (unsigned char byte : line) {
    if ((byte & 0xC0) == 0x80 && !characters.empty()) {
      characters.back() += static_cast<char>(byte);
    } else {
      characters.emplace_back(1, static_cast<char>(byte));
    }
  }
  return characters;
}

class TmuxScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_FALSE(folder_.Path().empty());
    folder_.MakeFolder("work");
    static int sessions = 0;
    socket_ = "talvex-terminal-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
  }

  void TearDown() override {
    if (!started_) return;
    Tmux("kill-server");
    // tmux leaves its socket file behind.
    if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
  }

  // A tmux command on this test's own server; a forced UTF-8 client and no user configuration.
  CommandResult Tmux(const std::string& arguments) {
    return RunShell("env -u TMUX tmux -u -f /dev/null -L " + Quote(socket_) + " " + arguments);
  }

  void WriteWork(const std::string& name, const std::string& contents) {
    folder_.Write("work/" + name, contents);
  }
  std::string ReadWork(const std::string& name) const { return folder_.Read("work/" + name); }

  // Runs the program with `arguments` in the work folder, in a new 80x25 window. A wrapper
  // records its exit status in "status" beside the work folder, then keeps the window open so
  // that the last screen can still be read.
  void Start(const std::string& arguments) {
    const std::string script = "cd " + Quote(folder_ / "work") + " || exit 99\n" +
                               "unset LC_ALL LC_CTYPE LANGUAGE\n"
                               "export LANG=C.UTF-8 TERM=screen\n"
                               // The wrapper outlives a Ctrl-C so that it records the status.
                               "trap : INT\n" +
                               Quote(TALVEX_BINARY) + " " + arguments + "\n" +
                               "echo $? > ../status.new\n"
                               "mv ../status.new ../status\n"
                               "exec sleep 60\n";
    folder_.Write("run.sh", script);
    started_ = true;
    const CommandResult created =
        Tmux("new-session -d -s t -x 80 -y 25 " + Quote("sh " + Quote(folder_ / "run.sh")));
    ASSERT_EQ(created.status, 0) << created.out;
    socket_path_ = Tmux("display -p -t t " + Quote("#{socket_path}")).out;
    if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
    const CommandResult size = Tmux("display -p -t t " + Quote("#{pane_width}x#{pane_height}"));
    ASSERT_EQ(size.out, "80x25\n") << "the window must be 80x25 for the terminal renderer";
  }

  Screen Capture() {
    Screen screen;
    const CommandResult result =
        Tmux("capture-pane -p -N -t t \\; display -p -t t " + Quote("#{cursor_x},#{cursor_y}"));
    screen.raw = result.out;
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() != ScreenRows + 1) return screen;
    for (int row = 0; row < ScreenRows; ++row) screen.cells.push_back(SplitCharacters(lines[row]));
    int x = -1;
    int y = -1;
    if (std::sscanf(lines.back().c_str(), "%d,%d", &x, &y) == 2) {
      screen.cursor_column = x + 1;
      screen.cursor_row = y + 1;
    }
    return screen;
  }

  // Polls the window until `reached` holds for it, or the time is up; returns the last capture.
  Screen WaitFor(const std::function<bool(const Screen&)>& reached) {
    const auto deadline = std::chrono::steady_clock::now() + StateTimeout;
    Screen screen = Capture();
    while (!reached(screen) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(PollInterval);
      screen = Capture();
    }
    return screen;
  }

  // The window as it stands at the confirmation prompt.
  Screen WaitForPrompt() {
    return WaitFor([](const Screen& screen) {
      const int row = screen.FindRow(Prompt);
      return row != 0 && screen.cursor_row == row &&
             screen.cursor_column == static_cast<int>(std::string(Prompt).size()) + 1;
    });
  }

  // The exit status once the program has ended, or nothing when it does not end in time.
  std::optional<int> WaitForStatus() {
    const auto deadline = std::chrono::steady_clock::now() + StateTimeout;
    for (;;) {
      const std::string text = folder_.Read("status");
      if (text != "<missing>") return std::atoi(text.c_str());
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(PollInterval);
    }
  }

  // After the program has ended, its last frame may still be on its way into tmux; the cursor
  // is moved at the very end of each frame, so the frame is complete once it stands there.
  Screen WaitForFinalCursor(int row, int column) {
    return WaitFor([row, column](const Screen& screen) {
      return screen.cursor_row == row && screen.cursor_column == column;
    });
  }

  void Reply(const std::string& text) {
    const CommandResult sent =
        Tmux("send-keys -t t -l " + Quote(text) + " \\; send-keys -t t Enter");
    ASSERT_EQ(sent.status, 0) << sent.out;
  }

  // Starts a run of one entry that asks for confirmation, waits for the prompt, answers with
  // `answer` and returns the exit status (none when the program does not end in time).
  std::optional<int> AnswerPrompt(const std::function<void()>& answer) {
    WriteWork("T.CFG", "/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=76\r\n");
    WriteWork("S.DIR", Entry("ONE.ZIP", "100", "01-15-93", "One file") + "\r\n");
    Start("T.CFG");
    const Screen asked = WaitForPrompt();
    EXPECT_NE(asked.FindRow(Prompt), 0) << asked.Dump();
    answer();
    const std::optional<int> status = WaitForStatus();
    EXPECT_TRUE(status.has_value()) << "the program did not end\n" << Capture().Dump();
    return status;
  }

  ScratchFolder folder_;
  std::string socket_;
  std::string socket_path_;
  bool started_ = false;
};

// A run with confirmation: the summary, the prompt and the cursor, then the run to its end.
TEST_F(TmuxScreen, ConfirmedRunShowsSummaryAboveThePromptAndCompletes) {
  WriteWork("T.CFG", "/STARTDIR=S.DIR /NEWDIR=NEWMASTER.DIR /NEWLEN=76\r\n");
  const std::string good1 = Entry("GOOD1.ZIP", "1,024", "01-15-93", "First good file");
  const std::string bad = Entry("BAD|NAME.ZIP", "2,048", "02-20-93", "Forbidden character");
  const std::string good2 = Entry("GOOD2.ZIP", "4,096", "03-25-93", "Second good file");
  WriteWork("S.DIR", good1 + "\r\n" + bad + "\r\n" + good2 + "\r\n");
  Start("T.CFG");

  const Screen asked = WaitForPrompt();
  const int prompt = asked.FindRow(Prompt);
  ASSERT_GE(prompt, 21) << asked.Dump();
  EXPECT_EQ(asked.Row(prompt), TrimRight(Prompt)) << asked.Dump();
  EXPECT_EQ(asked.cursor_row, prompt) << asked.Dump();
  EXPECT_EQ(asked.cursor_column, 33) << asked.Dump();
  const std::vector<std::string> summary = {
      "Convert fields.. No",
      "Name begins col  1",
      "Size begins col  15",
      "Date begins col  24",
      "Desc begins col  34",
      "Start dir format Non-EKD",
      "Extended descriptions in start After name",
      "Use DIZ for desc No",
      "Adding cat code. <none>",
      "Adding date .... <none>",
      "Adding desc .... <none>",
      "Sub cat codes... No",
      "Files sorted by. Date",
      "Combine Extended No",
      "Starting dir.... S.DIR",
      "Merging into.... <none>",
      "New dir......... NEWMASTER.DIR",
      "Length new dir.. 76",
      "Header.......... <none>",
      "",
  };
  const int first_summary_row = prompt - static_cast<int>(summary.size());
  for (std::size_t i = 0; i < summary.size(); ++i) {
    EXPECT_EQ(asked.Row(first_summary_row + static_cast<int>(i)), summary[i])
        << "row " << first_summary_row + static_cast<int>(i) << "\n"
        << asked.Dump();
  }
  // The path rows end with two blanks before their line end.
  EXPECT_EQ(asked.Cells(prompt - 6, 1, 24), "Starting dir.... S.DIR  ");
  EXPECT_EQ(asked.Cells(prompt - 4, 1, 32), "New dir......... NEWMASTER.DIR  ");
  // Nothing is named NewDir before the run has ended normally.
  EXPECT_EQ(ReadWork("NEWMASTER.DIR"), "<missing>");

  Reply("x");
  const std::optional<int> status = WaitForStatus();
  ASSERT_TRUE(status.has_value()) << "the run did not end\n" << Capture().Dump();
  EXPECT_EQ(*status, 0);
  const Screen done = WaitForFinalCursor(23, 1);
  EXPECT_EQ(done.cursor_row, 23) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();
  EXPECT_EQ(done.Row(22), " 1  lines excluded because of invalid chars in names") << done.Dump();
  // The reply's line end scrolled the screen by one row; the summary is above the cursor.
  EXPECT_EQ(done.Cells(21, 1, 19), "Length new dir.. 76") << done.Dump();
  for (int row = done.cursor_row; row <= ScreenRows; ++row) {
    EXPECT_EQ(done.Row(row), "") << "row " << row << "\n" << done.Dump();
  }
}

// At the end the terminal is cleared from the cursor down, so that the shell's prompt meets a
// clean line: the confirmation prompt below the end of a short run is gone from the terminal.
TEST_F(TmuxScreen, RowsFromTheCursorDownAreEmptyAfterARun) {
  WriteWork("T.CFG", "/STARTDIR=S.DIR /NEWDIR=N.DIR /NEWLEN=76\r\n");
  WriteWork("S.DIR", Entry("ONE.ZIP", "100", "01-15-93", "One file") + "\r\n");
  Start("T.CFG");
  const Screen asked = WaitForPrompt();
  const int prompt = asked.FindRow(Prompt);
  // The end of the run puts the cursor at row 22: the prompt stands there or below it.
  ASSERT_GE(prompt, 22) << asked.Dump();
  Reply("x");
  const std::optional<int> status = WaitForStatus();
  ASSERT_TRUE(status.has_value()) << "the run did not end\n" << Capture().Dump();
  EXPECT_EQ(*status, 0);

  const Screen done = WaitFor([](const Screen& screen) {
    if (screen.cursor_row != 22 || screen.cursor_column != 1) return false;
    for (int row = 22; row <= ScreenRows; ++row) {
      if (!screen.Row(row).empty()) return false;
    }
    return true;
  });
  EXPECT_EQ(done.cursor_row, 22) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();
  for (int row = done.cursor_row; row <= ScreenRows; ++row) {
    EXPECT_EQ(done.Row(row), "") << "row " << row << "\n" << done.Dump();
  }
  // Above the cursor everything stays as drawn (the reply's line end on the last row scrolled
  // the screen by one row).
  EXPECT_EQ(done.Row(18), "Starting dir.... S.DIR") << done.Dump();
  EXPECT_EQ(done.Row(21), "Length new dir.. 76     ONE.ZIP") << done.Dump();
}

// The reply "a" ends the program at once: nothing is printed after the reply's line, and the
// cursor stands at the start of the row below it.
TEST_F(TmuxScreen, ReplyAEndsWithTheCursorBelowTheReply) {
  EXPECT_EQ(AnswerPrompt([this] { Reply("a"); }), 3);

  const Screen done = Capture();
  const int reply_row = done.FindRow(Prompt);
  ASSERT_NE(reply_row, 0) << done.Dump();
  EXPECT_EQ(done.Row(reply_row), std::string(Prompt) + "a") << done.Dump();
  for (int row = reply_row + 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(done.Row(row), "") << "row " << row << "\n" << done.Dump();
  }
  EXPECT_EQ(done.cursor_row, reply_row + 1) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();
}

// Ctrl-C at the prompt ends the program with status 130, leaves no new directory, and leaves
// the terminal sane: the cursor shown, on a free row below everything drawn.
TEST_F(TmuxScreen, CtrlCLeavesTheTerminalSane) {
  EXPECT_EQ(AnswerPrompt([this] { ASSERT_EQ(Tmux("send-keys -t t C-c").status, 0); }), 130);
  EXPECT_EQ(folder_.Listing("work"), "S.DIR T.CFG");

  const Screen done = WaitForFinalCursor(ScreenRows, 1);
  EXPECT_EQ(done.cursor_row, ScreenRows) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();
  EXPECT_EQ(done.Row(ScreenRows), "") << done.Dump();
  EXPECT_NE(done.FindRow(Prompt), 0) << "the drawn screen stays in view\n" << done.Dump();
  EXPECT_EQ(Tmux("display -p -t t " + Quote("#{cursor_flag}")).out, "1\n") << "cursor hidden";
}

// A missing start directory: the report stands on rows 22 to 24, whatever was printed before.
TEST_F(TmuxScreen, MissingStartDirectoryIsReportedAtTheBottomRows) {
  WriteWork("T.CFG", "");
  Start("T.CFG");

  const std::optional<int> status = WaitForStatus();
  ASSERT_TRUE(status.has_value()) << "the program did not end\n" << Capture().Dump();
  EXPECT_EQ(*status, 1);
  const Screen done = WaitForFinalCursor(25, 1);
  EXPECT_EQ(done.Row(1), "TALVEX ver 1.0 12-29-93  An ORVA Utility to Reformat/Merge Directories")
      << done.Dump();
  EXPECT_EQ(done.Cells(22, 1, 9), "Error 53 ") << done.Dump();
  EXPECT_EQ(done.Row(22), "Error 53") << done.Dump();
  EXPECT_EQ(done.Row(23), " Unable to open StartDir file CDMASTER.DIR") << done.Dump();
  EXPECT_EQ(done.Row(24), "Aborting...") << done.Dump();
  EXPECT_EQ(done.Row(25), "") << done.Dump();
  EXPECT_EQ(done.cursor_row, 25) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();
}

// The progress values stand to the right of the longest path row: the replacement count one
// column to the left on the "Starting dir" row, the start key on the "Merging into" row, the
// target key on the "New dir" row and the written line's name on the "Length new dir" row.
// Their last values are on the screen when the run has ended.
TEST_F(TmuxScreen, ProgressValuesStandRightOfTheLongestPath) {
  WriteWork("T.CFG",
            "/STARTDIR=S.DIR /MERGETO=MASTERAREA.DIR /NEWDIR=N.DIR\r\n"
            "/REPLACECAT=UNCNEW /BATCH\r\n");
  const std::string header = Fit("\\EKD  Master area", 76);
  const std::string old_entry =
      Fit(Entry("OLDFILE.ZIP", "2,000", "01-05-93", "Old file"), 73) + "UTL";
  WriteWork("MASTERAREA.DIR", header + "\r\n" + old_entry + "\r\n");
  const std::string new_entry = Entry("NEWFILE.ZIP", "3,000", "01-20-93", "New file");
  const std::string last_entry = Entry("LAST.ZIP", "4,000", "01-25-93", "Last file");
  WriteWork("S.DIR", new_entry + "\r\n" + last_entry + "\r\n");
  // Right after "Merging into.... MASTERAREA.DIR  ", the longest of the three path rows.
  constexpr int ValueColumn = 34;
  Start("T.CFG");

  const std::optional<int> status = WaitForStatus();
  ASSERT_TRUE(status.has_value()) << "the run did not end\n" << Capture().Dump();
  EXPECT_EQ(*status, 0);
  // Nothing is excluded, so the end of the run leaves the cursor where ClearBottom put it.
  const Screen done = WaitForFinalCursor(22, 1);
  EXPECT_EQ(done.cursor_row, 22) << done.Dump();
  EXPECT_EQ(done.cursor_column, 1) << done.Dump();

  // The confirmation line below the cursor is cleared at the end: the places are counted from
  // the record length's row, the last of the summary's path rows.
  EXPECT_EQ(done.FindRow(BatchLine), 0) << done.Dump();
  const int length_row = done.FindRow("Length new dir.. 76");
  ASSERT_NE(length_row, 0) << done.Dump();
  const int after = length_row + 4;
  EXPECT_EQ(done.Row(after - 7), UpToColumn("Starting dir.... S.DIR", ValueColumn - 1) + " 2")
      << done.Dump();
  EXPECT_EQ(done.Row(after - 6),
            UpToColumn("Merging into.... MASTERAREA.DIR", ValueColumn) + "930125")
      << done.Dump();
  EXPECT_EQ(done.Row(after - 5), UpToColumn("New dir......... N.DIR", ValueColumn) + "930105")
      << done.Dump();
  // "LAST.ZIP" and five blanks, which cover what earlier lines left there.
  EXPECT_EQ(done.Row(after - 4), UpToColumn("Length new dir.. 76", ValueColumn) + "LAST.ZIP")
      << done.Dump();
  EXPECT_EQ(done.Cells(after - 4, ValueColumn, 13), "LAST.ZIP     ") << done.Dump();

  // The order of the written lines that the values above come from.
  EXPECT_EQ(ReadWork("N.DIR"), header + "\r\n" + old_entry + "\r\n" + Fit(new_entry, 73) +
                                   "NEW\r\n" + Fit(last_entry, 73) + "NEW\r\n");
}

// Bytes 176 to 223 and 255 of a comment line reach a UTF-8 terminal as their code page 437
// characters; the written-name place shows the first 13 characters of the last written line.
TEST_F(TmuxScreen, HighBytesShowAsCodePage437Characters) {
  locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "the locale C.UTF-8 is not installed";
  ::freelocale(utf8);

  WriteWork("T.CFG", "/STARTDIR=INCOMING.LIST /NEWDIR=N.DIR /NEWLEN=76 /BATCH\r\n");
  const std::string comment = "*\xB0\xB1\xB2\xDB\xFF END OF LIST";
  WriteWork("INCOMING.LIST",
            Entry("ONE.ZIP", "100", "01-15-93", "One file") + "\r\n" + comment + "\r\n");
  // Right after "Starting dir.... INCOMING.LIST  ", the longest of the three path rows.
  constexpr int ValueColumn = 33;
  Start("T.CFG");

  const std::optional<int> status = WaitForStatus();
  ASSERT_TRUE(status.has_value()) << "the run did not end\n" << Capture().Dump();
  EXPECT_EQ(*status, 0);
  const Screen done = WaitForFinalCursor(22, 1);
  const int length_row = done.FindRow("Length new dir.. 76");
  ASSERT_NE(length_row, 0) << done.Dump();
  EXPECT_EQ(done.Row(length_row), UpToColumn("Length new dir.. 76", ValueColumn) +
                                      "*\u2591\u2592\u2593\u2588\u00A0 END OF")
      << done.Dump();
  // One character per cell: the 13 characters take exactly 13 columns.
  EXPECT_EQ(done.Cells(length_row, ValueColumn, 13), "*\u2591\u2592\u2593\u2588\u00A0 END OF")
      << done.Dump();
  EXPECT_EQ(ReadWork("N.DIR").substr(0, 4), "ONE.");
  EXPECT_NE(ReadWork("N.DIR").find(Fit(comment, 76) + "\r\n"), std::string::npos);
}

}  // namespace
