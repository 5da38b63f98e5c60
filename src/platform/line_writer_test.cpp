/*
 * Checks LineWriter through a MemoryFileSystem and through RecordingFile, which keeps each Write
 * call as its own string. The tests cover CR LF endings for odd records, and show that every write
 * ends at a line end, even with lines built in place and lines larger than the 512 KiB buffer.
 * Write and commit failures must throw FileFailure with the message and name given. Only Commit
 * replaces an earlier file, while Discard and destruction leave it as it was.
 */
#include "platform/line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_failure.h"
#include "support/memory_file_system.h"

namespace {

using namespace std::string_literals;

// Keeps every write call apart, to see where the writer cut its output.
class RecordingFile : public WritableFile {
 public:
  // writes_ refers to the test's vector, which must outlive the writer; commit_error is what
  // Commit returns, 0 for success.
  explicit RecordingFile(std::vector<std::string>& writes, int commit_error = 0)
      : writes_(writes), commit_error_(commit_error) {}
  int Write(const char* data, std::size_t size) override {
    writes_.emplace_back(data, size);
    return 0;
  }
  int Commit() override { return commit_error_; }
  void Discard() override {}

 private:
  std::vector<std::string>& writes_;
  int commit_error_;
};

// Creates `name` in the in-memory file system and wraps it with a NewDir failure message.
LineWriter CreateInMemory(MemoryFileSystem& files, const std::string& name) {
  std::unique_ptr<WritableFile> file;
  EXPECT_EQ(files.CreateReplacing(name, &file), 0);
  return LineWriter(std::move(file), "Unable to write NewDir file ", name);
}

// Every failure checked here comes from MASTER.DIR with the NewDir message.
void ExpectFailure(const FileFailure& failure, int number) {
  EXPECT_EQ(failure.Number, number);
  EXPECT_EQ(failure.Message, "Unable to write NewDir file ");
  EXPECT_EQ(failure.Name, "MASTER.DIR");
}

TEST(LineWriterTest, EndsEachLineWithCarriageReturnAndLineFeed) {
  MemoryFileSystem files;
  {
    LineWriter writer = CreateInMemory(files, "MASTER.DIR");
    writer.WriteLine("RECORD", " tail");
    writer.WriteLine("", "");
    // A record holding a NUL byte and byte 255 is written as it is: string_view carries its
    // length, so the NUL does not end it.
    writer.WriteLine(std::string("\0\xFF", 2), "");
    writer.WriteLine("", "only tail");
    writer.Commit();
  }
  // The empty record and tail give a line of only CR LF.
  EXPECT_EQ(files.Files["MASTER.DIR"], "RECORD tail\r\n\r\n\0\xFF\r\nonly tail\r\n"s);
}

TEST(LineWriterTest, NeverSplitsALineOverTwoWrites) {
  const std::size_t mebibyte = std::size_t{1} << 20;
  std::vector<std::string> writes;
  std::string expected;
  {
    LineWriter writer(std::make_unique<RecordingFile>(writes), "", "MASTER.DIR");
    // Lengths that do not divide the buffer size, so lines end up straddling its end; two lines
    // are larger than the whole buffer. Every third line is built in place, in room asked for
    // beyond what it uses, once beyond the whole buffer for a short line.
    for (int i = 0; i < 4000; ++i) {
      // Record lengths run from 1 to 997 and letters cycle from a to z, so line ends land at many
      // places within the buffer.
      const std::string record(static_cast<std::size_t>(i % 997) + 1,
                               static_cast<char>('a' + i % 26));
      const bool long_line = i == 1500 || i == 2001;
      const std::string tail = long_line ? std::string(3 * mebibyte, 'T') : "|" + std::to_string(i);
      if (i % 3 == 0) {
        const std::string line = record + tail;
        const std::size_t spare = i == 999 ? 2 * mebibyte : static_cast<std::size_t>(i % 50) * 100;
        char* room = writer.LineRoom(line.size() + spare);
        std::copy(line.begin(), line.end(), room);
        writer.EndLine(room + line.size());
      } else {
        writer.WriteLine(record, tail);
      }
      expected += record + tail + "\r\n";
    }
    writer.Commit();
  }
  ASSERT_GT(writes.size(), 2u);
  std::string written;
  for (const std::string& chunk : writes) {
    // Each chunk ending in CR LF shows that no line was cut between two writes.
    EXPECT_EQ(chunk.substr(chunk.size() - 2), "\r\n") << "a write of " << chunk.size() << " bytes";
    written += chunk;
  }
  EXPECT_TRUE(written == expected)
      << written.size() << " bytes written, expected " << expected.size();
}

TEST(LineWriterTest, WriteFailureThrows) {
  {
    MemoryFileSystem files;
    files.WriteFailsAfter["MASTER.DIR"] = 10;
    LineWriter writer = CreateInMemory(files, "MASTER.DIR");
    // These three lines, 17 bytes in all, stay in the buffer, so the failure comes from the write
    // inside Commit.
    writer.WriteLine("one", "");
    writer.WriteLine("two", "");
    writer.WriteLine("three", "");  // held in the buffer until the commit
    try {
      writer.Commit();
      ADD_FAILURE() << "Commit did not throw";
    } catch (const FileFailure& failure) {
      ExpectFailure(failure, 61);
    }
    // A failed Commit leaves no file under the name.
    EXPECT_EQ(files.Files.count("MASTER.DIR"), 0u);
  }
  {
    MemoryFileSystem files;
    files.WriteFailsAfter["MASTER.DIR"] = 10;
    LineWriter writer = CreateInMemory(files, "MASTER.DIR");
    try {
      // A 2 MiB line bypasses the buffer and is written at once, so WriteLine itself throws.
      writer.WriteLine(std::string(std::size_t{2} << 20, 'x'), "");  // bigger than the buffer
      ADD_FAILURE() << "WriteLine did not throw";
    } catch (const FileFailure& failure) {
      ExpectFailure(failure, 61);
    }
  }
  {
    // Full buffers are written behind the lines that follow: a failure there is told by a later
    // line or by the commit, and nothing is put in place.
    MemoryFileSystem files;
    files.WriteFailsAfter["MASTER.DIR"] = 10;
    LineWriter writer = CreateInMemory(files, "MASTER.DIR");
    try {
      // 100000 lines of 72 bytes fill the buffer many times. Filled buffers go to the background
      // job, whose error is thrown by a later line's flush or by Commit.
      for (int i = 0; i < 100000; ++i) writer.WriteLine(std::string(70, 'x'), "");
      writer.Commit();
      ADD_FAILURE() << "no failure told";
    } catch (const FileFailure& failure) {
      ExpectFailure(failure, 61);
    }
    EXPECT_EQ(files.Files.count("MASTER.DIR"), 0u);
  }
  {
    std::vector<std::string> writes;
    // This file's Commit returns 70, which LineWriter::Commit must throw even though every write
    // succeeded.
    LineWriter writer(std::make_unique<RecordingFile>(writes, 70), "Unable to write NewDir file ",
                      "MASTER.DIR");
    writer.WriteLine("one", "");
    try {
      writer.Commit();
      ADD_FAILURE() << "Commit did not throw";
    } catch (const FileFailure& failure) {
      ExpectFailure(failure, 70);
    }
  }
}

TEST(LineWriterTest, OnlyACommittedFileReplacesTheEarlierOne) {
  enum class Ending { Commit, Discard, Destroy };
  struct Case {
    const char* title;
    Ending ending;
    std::string expected;
  };
  const Case cases[] = {
      {"commit", Ending::Commit, "new\r\n"},
      {"discard", Ending::Discard, "old\r\n"},
      {"destroyed without commit", Ending::Destroy, "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MemoryFileSystem files;
    files.Files["MASTER.DIR"] = "old\r\n";
    files.Files["OTHER.DIR"] = "other";
    {
      LineWriter writer = CreateInMemory(files, "MASTER.DIR");
      writer.WriteLine("new", "");
      if (c.ending == Ending::Commit) writer.Commit();
      if (c.ending == Ending::Discard) writer.Discard();
    }
    EXPECT_EQ(files.Files["MASTER.DIR"], c.expected);
    // Exactly two files remain, so no ending leaves another file behind.
    EXPECT_EQ(files.Files.size(), 2u);
  }
  MemoryFileSystem files;
  {
    LineWriter writer = CreateInMemory(files, "NEW.DIR");
    // Destroyed without Commit, a file under a new name never appears.
    writer.WriteLine("never committed", "");
  }
  EXPECT_TRUE(files.Files.empty());
}

}  // namespace
