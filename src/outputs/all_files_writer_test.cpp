/*
 * Writes the shared fixture directory into one area, then an empty second area, and compares the
 * bytes exactly.
 */
#include "outputs/all_files_writer.h"

#include <gtest/gtest.h>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

TEST(AllFilesWriterTest, WritesTheFixture) {
  WrittenFile file;
  AllFilesWriter writer(file.Out());
  writer.BeginArea("Uploads");
  Feed(writer, NewDirectory());
  // Beginning the second area finishes the first and writes its total; Finish then ends the empty
  // area before Close writes the totals.
  writer.BeginArea("Empty area");
  writer.Finish();
  writer.Close();
  // 2,395 is 1,234 + 100 + 7 + 50 + 999 + 5; NODATE.ZIP has no size but is still one of the 7
  // files.
  EXPECT_EQ(file.Bytes(),
            "Uploads\r\n"
            "=======\r\n"
            "\r\n"
            "NEWEST.ZIP      1,234  12-12-26  Newest & <b>bold</b>\r\n"
            "  second line\r\n"
            "  \"q\" \\ \x1\xB0\xFF\r\n"
            "OLD.ARJ           100  01-15-95  Old one\r\n"
            "TODAY.TXT           7  12-13-26  Today's\r\n"
            "  folded text\r\n"
            "NODATE.ZIP\r\n"
            "WEEKAGO.ZIP        50  12-06-26  Seven days ago\r\n"
            "EIGHT.ZIP         999  12-05-26  Eight days ago\r\n"
            "BADDATE.ZIP         5  13-40-26  x\r\n"
            "\r\n"
            "Area total: 7 files, 2,395 bytes\r\n"
            "\r\n"
            "Empty area\r\n"
            "==========\r\n"
            "\r\n"
            "Area total: 0 files, 0 bytes\r\n"
            "\r\n"
            "Grand total: 7 files, 2,395 bytes in 2 areas\r\n");
}

}  // namespace
