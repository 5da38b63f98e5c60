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
  for (const char end : {'\n'}) {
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

// The masks of 64 bytes: one bit for every line feed, at every place, and none for the bytes
// that only look like one.
TEST_P(LineEndSearchTest, MasksEveryEndOfAChunk) {
  const LineEndMask ends_in = EndsIn();
  const auto bytes = std::make_unique<char[]>(LineEndMaskBytes + 1);
  char* const chunk = bytes.get() + 1;  // not aligned
  for (std::size_t i = 0; i < LineEndMaskBytes; ++i) chunk[i] = "\x8a\x9a\x0b\x1b\r ~"[i % 7];
  EXPECT_EQ(ends_in(chunk), 0u);
  std::uint64_t expected = 0;
  for (std::size_t at = 0; at < LineEndMaskBytes; at += 5) {
    chunk[at] = at % 2 ? '\n' : '\x1a';  // a DOS end-of-file mark is no line end
    if (at % 2) expected |= std::uint64_t{1} << at;
    EXPECT_EQ(ends_in(chunk), expected) << "up to " << at;
  }
  chunk[LineEndMaskBytes - 1] = '\n';
  EXPECT_EQ(ends_in(chunk) >> 63, 1u);
}

// The masks of a block are those of its chunks, one after the other; a block that ends inside
// a chunk gets a mask for that chunk too, and nothing is written behind it.
TEST_P(LineEndSearchTest, MasksEveryChunkOfABlock) {
  const LineEndMask ends_in = EndsIn();
  const LineEndMasks masks_of = GetParam() ? LineEndMasksWide : LineEndMasksNarrow;
  constexpr std::size_t kChunks = 9;
  const auto bytes = std::make_unique<char[]>(kChunks * LineEndMaskBytes + 1);
  char* const block = bytes.get() + 1;  // not aligned
  for (std::size_t i = 0; i < kChunks * LineEndMaskBytes; ++i) {
    block[i] = "\x8a\n\x0b\x1a\r ~abc\n"[(i * i + 3 * i) % 11];
  }
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{64},
                                 std::size_t{65}, std::size_t{300}, kChunks * 64}) {
    SCOPED_TRACE(size);
    std::uint64_t masks[kChunks + 1];
    for (std::uint64_t& mask : masks) mask = 0x5a5a;
    masks_of(block, size, masks);
    const std::size_t chunks = (size + LineEndMaskBytes - 1) / LineEndMaskBytes;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      EXPECT_EQ(masks[chunk], ends_in(block + chunk * LineEndMaskBytes)) << "chunk " << chunk;
      EXPECT_NE(masks[chunk], 0u) << "chunk " << chunk;
    }
    EXPECT_EQ(masks[chunks], 0x5a5au);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineEndSearchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& case_info) {
                           return std::string(case_info.param ? "Wide" : "Narrow");
                         });

}  // namespace
