/*
 * Checks that AssignDate reorders MM-DD-YY into YYMMDD purely by byte position, and that fitting,
 * blank filling and comparison treat keys as unsigned bytes, with a prefix before its extensions.
 */
#include "merge/merge_key.h"

#include <gtest/gtest.h>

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
    // A longer key is assigned first, so the test shows that AssignDate sets the size to 6
    // whatever was there before.
    key.Assign("longer than a date key");
    key.AssignDate(c.date);
    EXPECT_EQ(key.View(), std::string_view(c.key, 6)) << c.date;
  }
}

TEST(MergeKey, FitsAndComparesAsUnsignedBytes) {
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

  const MergeKey high = MergeKey::Filled(6, '\xff');
  const MergeKey low = MergeKey::Filled(6, '\0');
  MergeKey upper;
  upper.Assign("\x80zzzzz");
  EXPECT_TRUE(low < date);
  EXPECT_TRUE(date < upper);  // 0x80 sorts after the digits
  EXPECT_TRUE(upper < high);
  EXPECT_FALSE(high < high);
  // The five bytes "03010" match "030102" as far as they go, so the shorter key sorts first.
  MergeKey prefix;
  prefix.Assign("03010");
  EXPECT_TRUE(prefix < date);
  EXPECT_TRUE(date == MergeKey(date));
}

}  // namespace
