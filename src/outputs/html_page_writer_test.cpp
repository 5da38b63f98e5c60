/*
 * Tests HtmlPageWriter by searching the written bytes rather than comparing the whole page,
 * because the style and script are checked elsewhere. It checks the escaped title in the title and
 * h1 elements and the exact rows between tbody tags. It also checks CR LF at every line end,
 * escaping of the directory's markup, and a page of all areas ended once by Close.
 */
#include "outputs/html_page_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "outputs/output_fixture.h"

namespace {

using output_fixture::Feed;
using output_fixture::NewDirectory;
using output_fixture::WrittenFile;

// The page's style and script are checked in a browser (tests/browser/html_page_test.py); here
// the bytes of what comes from the directory: title, heading and rows.
TEST(HtmlPageWriterTest, WritesTheFixture) {
  WrittenFile file;
  // The title holds markup characters and a byte above 127; both places the title appears must
  // show them escaped.
  HtmlPageWriter writer(file.Out(), "Area <1> & \x84");
  Feed(writer, NewDirectory());
  const std::string page = file.Bytes();

  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(page.find("\r\n<title>Area &lt;1&gt; &amp; &#xE4;</title>\r\n"), std::string::npos);
  EXPECT_NE(page.find("\r\n<h1>Area &lt;1&gt; &amp; &#xE4;</h1>\r\n"), std::string::npos);
  // The compared text runs from "<tbody>" up to, but not including, "</tbody>".
  const std::size_t rows = page.find("<tbody>\r\n");
  const std::size_t rows_end = page.find("</tbody>\r\n");
  ASSERT_NE(rows, std::string::npos);
  ASSERT_NE(rows_end, std::string::npos);
  // Comment lines of the fixture give no row. NODATE.ZIP has empty sizes and dates. BADDATE.ZIP
  // keeps its text but has an empty date value.
  EXPECT_EQ(
      page.substr(rows, rows_end - rows),
      "<tbody>\r\n"
      "<tr><td>NEWEST.ZIP</td><td class=\"n\" data-v=\"1234\">1,234</td><td class=\"d\" "
      "data-v=\"2026-12-12\">12-12-26</td><td class=\"x\">Newest &amp; &lt;b&gt;bold&lt;/b&gt;"
      "<br>second line<br>&quot;q&quot; \\ &#x263A;&#x2591;&#xA0;</td><td>UNC</td></tr>\r\n"
      "<tr><td>OLD.ARJ</td><td class=\"n\" data-v=\"100\">100</td><td class=\"d\" "
      "data-v=\"1995-01-15\">01-15-95</td><td class=\"x\">Old one</td><td>GAM</td></tr>\r\n"
      "<tr><td>TODAY.TXT</td><td class=\"n\" data-v=\"7\">7</td><td class=\"d\" "
      "data-v=\"2026-12-13\">12-13-26</td><td class=\"x\">Today&#39;s<br>folded text</td>"
      "<td>TXT</td></tr>\r\n"
      "<tr><td>NODATE.ZIP</td><td class=\"n\" data-v=\"\"></td><td class=\"d\" data-v=\"\">"
      "</td><td class=\"x\"></td><td>UNC</td></tr>\r\n"
      "<tr><td>WEEKAGO.ZIP</td><td class=\"n\" data-v=\"50\">50</td><td class=\"d\" "
      "data-v=\"2026-12-06\">12-06-26</td><td class=\"x\">Seven days ago</td><td>UNC</td>"
      "</tr>\r\n"
      "<tr><td>EIGHT.ZIP</td><td class=\"n\" data-v=\"999\">999</td><td class=\"d\" "
      "data-v=\"2026-12-05\">12-05-26</td><td class=\"x\">Eight days ago</td><td>UNC</td>"
      "</tr>\r\n"
      "<tr><td>BADDATE.ZIP</td><td class=\"n\" data-v=\"5\">5</td><td class=\"d\" "
      "data-v=\"\">13-40-26</td><td class=\"x\">x</td><td>UNC</td></tr>\r\n");
  // Every line ends in CR LF, and nothing but the page's own tags is markup: the only "<" of
  // the directory's texts stand escaped.
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
  // page[at - 1] is in range because the page starts with the doctype, never with a newline.
  for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1)) {
    ASSERT_EQ(page[at - 1], '\r') << "at byte " << at;
  }
  // The fixture description holds "<b>", so finding it raw would mean a text went unescaped.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

// A page of all areas: an area column, each row with its area, the page ended once by Close.
TEST(HtmlPageWriterTest, WritesAPageOfAllAreas) {
  using output_fixture::Record;
  WrittenFile file;
  HtmlPageWriter writer(file.Out(), "All areas", HtmlPageWriter::Areas::All);
  //                                         1        10        20        30
  //                                         1234567890123456789012345678901234
  const std::vector<output_fixture::FixtureEntry> first = {
      {Record("ONE.ZIP             1  01-02-93  One", "UNC"), {}, 2}};
  const std::vector<output_fixture::FixtureEntry> second = {
      {Record("TWO.ZIP             2  01-02-93  Two", "GAM"), {}, 2}};
  // Feed calls Finish after each area, which for a page of all areas must not end the page.
  writer.BeginArea("Games & <fun>");
  Feed(writer, first);
  writer.BeginArea("Utilities");
  Feed(writer, second);
  writer.Close();
  const std::string page = file.Bytes();
  EXPECT_NE(page.find("<th>Category</th><th>Area</th></tr></thead>"), std::string::npos);
  const std::size_t rows = page.find("<tbody>\r\n");
  const std::size_t rows_end = page.find("</tbody>\r\n");
  ASSERT_NE(rows, std::string::npos);
  ASSERT_NE(rows_end, std::string::npos);
  EXPECT_EQ(page.substr(rows, rows_end - rows),
            "<tbody>\r\n"
            "<tr><td>ONE.ZIP</td><td class=\"n\" data-v=\"1\">1</td><td class=\"d\" "
            "data-v=\"1993-01-02\">01-02-93</td><td class=\"x\">One</td><td>UNC</td>"
            "<td class=\"a\">Games &amp; &lt;fun&gt;</td></tr>\r\n"
            "<tr><td>TWO.ZIP</td><td class=\"n\" data-v=\"2\">2</td><td class=\"d\" "
            "data-v=\"1993-01-02\">01-02-93</td><td class=\"x\">Two</td><td>GAM</td>"
            "<td class=\"a\">Utilities</td></tr>\r\n");
  // find returns the first "</html>", so finding it exactly at the end shows that neither Finish
  // wrote a page end.
  EXPECT_EQ(page.find("</html>"), page.size() - 9);
}

}  // namespace
