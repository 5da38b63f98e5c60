/*
 * Table test of WithCrLfLineEnds over mixed line ends, an embedded NUL and empty input.
 */
#include "entry/diz_text.h"

#include <gtest/gtest.h>

namespace {

TEST(WithCrLfLineEnds, OnlyBareLineFeedsGetACarriageReturn) {
  struct Case {
    std::string text, expected;
  };
  // In "a\r\r\n\n" only the last line feed is bare; the first one follows a carriage return.
  const Case cases[] = {
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"a\r\r\n\n", "a\r\r\n\r\n"},
      {"no line end", "no line end"},
      {"cr only\r", "cr only\r"},
      {std::string("nul\0\n", 5), std::string("nul\0\r\n", 6)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCrLfLineEnds(c.text), c.expected) << c.text;
}

}  // namespace
