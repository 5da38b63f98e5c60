/*
 * Runs the whole program once on the rig's doubles through a fresh transcript console, then keeps
 * that console's rows as the last screen. Reader and the text helpers build file contents and
 * readers for tests of one reader.
 */
#include "support/rig.h"

#include <memory>

#include "run/run_driver.h"

Rig::Rig() = default;

int Rig::Run(const std::string& command_line) {
  auto renderer = std::make_unique<PlainRenderer>(std::make_unique<StringSink>(out),
                                                  std::make_unique<StringSink>(err));
  // A console of this run's own: each run starts on a blank screen, as the program does.
  Console run_console(renderer.get());
  RunDriver driver({run_console, keyboard, files, commands, archives, clock});
  int status = driver.Main(command_line);
  run_console.Finish();
  screen.clear();
  // Rows are numbered from 1 to Console::Rows, and screen is replaced on each run.
  for (int row = 1; row <= Console::Rows; ++row) screen.push_back(run_console.RowText(row));
  return status;
}

std::unique_ptr<LineReader> Rig::Reader(const std::string& name, const std::string& text) {
  files.Files[name] = text;
  std::unique_ptr<ReadableFile> file;
  files.OpenForReading(name, &file);
  return std::make_unique<LineReader>(std::move(file), "Unable to read ", name);
}

std::vector<std::string> SplitLines(const std::string& text, const std::string& line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A text that ends in line_end gives no empty last line: "A\r\n\r\n" gives {"A", ""}, and
  // "A\r\nB" gives {"A", "B"}.
  while (start < text.size()) {
    std::size_t end = text.find(line_end, start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  return lines;
}

std::string CrLf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Rec(std::string text, std::size_t length, std::string tail) {
  // length must be at least tail's size; Rec("AB", 6, "X") gives "AB   X".
  text.resize(length - tail.size(), ' ');
  return text + tail;
}
