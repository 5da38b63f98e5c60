#pragma once

// Shared by the tests of the writers: one new directory (LineLen 76) as the run hands it to
// them, and an in-memory file to write into.

#include <memory>
#include <string>
#include <vector>

#include "core/ekd_layout.h"
#include "outputs/run_output.h"
#include "platform/line_writer.h"
#include "support/memory_file_system.h"

namespace output_fixture {

constexpr std::size_t LineLen = 76;

// `text` filled with blanks to LineLen - 3 columns, then the three category columns.
inline std::string Record(std::string text, std::string_view category) {
  text.resize(LineLen - 3, ' ');
  return text.append(category);
}

struct FixtureEntry {
  std::string Line;
  std::vector<std::string> Ext;
  long long LineNumber;
};

// Comments are given as entries with a negative line number; the header line first.
//                            1        10        20        30
//                            1234567890123456789012345678901234
inline std::vector<FixtureEntry> NewDirectory() {
  return {
      {"\\EKD header of the new directory", {}, -1},
      {"* Uploads of the week", {}, -2},
      {Record("NEWEST.ZIP      1,234  12-12-26  Newest & <b>bold</b>", "UNC"),
       {Record("  second line", NonEntryMark), Record("  \"q\" \\ \x01\xb0\xff", NonEntryMark)},
       3},
      {Record("OLD.ARJ           100  01-15-95  Old one", "GAM"), {}, 6},
      {Record("TODAY.TXT           7  12-13-26  Today's", "TXT") + std::string(FoldMark) +
           Record("  folded text", NonEntryMark),
       {},
       7},
      {Record("NODATE.ZIP", "UNC"), {}, 8},
      {Record("WEEKAGO.ZIP        50  12-06-26  Seven days ago", "UNC"), {}, 9},
      {Record("EIGHT.ZIP         999  12-05-26  Eight days ago", "UNC"), {}, 10},
      {Record("BADDATE.ZIP         5  13-40-26  x", "UNC"), {}, 11},
  };
}

// Hands the fixture to `output` as the run would, then finishes it.
inline void Feed(RunOutput& output, const std::vector<FixtureEntry>& entries) {
  for (const FixtureEntry& entry : entries) {
    if (entry.LineNumber < 0) {
      output.Comment(entry.Line);
      continue;
    }
    WrittenEntry written;
    written.Line = entry.Line;
    for (const std::string& ext : entry.Ext) written.Ext.push_back(ext);
    written.LineNumber = entry.LineNumber;
    output.Entry(written);
  }
  output.Finish();
}

// A file written in memory: Make a writer, write through Out(), then Bytes().
class WrittenFile {
 public:
  WrittenFile() {
    std::unique_ptr<WritableFile> file;
    files_.CreateReplacing("OUT", &file);
    out_ = std::make_unique<LineWriter>(std::move(file), "Unable to write ", "OUT");
  }
  LineWriter& Out() { return *out_; }
  std::string Bytes() {
    out_->Commit();
    return files_.Files["OUT"];
  }

 private:
  MemoryFileSystem files_;
  std::unique_ptr<LineWriter> out_;
};

}  // namespace output_fixture
