/*
 * Tests the folding helpers on small lists. Unfolding cuts pieces the length of the entry part
 * after each fold mark, rounds the number of pieces and keeps at most 23. Folding puts the nearest
 * text first and round-trips. The write order depends only on the two flags.
 */
#include "entry/extended_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// ExtLines is indexed from 1 to Count().
std::vector<std::string> Texts(const ExtLines& ext) {
  std::vector<std::string> texts;
  for (int k = 1; k <= ext.Count(); ++k) texts.push_back(ext[k]);
  return texts;
}

const std::string M(FoldMark);

TEST(ExtendedLines, UnfoldCutsPiecesNearestFirst) {
  struct Case {
    const char* name;
    std::string line;
    bool before;
    std::string entry;
    std::vector<std::string> texts;
  };
  const std::string e(4, 'E');
  // The number of pieces is the rest of the line after the entry part, divided by the piece step,
  // with halves rounded to even: 1.5 becomes 2, 2.5 becomes 2 and 0.5 becomes 0. A short last
  // piece is taken as far as it reaches.
  const Case cases[] = {
      {"two pieces after", e + M + "aaaa" + M + "bbbb", false, e, {"aaaa", "bbbb"}},
      {"two pieces before: farthest first", e + M + "aaaa" + M + "bbbb", true, e, {"bbbb", "aaaa"}},
      {"1.5 pieces round to 2", e + M + "aaaa" + M + "b", false, e, {"aaaa", "b"}},
      {"2.5 pieces round to 2", e + M + "aaaa" + M + "bbbb" + M + "c", false, e, {"aaaa", "bbbb"}},
      {"half a piece or less is 0", e + M + "a", false, e, {}},
      {"no mark: unchanged", "EEEE plain", false, "EEEE plain", {" kept"}},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    ExtLines ext;
    // The entry already in the list shows that unfolding replaces the list, and that a line
    // without a mark leaves the list alone.
    ext.Append(" kept");
    UnfoldExtLines(line, ext, c.before);
    EXPECT_EQ(line, c.entry) << c.name;
    EXPECT_EQ(Texts(ext), c.texts) << c.name;
  }
}

TEST(ExtendedLines, UnfoldKeepsAtMost23Pieces) {
  std::string folded = "E";
  // Forty one-character pieces. The 23rd kept is 'A' + 22, which is 'W'.
  for (int i = 0; i < 40; ++i) folded += M + static_cast<char>('A' + i % 26);
  ExtLines ext;
  std::string line = folded;
  UnfoldExtLines(line, ext, false);
  EXPECT_EQ(line, "E");
  EXPECT_EQ(ext.Count(), 23);
  EXPECT_EQ(ext[23], "W");
  line = folded;
  UnfoldExtLines(line, ext, true);
  EXPECT_EQ(ext.Count(), 23);
  EXPECT_EQ(ext[1], "W") << "the farthest piece kept (the 23rd) comes first";
  EXPECT_EQ(ext[23], "A") << "the nearest piece is kept";
}

TEST(ExtendedLines, FoldPutsTheNearestTextFirstAndRoundTrips) {
  struct Case {
    bool before;  // the extended lines stand before their entry
    std::string folded;
  };
  // With before set, the list holds the farthest text first, so 2222 is the nearest and is folded
  // first. Unfolding with the same flag gives back the list's order.
  const Case cases[] = {{false, M + "1111" + M + "2222"}, {true, M + "2222" + M + "1111"}};
  for (const Case& c : cases) {
    ExtLines ext;
    ext.Append("1111");
    ext.Append("2222");
    std::string folded;
    FoldExtLines(ext, folded, c.before);
    EXPECT_TRUE(ext.Empty());
    EXPECT_EQ(folded, c.folded) << c.before;
    std::string line = "EEEE" + folded;
    UnfoldExtLines(line, ext, c.before);
    EXPECT_EQ(Texts(ext), (std::vector<std::string>{"1111", "2222"})) << c.before;
  }
}

TEST(ExtendedLines, WriteOrderPutsTheNearestTextNextToTheEntry) {
  struct Case {
    bool by_date, before;
    int first, last, step;
  };
  // The order runs forward when the two flags are equal and backward from count when they differ.
  const Case cases[] = {{true, true, 1, 5, 1},
                        {true, false, 5, 1, -1},
                        {false, true, 5, 1, -1},
                        {false, false, 1, 5, 1}};
  for (const Case& c : cases) {
    ExtWriteOrder order = MakeExtWriteOrder(c.by_date, c.before, 5);
    EXPECT_EQ(order.First, c.first);
    EXPECT_EQ(order.Last, c.last);
    EXPECT_EQ(order.Step, c.step);
  }
}

}  // namespace
