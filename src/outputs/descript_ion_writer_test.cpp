/*
 * Feeds the shared fixture directory to a DescriptIonWriter and compares every byte of the file it
 * writes.
 */
#include "outputs/descript_ion_writer.h"

#include <gtest/gtest.h>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

TEST(DescriptIonWriterTest, WritesTheFixture) {
  WrittenFile file;
  DescriptIonWriter writer(file.Out());
  Feed(writer, NewDirectory());
  // Quotes, ampersands, tags, backslashes and upper bytes stay as they stand, and each line ends
  // in CR LF.
  EXPECT_EQ(file.Bytes(),
            "NEWEST.ZIP Newest & <b>bold</b> second line \"q\" \\ \x1\xB0\xFF\r\n"
            "OLD.ARJ Old one\r\n"
            "TODAY.TXT Today's folded text\r\n"
            "WEEKAGO.ZIP Seven days ago\r\n"
            "EIGHT.ZIP Eight days ago\r\n"
            "BADDATE.ZIP x\r\n");
}

}  // namespace
