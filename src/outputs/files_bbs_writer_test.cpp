/*
 * Checks that FilesBbsWriter writes the shared fixture directory byte for byte. Comment lines
 * other than the header are kept. Extended and folded texts go under the entry on lines that start
 * with blanks and a bar. Bytes above 127 are copied unchanged. Every line ends in CR LF.
 */
#include "outputs/files_bbs_writer.h"

#include <gtest/gtest.h>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

TEST(FilesBbsWriterTest, WritesTheFixture) {
  WrittenFile file;
  FilesBbsWriter writer(file.Out());
  Feed(writer, NewDirectory());
  EXPECT_EQ(file.Bytes(),
            "* Uploads of the week\r\n"
            "NEWEST.ZIP   Newest & <b>bold</b>\r\n"
            "             | second line\r\n"
            "             | \"q\" \\ \x1\xB0\xFF\r\n"
            "OLD.ARJ      Old one\r\n"
            "TODAY.TXT    Today's\r\n"
            "             | folded text\r\n"
            "NODATE.ZIP\r\n"
            "WEEKAGO.ZIP  Seven days ago\r\n"
            "EIGHT.ZIP    Eight days ago\r\n"
            "BADDATE.ZIP  x\r\n");
}

}  // namespace
