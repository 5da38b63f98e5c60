#include "platform/line_end_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

class LineEndSearchTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !HasWideLineEndSearch()) GTEST_SKIP() << "this processor lacks AVX2";
  }
  LineEndMask EndsIn() const { return GetParam() ? LineEndsWide : LineEndsNarrow; }
};

// Every place of either end in a chunk, alone and with a second end behind it, among bytes
// that look like a line end in their low bits or are above 127. The chunk ends its
// allocation, so that a read past it is caught by the address sanitizer.
TEST_P(LineEndSearchTest, MasksAnEndAtEveryPlace) {
  const LineEndMask ends_in = EndsIn();
  const auto bytes = std::make_unique<char[]>(LineEndMaskBytes + 1);
  char* const chunk = bytes.get() + 1;  // not aligned
  auto fill = [&] {
    for (std::size_t i = 0; i < LineEndMaskBytes; ++i) chunk[i] = "\x8a\x9a\x0b\x1b\r ~"[i % 7];
  };
  for (const char end : {'\n', EndOfFileMark}) {
    for (std::size_t at = 0; at < LineEndMaskBytes; ++at) {
      fill();
      chunk[at] = end;
      EXPECT_EQ(ends_in(chunk), std::uint64_t{1} << at) << "end " << int{end} << " at " << at;
      if (at + 1 < LineEndMaskBytes) {
        chunk[LineEndMaskBytes - 1] = '\n';
        EXPECT_EQ(ends_in(chunk), (std::uint64_t{1} << at) | (std::uint64_t{1} << 63))
            << "end " << int{end} << " at " << at << " and at 63";
      }
    }
  }
}

// The masks of 64 bytes: one bit for every line feed and mark, at every place, and none for
// the bytes that only look like them.
TEST_P(LineEndSearchTest, MasksEveryEndOfAChunk) {
  const LineEndMask ends_in = EndsIn();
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
