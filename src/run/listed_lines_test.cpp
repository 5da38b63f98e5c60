/*
 * Checks the kept lines and the summary line of ListedLines when empty, within its limit and over
 * it.
 */
#include "run/listed_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(ListedLines, KeepsTheFirstAndCountsTheRest) {
  ListedLines none(2);
  EXPECT_TRUE(none.Lines("archives").empty());

  ListedLines within(2);
  within.Add("a");
  within.Add("b");
  EXPECT_EQ(within.Lines("archives"), (std::vector<std::string>{"a", "b"}));

  ListedLines over(2);
  for (const char* line : {"a", "b", "c", "d", "e"}) over.Add(line);
  EXPECT_EQ(over.Count(), 5);
  // Five lines over a limit of two give the two kept and a summary for the other three.
  EXPECT_EQ(over.Lines("archives not found"),
            (std::vector<std::string>{"a", "b", "3 more archives not found not listed"}));
}

}  // namespace
