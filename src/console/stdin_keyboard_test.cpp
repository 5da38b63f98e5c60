#include "console/stdin_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Feeds `input` through a pipe and reads lines until the input is exhausted.
std::vector<std::string> ReadAll(const std::string& input, int lines) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  StdinKeyboard keyboard(fds[0]);
  std::vector<std::string> read;
  for (int i = 0; i < lines; ++i) read.push_back(keyboard.ReadLine());
  ::close(fds[0]);
  return read;
}

TEST(StdinKeyboardTest, ReadsOneLineAtATime) {
  const struct {
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b", ""}},
      {"A\r\n\r\nx", {"A", "", "x", ""}},  // CR LF ends a line; a last line needs no end
      {"", {"", ""}},                      // end of input is an empty reply, every time
      {"a\rb\n", {"a\rb"}},                // only a CR before the LF is dropped
      {" a \r\r\n", {" a \r"}},            // one CR, nothing trimmed
      {std::string("\0\xff\n", 3), {std::string("\0\xff", 2)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.input, static_cast<int>(c.lines.size())), c.lines) << c.input;
  }
}

// Whoever reads the descriptor after the reply must find the rest of the input there.
TEST(StdinKeyboardTest, TakesNothingPastTheLineEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string input = "b\nrest";
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  StdinKeyboard keyboard(fds[0]);
  EXPECT_EQ(keyboard.ReadLine(), "b");
  char rest[8] = {};
  EXPECT_EQ(::read(fds[0], rest, sizeof rest), 4);
  EXPECT_EQ(std::string(rest, 4), "rest");
  ::close(fds[0]);
}

}  // namespace
