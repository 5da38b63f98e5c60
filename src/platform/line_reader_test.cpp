/*
 * Checks LineReader against in-memory files. Each split case is read four ways: by ReadLine and by
 * NextLine, from a MemoryFileSystem file and from a StringFile. All four must give the same lines.
 * Further tests cover lines larger than the reader's buffer, reuse of the caller's string, read
 * failures thrown as FileFailure with the construction's message and name, AtEnd reading ahead,
 * and Close. A LargeText source gives a long file in reads of any size and can fail halfway.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_failure.h"
#include "platform/string_file.h"
#include "support/memory_file_system.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Opens `name` from the in-memory file system and wraps it with a StartDir failure message; the
// open itself is expected to succeed.
LineReader OpenInMemory(MemoryFileSystem& files, const std::string& name) {
  std::unique_ptr<ReadableFile> file;
  EXPECT_EQ(files.OpenForReading(name, &file), 0);
  return LineReader(std::move(file), "Unable to read StartDir file ", name);
}

// Reads every line, checking on the way that AtEnd tells beforehand whether ReadLine will
// find a line, and that a failed ReadLine leaves the line empty.
Lines ReadAll(LineReader& reader) {
  Lines lines;
  // Starts non-empty so that the check after a failed read can tell whether ReadLine cleared it.
  std::string line = "left from before";
  for (;;) {
    const bool at_end = reader.AtEnd();
    const bool read = reader.ReadLine(line);
    // AtEnd is asked before each ReadLine and must be true exactly when that read fails, so for an
    // empty file it is true at once.
    EXPECT_EQ(at_end, !read) << "after " << lines.size() << " lines";
    if (!read) {
      EXPECT_EQ(line, "");
      EXPECT_TRUE(reader.AtEnd());
      return lines;
    }
    lines.push_back(line);
  }
}

// The same through NextLine, each view copied before the next call.
Lines ViewAll(LineReader& reader) {
  Lines lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  // A NextLine that returns false must leave the view empty, as ReadLine does with its string.
  EXPECT_EQ(line, "");
  EXPECT_TRUE(reader.AtEnd());
  return lines;
}

// One row of the split table: the file's bytes and the lines they must give, in order.
struct ReadCase {
  const char* title;
  std::string contents;
  Lines expected;
};

TEST(LineReaderTest, SplitsLines) {
  // In "a\r\r\n" only the carriage return next to the line feed goes, leaving "a\r". In
  // "one\r\ntwo\x1A\x1A\x1A" the run of byte 26 at the very end is not read, so the last line is
  // "two". A byte 26 followed by any other byte stays in its line.
  const ReadCase cases[] = {
      {"line feeds", "one\ntwo\n", {"one", "two"}},
      {"carriage return and line feed", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone carriage return stays", "a\rb\r\nc\r", {"a\rb", "c\r"}},
      {"only one carriage return dropped", "a\r\r\n", {"a\r"}},
      {"last line without line feed", "one\ntwo", {"one", "two"}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"empty file", "", {}},
      {"Ctrl-Z inside a line", "one\ntw\x1Ao\nthree\n", {"one", "tw\x1Ao", "three"}},
      {"Ctrl-Z at a line start", "one\r\n\x1Atwo\r\n", {"one", "\x1Atwo"}},
      {"Ctrl-Z line", "one\n\x1A\ntwo", {"one", "\x1A", "two"}},
      {"Ctrl-Z before the last line end", "one\x1A\r\n", {"one\x1A"}},
      {"Ctrl-Z at the end", "one\r\n\x1A", {"one"}},
      {"Ctrl-Z ends the last line", "one\r\ntwo\x1A\x1A\x1A", {"one", "two"}},
      {"only Ctrl-Z", "\x1A\x1A", {}},
      {"Ctrl-Z run over several reads, then text",
       "a" + std::string(10, '\x1A') + "b\n",
       {"a" + std::string(10, '\x1A') + "b"}},
      {"Ctrl-Z run over several reads at the end", "a\n" + std::string(10, '\x1A'), {"a"}},
      {"carriage return and line feed split over reads", "abcdef\r\nxy", {"abcdef", "xy"}},
      {"NUL and 255", "a\0b\xFF\n\xFF\0"s, {"a\0b\xFF"s, "\xFF\0"s}},
      {"line over many reads", std::string(100, 'x') + "\nend", {std::string(100, 'x'), "end"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.title);
    MemoryFileSystem files;
    // One file under one name, opened twice below, once for ReadLine and once for NextLine.
    files.Files["IN.DIR"] = c.contents;
    LineReader small_reads = OpenInMemory(files, "IN.DIR");
    EXPECT_EQ(ReadAll(small_reads), c.expected);

    // The same bytes through a StringFile, built directly with an empty failure message, since no
    // case here fails.
    LineReader whole_reads(std::make_unique<StringFile>(c.contents), "", "IN.DIR");
    EXPECT_EQ(ReadAll(whole_reads), c.expected);

    LineReader small_views = OpenInMemory(files, "IN.DIR");
    EXPECT_EQ(ViewAll(small_views), c.expected);
    LineReader whole_views(std::make_unique<StringFile>(c.contents), "", "IN.DIR");
    EXPECT_EQ(ViewAll(whole_views), c.expected);
  }
}

TEST(LineReaderTest, LinesLongerThanItsBuffer) {
  const std::size_t mebibyte = std::size_t{1} << 20;
  const std::string huge(10 * mebibyte, 'h');
  // The first line puts its carriage return at the last byte of a block (the reader's blocks
  // divide 1 MiB) and the line feed at the first byte of the next; a Ctrl-Z in the text comes
  // several blocks later, and one ends the file.
  const std::string first(mebibyte - 1, 'a');
  // Layout: 1 MiB − 1 bytes of 'a', CR at offset 1048575, LF at 1048576, 10 MiB of 'h', CR LF,
  // then "tail", byte 26, "after", LF, and a last byte 26.
  const std::string contents = first + "\r\n" + huge + "\r\n" + "tail\x1A" + "after\n\x1A";
  for (const bool views : {false, true}) {
    LineReader reader(std::make_unique<StringFile>(contents), "", "BIG.DIR");
    const Lines lines = views ? ViewAll(reader) : ReadAll(reader);
    // The byte 26 after the last line feed is not read, so it gives no fourth line.
    ASSERT_EQ(lines.size(), 3u);
    // EXPECT_TRUE with == reports only the size on failure instead of printing megabytes of text.
    EXPECT_TRUE(lines[0] == first) << "first line of " << lines[0].size() << " bytes";
    EXPECT_TRUE(lines[1] == huge) << "second line of " << lines[1].size() << " bytes";
    EXPECT_EQ(lines[2],
              "tail\x1A"
              "after");
  }
}

TEST(LineReaderTest, ReusesTheCallersString) {
  MemoryFileSystem files;
  files.Files["IN.DIR"] =
      std::string(100, 'a') + "\n" + std::string(40, 'b') + "\r\n" + std::string(60, 'c') + "\n";
  LineReader reader = OpenInMemory(files, "IN.DIR");
  std::string line;
  // The first line, 100 bytes, leaves the string a capacity of at least 100, so the 40- and
  // 60-byte lines fit in it. An unchanged data pointer shows that ReadLine assigned into the
  // caller's string.
  ASSERT_TRUE(reader.ReadLine(line));
  const char* storage = line.data();
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, std::string(40, 'b'));
  EXPECT_EQ(line.data(), storage);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, std::string(60, 'c'));
  EXPECT_EQ(line.data(), storage);
}

TEST(LineReaderTest, ReadFailureThrowsWithMessageAndName) {
  MemoryFileSystem files;
  files.Files["CDMASTER.DIR"] = "one\r\ntwo\r\nthree\r\n";
  files.ReadFailsAfter["CDMASTER.DIR"] = 9;  // inside "two"
  LineReader reader = OpenInMemory(files, "CDMASTER.DIR");
  std::string line;
  // The first 9 bytes are "one\r\ntwo\r" with no further line feed, so line one is whole and the
  // second read must reach the failing read.
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "one");
  try {
    reader.ReadLine(line);
    ADD_FAILURE() << "no FileFailure, read " << line;
  } catch (const FileFailure& failure) {
    // The number comes from the file's failed read; the message and name come from OpenInMemory.
    EXPECT_EQ(failure.Number, 57);
    EXPECT_EQ(failure.Message, "Unable to read StartDir file ");
    EXPECT_EQ(failure.Name, "CDMASTER.DIR");
  }
}

TEST(LineReaderTest, AtEndReadsAheadAndReportsAFailureAtOnce) {
  MemoryFileSystem files;
  files.Files["CDMASTER.DIR"] = "one\r\n";
  // No bytes are given before the failure: the very first read fails.
  files.ReadFailsAfter["CDMASTER.DIR"] = 0;
  LineReader reader = OpenInMemory(files, "CDMASTER.DIR");
  // AtEnd cannot tell the end without reading, so it reads ahead and throws before any ReadLine.
  EXPECT_THROW(reader.AtEnd(), FileFailure);
}

TEST(LineReaderTest, CloseEndsTheLines) {
  MemoryFileSystem files;
  files.Files["IN.DIR"] = "one\ntwo\n";
  LineReader reader = OpenInMemory(files, "IN.DIR");
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  // Close comes with a line still unread; that line is never given, and ReadLine clears the string
  // as at a real end.
  reader.Close();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(line, "");
  // A second Close must leave the reader at its end.
  reader.Close();
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace

namespace {

// Gives a text in reads as large as asked, failing with error 57 once `fail_at` bytes are given.
class LargeText : public ReadableFile {
 public:
  // A fail_at of std::string::npos means the source never fails.
  LargeText(std::string text, std::size_t fail_at) : text_(std::move(text)), fail_at_(fail_at) {}
  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    // Once fail_at bytes are given, this and every later read return 57 with `count` untouched.
    if (given_ >= fail_at_) return 57;
    *count = std::min({size, text_.size() - given_, fail_at_ - given_});
    // The count is the least of the room asked for, the text left and the bytes left before
    // failure. With 100 given, fail_at 150 and 1 MiB asked, it is 50, and the next call fails. At
    // the end of the text it is 0.
    std::memcpy(buffer, text_.data() + given_, *count);
    given_ += *count;
    return 0;
  }

 private:
  std::string text_;
  std::size_t fail_at_;
  std::size_t given_ = 0;
};

// A file of many blocks gives every line in order across the blocks, and a failure in the
// middle is told when the reader reaches it, after every whole line before it.
TEST(LineReaderTest, ManyBlocksGiveEveryLineInOrderAndAFailureInItsPlace) {
  std::string text;
  Lines expected;
  // Line i is "line i" followed by i % 37 x's, so lengths vary and line ends fall at many offsets
  // across blocks; each line is ended by CR LF.
  for (int i = 0; i < 200000; ++i) {
    expected.push_back("line " + std::to_string(i) +
                       std::string(static_cast<std::size_t>(i % 37), 'x'));
    text += expected.back() + "\r\n";
  }
  // Runs twice: once with no failure, once with the source failing at the middle of the text.
  for (const std::size_t fail_at : {std::string::npos, text.size() / 2}) {
    LineReader reader(std::make_unique<LargeText>(text, fail_at), "Unable to read MergeTo file ",
                      "MASTER.DIR");
    std::size_t read = 0;
    std::string line;
    try {
      while (reader.ReadLine(line)) {
        ASSERT_LT(read, expected.size());
        ASSERT_EQ(line, expected[read]);
        ++read;
      }
      // Reaching here means ReadLine ran out of lines, which is right only for the source that
      // never fails.
      EXPECT_EQ(fail_at, std::string::npos);
      EXPECT_EQ(read, expected.size());
    } catch (const FileFailure& failure) {
      EXPECT_NE(fail_at, std::string::npos);
      EXPECT_EQ(failure.Number, 57);
      EXPECT_EQ(failure.Name, "MASTER.DIR");
      // Every whole line before the failing byte was handed out first, and no other.
      std::size_t offset = 0;
      // offset is where the first unhanded line starts: each line read takes its length plus 2 for
      // CR LF.
      for (std::size_t k = 0; k < read; ++k) offset += expected[k].size() + 2;
      EXPECT_LE(offset, fail_at);
      // The failing byte lies inside the next line, so that line was not given in part and no
      // earlier whole line was held back.
      EXPECT_GT(offset + expected[read].size() + 2, fail_at);
    }
  }
}

}  // namespace
