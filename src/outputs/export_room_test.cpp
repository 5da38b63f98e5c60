// The exports build each line in place, in room for the most an entry can become: an entry
// made of the bytes with the longest forms must fit (LineWriter::EndLine asserts it) and come
// out whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "outputs/cp437_text.h"
#include "outputs/descript_ion_writer.h"
#include "outputs/html_page_writer.h"
#include "outputs/json_lines_writer.h"
#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::FixtureEntry;
using output_fixture::LineLen;
using output_fixture::WrittenFile;

// Byte 0xB0 (a shade, U+2591) is three bytes in UTF-8 and eight as an HTML reference; byte 4
// is a blank in DESCRIPT.ION. Every field of the entry is full of them: name, size, date,
// description, category, a folded text and the most extended lines an entry has.
FixtureEntry WorstEntry(char byte) {
  const std::string full(LineLen, byte);
  FixtureEntry entry{full + std::string(FoldMark) + full, {}, 1};
  for (int i = 0; i < 23; ++i) entry.Ext.push_back(full);
  return entry;
}

TEST(ExportRoomTest, EntriesOfTheLongestFormsComeOutWhole) {
  const std::string shades(LineLen - 3 - 33, '\xB0');  // a description: columns 34 on
  std::string json_text;
  AppendJsonText(json_text, shades);
  std::string html_text;
  AppendHtmlText(html_text, shades);
  const std::string area(200, '\xB0');
  struct Case {
    const char* name;
    char byte;
    std::function<std::unique_ptr<RunOutput>(LineWriter&)> make;
    std::string expected;  // a part of the line: the whole description of the entry line
  };
  const Case cases[] = {
      {"JSON", '\xB0', [](LineWriter& out) { return std::make_unique<JsonLinesWriter>(out); },
       json_text},
      {"HTML, all areas", '\xB0',
       [&](LineWriter& out) {
         auto page = std::make_unique<HtmlPageWriter>(out, area, HtmlPageWriter::Areas::All);
         page->BeginArea(area);
         return page;
       },
       "<td class=\"x\">" + html_text + "<br>"},
      // The name field up to the size's end, then the description's bytes 4 as blanks.
      {"DESCRIPT.ION", '\x04',
       [](LineWriter& out) { return std::make_unique<DescriptIonWriter>(out); },
       std::string(Ekd::SizeEndColumn, '\x04') + std::string(1 + shades.size(), ' ')},
  };
  for (const Case& c : cases) {
    WrittenFile file;
    const std::unique_ptr<RunOutput> output = c.make(file.Out());
    Feed(*output, {WorstEntry(c.byte)});
    const std::string bytes = file.Bytes();
    EXPECT_NE(bytes.find(c.expected), std::string::npos) << c.name;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << c.name;
  }
}

}  // namespace
