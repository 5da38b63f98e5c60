#include "outputs/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Escapes at the start, between plain runs and at the end; byte 0 (shown as a blank), the
// control pictures, byte 127 (the house), the upper half.
TEST(Cp437TextTest, EscapesEachByteAsItsFormatNeeds) {
  const struct {
    std::string bytes;
    const char* json;
    const char* html;
  } cases[] = {
      {"plain text", "plain text", "plain text"},
      {"\"a\\b\"", "\\\"a\\\\b\\\"", "&quot;a\\b&quot;"},
      {"<&>'", "<&>'", "&lt;&amp;&gt;&#39;"},
      {std::string("\0x\x01", 3), " x\xE2\x98\xBA", "&#x20;x&#x263A;"},
      {"\x7f\x80\xe0\xff", "\xE2\x8C\x82\xC3\x87\xCE\xB1\xC2\xA0", "&#x2302;&#xC7;&#x3B1;&#xA0;"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string json = "[";
    AppendJsonText(json, c.bytes);
    EXPECT_EQ(json, std::string("[") + c.json) << c.bytes;
    std::string html = "[";
    AppendHtmlText(html, c.bytes);
    EXPECT_EQ(html, std::string("[") + c.html) << c.bytes;
  }
}

}  // namespace
