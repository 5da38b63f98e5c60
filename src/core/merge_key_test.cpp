#include "core/merge_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(MergeKey, DateKeyIsYearMonthDay) {
  struct Case {
    const char* date;
    const char* key;
  };
  const Case cases[] = {
      {"12-31-93", "931231"},
      {"01-02-03", "030102"},
      {"ab/cd/ef", "efabcd"},
      {"\xff\x01-\x80\x7f-\x00\xfe", "\x00\xfe\xff\x01\x80\x7f"},
  };
  for (const Case& c : cases) {
    MergeKey key;
    key.Assign("longer than a date key");
    key.AssignDate(c.date);
    EXPECT_EQ(key.View(), std::string_view(c.key, 6)) << c.date;
  }
}

TEST(MergeKey, FitsToTheKeyLength) {
  MergeKey name;
  name.Assign("READ.ME");
  name.FitTo(13);
  EXPECT_EQ(name.View(), "READ.ME      ");
  name.FitTo(4);
  EXPECT_EQ(name.View(), "READ");
  MergeKey date;
  date.Assign(" 3 1 2");
  date.BlanksToZeros();
  EXPECT_EQ(date.View(), "030102");
}

// Keys compare as unsigned bytes, a shorter key before its extensions, and the bytes left
// behind a key by a longer one before it take no part.
TEST(MergeKey, ComparesItsOwnBytesUnsigned) {
  auto key = [](std::string_view text) {
    MergeKey made;
    made.Assign("a much longer key");
    made.Assign(text);
    return made;
  };
  MergeKey dated;
  dated.Assign("a much longer key");
  dated.AssignDate("12-31-93");
  EXPECT_TRUE(dated == key("931231"));
  EXPECT_FALSE(dated < key("931231"));
  EXPECT_FALSE(key("93123") == key("931231"));
  EXPECT_TRUE(key("93123") < key("931231"));
  EXPECT_FALSE(key("931231") < key("93123"));
  EXPECT_TRUE(key("930102") < key("\x80zzzzz"));  // 0x80 sorts after the digits
  EXPECT_TRUE(MergeKey::Filled(6, '\0') < key("000000"));
  EXPECT_TRUE(key("\x80zzzzz") < MergeKey::Filled(6, '\xff'));
  EXPECT_FALSE(MergeKey::Filled(6, '\xff') < MergeKey::Filled(6, '\xff'));
}

// Against the byte order of the texts, on keys of every length up to the capacity built from
// a few bytes (so that long common prefixes are frequent) behind longer stale keys.
TEST(MergeKey, OrdersAsItsTextOnManyKeys) {
  const char alphabet[] = {'\0', '0', '1', '\x7f', '\x80', '\xff'};
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  auto random_key = [&](std::string& text) {
    text.clear();
    const std::size_t size = next(MergeKey::Capacity + 1);
    for (std::size_t i = 0; i < size; ++i) text += alphabet[next(sizeof alphabet)];
    MergeKey key;
    key.Assign(std::string(MergeKey::Capacity, static_cast<char>(next(256))));
    key.Assign(text);
    return key;
  };
  std::string left_text;
  std::string right_text;
  for (int i = 0; i < 20000; ++i) {
    const MergeKey left = random_key(left_text);
    const MergeKey right = random_key(right_text);
    EXPECT_EQ(left < right, std::string_view(left_text) < std::string_view(right_text))
        << testing::PrintToString(left_text) << " " << testing::PrintToString(right_text);
    EXPECT_EQ(left == right, left_text == right_text);
  }
}

TEST(MergeKey, CenturyPlacesTwoDigitYears) {
  struct Case {
    const char* left;
    const char* right;
    int century;
    int order;  // -1, 0 or 1
  };
  const Case cases[] = {
      {"000101", "991231", -1, -1},  // as written: 00 before 99
      {"000101", "991231", 80, 1},   // 2000 after 1999
      {"050101", "950101", 80, 1},   // 2005 after 1995
      {"250101", "050101", 80, 1},   // 2025 after 2005
      {"800101", "791231", 80, -1},  // 1980 before 2079
      {"790101", "791231", 80, -1},  // one century: as written
      {"931201", "931201", 80, 0},
      {"0-0101", "991231", 80, -1},  // no two-digit year: the key as written
      {"--9101", "000101", 80, -1},
      {"9912", "991201", 80, -1},  // a shorter key before its extensions
  };
  for (const Case& c : cases) {
    MergeKey left;
    MergeKey right;
    left.Assign(c.left);
    right.Assign(c.right);
    const int order = CompareInCentury(left, right, c.century);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.left << " " << c.right << " " << c.century;
    const int reverse = CompareInCentury(right, left, c.century);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << c.left << " " << c.right;
  }
}

}  // namespace
