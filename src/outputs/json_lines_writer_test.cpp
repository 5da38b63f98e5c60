/*
 * Checks JsonLinesWriter on the shared fixture byte for byte. Comment lines produce no object.
 * Sizes lose their commas, and dates are in YYYY-MM-DD form. NODATE.ZIP gets null for both its
 * size and date, and BADDATE.ZIP gets null for its invalid date. Extended and folded texts are
 * joined with \n, quotes and backslashes are escaped, and each byte above 127 becomes a multibyte
 * UTF-8 sequence.
 */
#include "outputs/json_lines_writer.h"

#include <gtest/gtest.h>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

TEST(JsonLinesWriterTest, WritesTheFixture) {
  WrittenFile file;
  JsonLinesWriter writer(file.Out());
  Feed(writer, NewDirectory());
  EXPECT_EQ(file.Bytes(),
            "{\"name\":\"NEWEST.ZIP\",\"size\":1234,\"date\":\"2026-12-12\",\"description\":"
            "\"Newest & <b>bold</b>\\nsecond line\\n\\\"q\\\" \\\\ "
            "\xE2\x98\xBA\xE2\x96\x91\xC2\xA0\",\"category\":\"UNC\",\"line\":3}\r\n"
            "{\"name\":\"OLD.ARJ\",\"size\":100,\"date\":\"1995-01-15\",\"description\":\"Old "
            "one\",\"category\":\"GAM\",\"line\":6}\r\n"
            "{\"name\":\"TODAY.TXT\",\"size\":7,\"date\":\"2026-12-13\",\"description\":\"Today'"
            "s\\nfolded text\",\"category\":\"TXT\",\"line\":7}\r\n"
            "{\"name\":\"NODATE.ZIP\",\"size\":null,\"date\":null,\"description\":\"\","
            "\"category\":\"UNC\",\"line\":8}\r\n"
            "{\"name\":\"WEEKAGO.ZIP\",\"size\":50,\"date\":\"2026-12-06\",\"description\":\"Seven "
            "days ago\",\"category\":\"UNC\",\"line\":9}\r\n"
            "{\"name\":\"EIGHT.ZIP\",\"size\":999,\"date\":\"2026-12-05\",\"description\":\"Eight "
            "days ago\",\"category\":\"UNC\",\"line\":10}\r\n"
            "{\"name\":\"BADDATE.ZIP\",\"size\":5,\"date\":null,\"description\":\"x\",\"category\":"
            "\"UNC\",\"line\":11}\r\n");
}

}  // namespace
