// Writes the HTML page of a small directory to the file named by the first argument, for the
// browser test (html_page_test.py), which checks the page as a browser shows it.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "outputs/html_page_writer.h"
#include "platform/file_failure.h"
#include "platform/line_writer.h"
#include "platform/posix_file_system.h"

namespace {

// `text` filled to 73 columns, then the category code (LineLen 76).
std::string Record(std::string text, std::string_view category) {
  // resize also cuts longer text, so every record is 73 columns plus a three-character category,
  // 76 in all.
  text.resize(73, ' ');
  return text.append(category);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: html_page_sample PAGE\n");
    return 64;
  }
  try {
    PosixFileSystem files;
    std::unique_ptr<WritableFile> file;
    if (int error = files.CreateReplacing(argv[1], &file); error != 0) {
      std::fprintf(stderr, "html_page_sample: error %d creating %s\n", error, argv[1]);
      return 1;
    }
    LineWriter out(std::move(file), "Unable to write ", argv[1]);
    // The title holds a byte above 127 and angle brackets, so the browser test sees how the page
    // shows both.
    HtmlPageWriter page(out, "Sample area \x84 <test>");
    //                   1        10        20        30
    //                   1234567890123456789012345678901234
    const std::vector<std::vector<std::string>> entries = {
        {Record("ALPHA.ZIP     120,000  01-02-93  Alpha archive utility", "UTL")},
        {Record("BETA.ARJ           12  12-31-99  Beta game", "GAM"),
         Record("  Level editor included", "  .")},
        {Record("GAMMA.ZIP       5,000  06-15-05  M\x84rchen & <script>alert(1)</script>", "TXT")},
        {Record("DELTA.TXT         999  03-03-80  Plain text", "TXT")},
        {Record("EPSILON.ZIP        70  07-07-26  Another game \xb0\xb1\xb2", "GAM")},
        {Record("ZETA.LZH                         No size, no date", "UNC")},
    };
    // Each entry's number is that of its first line, and the counter moves on by the entry's line
    // count. ALPHA is 2, BETA is 3 with its extended line on 4, and GAMMA is 5.
    long long number = 2;
    for (const auto& lines : entries) {
      WrittenEntry entry;
      entry.Line = lines[0];
      for (std::size_t i = 1; i < lines.size(); ++i) entry.Ext.push_back(lines[i]);
      entry.LineNumber = number;
      number += static_cast<long long>(lines.size());
      page.Entry(entry);
    }
    page.Finish();
    // Finish writes the end of the page before Commit. A FileFailure thrown on the way is reported
    // and gives status 1.
    out.Commit();
  } catch (const FileFailure& failure) {
    std::fprintf(stderr, "html_page_sample: error %d: %s%s\n", failure.Number,
                 failure.Message.c_str(), failure.Name.c_str());
    return 1;
  }
  return 0;
}
