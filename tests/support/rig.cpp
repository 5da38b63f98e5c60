#include "support/rig.h"

#include <memory>

#include "run/run_driver.h"

Rig::Rig() = default;

int Rig::Run(const std::string& command_line) {
  auto renderer = std::make_unique<PlainRenderer>(std::make_unique<StringSink>(out),
                                                  std::make_unique<StringSink>(err));
  Console console(renderer.get());
  RunDriver driver({console, keyboard, files, commands, clock});
  int status = driver.Main(command_line);
  console.Refresh();
  screen.clear();
  for (int row = 1; row <= Console::Rows; ++row) screen.push_back(console.RowText(row));
  return status;
}

std::string CrLf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Rec(std::string text, std::size_t length, std::string tail) {
  text.resize(length - tail.size(), ' ');
  return text + tail;
}
