#include "platform/line_end_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class LineEndSearchTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !HasWideLineEndSearch()) GTEST_SKIP() << "this processor lacks AVX2";
  }
  LineEndSearch Search() const { return GetParam() ? FindLineEndWide : FindLineEndNarrow; }
};

// Every length up to three wide steps and more, every place of the end, among bytes that look
// like a line end in their low bits or are above 127. The searched bytes end their allocation,
// so that a read past them is caught by the address sanitizer.
TEST_P(LineEndSearchTest, FindsTheFirstEndAtEveryPlace) {
  const LineEndSearch find = Search();
  for (std::size_t size = 0; size <= 100; ++size) {
    const auto bytes = std::make_unique<char[]>(size + 1);
    char* const begin = bytes.get() + 1;  // not aligned
    auto fill = [&] {
      for (std::size_t i = 0; i < size; ++i) begin[i] = "\x8a\x9a\x0b\x1b\r ~"[i % 7];
    };
    fill();
    EXPECT_EQ(find(begin, size), nullptr) << "size " << size;
    for (const char end : {'\n', EndOfFileMark}) {
      for (std::size_t at = 0; at < size; ++at) {
        fill();
        begin[at] = end;
        // A second end further on must not be taken instead.
        if (at + 1 < size) begin[size - 1] = '\n';
        EXPECT_EQ(find(begin, size), begin + at)
            << "size " << size << " end " << int{end} << " at " << at;
      }
    }
  }
}

// The masks of 64 bytes: one bit for every line feed and mark, at every place, and none for
// the bytes that only look like them.
TEST_P(LineEndSearchTest, MasksEveryEndOfAChunk) {
  const LineEndMask ends_in = GetParam() ? LineEndsWide : LineEndsNarrow;
  const auto bytes = std::make_unique<char[]>(LineEndMaskBytes + 1);
  char* const chunk = bytes.get() + 1;  // not aligned
  for (std::size_t i = 0; i < LineEndMaskBytes; ++i) chunk[i] = "\x8a\x9a\x0b\x1b\r ~"[i % 7];
  EXPECT_EQ(ends_in(chunk), 0u);
  std::uint64_t expected = 0;
  for (std::size_t at = 0; at < LineEndMaskBytes; at += 5) {
    chunk[at] = at % 2 ? '\n' : EndOfFileMark;
    expected |= std::uint64_t{1} << at;
    EXPECT_EQ(ends_in(chunk), expected) << "up to " << at;
  }
  chunk[LineEndMaskBytes - 1] = '\n';
  EXPECT_EQ(ends_in(chunk) >> 63, 1u);
}

INSTANTIATE_TEST_SUITE_P(Widths, LineEndSearchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& case_info) {
                           return std::string(case_info.param ? "Wide" : "Narrow");
                         });

}  // namespace
