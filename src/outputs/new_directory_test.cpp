/*
 * Checks FitToRecord at LineLen 76. A long line is cut but keeps its last three characters, and a
 * short line is filled with blanks. A line of exactly 76 characters comes back unchanged.
 */
#include "outputs/new_directory.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

TEST(FitToRecord, MovesTheCategoryCodeIntoTheLastThreeColumns) {
  struct Case {
    std::string line;
    std::string written;
  };
  // The short cases show the last three characters moving even when they are not a code, as in "*"
  // becoming "*  " in the category columns.
  const Case cases[] = {
      {std::string(80, 'x') + "CAT", std::string(73, 'x') + "CAT"},
      {"* thirteen ch", Rec("* thirteen", 76, " ch")},
      {"*", Rec("", 76, "*  ")},
      {" ", Rec("")},
      {"ABC", Rec("", 76, "ABC")},
      {Rec("SAME.ZIP", 76, "CAT"), Rec("SAME.ZIP", 76, "CAT")},
  };
  std::string buffer;
  for (const Case& c : cases) EXPECT_EQ(FitToRecord(c.line, 76, buffer), c.written) << c.line;
}

}  // namespace
