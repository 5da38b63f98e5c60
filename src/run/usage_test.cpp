#include "run/usage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The tool is built around an 80x25 console: its help must fit such a screen's width.
TEST(UsageTest, HelpLinesFitEightyColumns) {
  std::istringstream text(UsageText());
  int lines = 0;
  for (std::string line; std::getline(text, line); ++lines) {
    EXPECT_LE(line.size(), 80u) << "line " << lines + 1 << ": " << line;
    EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << lines + 1 << ": " << line;
  }
  EXPECT_GT(lines, 20);
}

}  // namespace
