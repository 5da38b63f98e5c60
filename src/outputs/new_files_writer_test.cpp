/*
 * Tests NewFilesWriter on the shared fixture and on a window that crosses the turn of a year. It
 * checks which dates are let in, the order newest first, the heading's range, and the count and
 * byte total.
 */
#include "outputs/new_files_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

TEST(NewFilesWriterTest, WritesTheFixture) {
  WrittenFile file;
  // Today is 2026-12-13 and the window is 7 days, so it runs from 12-06. That includes WEEKAGO
  // (12-06) but not EIGHT (12-05) or OLD (1995). NODATE and BADDATE have no date value and are
  // left out. The total is 7 + 1,234 + 50 = 1,291 bytes.
  NewFilesWriter writer(file.Out(), Date{12, 13, 2026}, 7);
  Feed(writer, NewDirectory());
  EXPECT_EQ(file.Bytes(),
            "New files from 2026-12-06 to 2026-12-13\r\n"
            "\r\n"
            "TODAY.TXT           7  12-13-26  Today's\r\n"
            "  folded text\r\n"
            "NEWEST.ZIP      1,234  12-12-26  Newest & <b>bold</b>\r\n"
            "  second line\r\n"
            "  \"q\" \\ \x1\xB0\xFF\r\n"
            "WEEKAGO.ZIP        50  12-06-26  Seven days ago\r\n"
            "\r\n"
            "3 files, 1,291 bytes\r\n");
}

// Across the turn of a year: the window's first day is included, a date after today is not,
// and entries of one day keep their directory order.
TEST(NewFilesWriterTest, WindowAcrossTheYearAndTies) {
  using output_fixture::Record;
  //                                1        10        20        30
  //                                1234567890123456789012345678901234
  const std::vector<output_fixture::FixtureEntry> entries = {
      {Record("FIRST.ZIP           1  12-30-26  First of the day", "UNC"), {}, 1},
      {Record("EARLY.ZIP           2  12-29-26  A day too early", "UNC"), {}, 2},
      {Record("FUTURE.ZIP          4  01-03-27  Tomorrow", "UNC"), {}, 3},
      {Record("SECOND.ZIP          8  12-30-26  Second of the day", "UNC"), {}, 4},
      {Record("NEWYEAR.ZIP        16  01-02-27  Today", "UNC"), {}, 5},
  };
  WrittenFile file;
  // A window of 3 days from 2027-01-02 starts on 2026-12-30. EARLY (12-29) and FUTURE (after
  // today) are left out. FIRST and SECOND share 12-30 and keep their directory order. The total is
  // 16 + 1 + 8 = 25 bytes.
  NewFilesWriter writer(file.Out(), Date{1, 2, 2027}, 3);
  Feed(writer, entries);
  EXPECT_EQ(file.Bytes(),
            "New files from 2026-12-30 to 2027-01-02\r\n"
            "\r\n"
            "NEWYEAR.ZIP        16  01-02-27  Today\r\n"
            "FIRST.ZIP           1  12-30-26  First of the day\r\n"
            "SECOND.ZIP          8  12-30-26  Second of the day\r\n"
            "\r\n"
            "3 files, 25 bytes\r\n");
}

}  // namespace
