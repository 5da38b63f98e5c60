#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_buffer.h"
#include "platform/file_system.h"

// Reads a text file line by line through a large buffer. A line ends at a line feed, and one
// carriage return right before it is dropped; a last line without a line feed is still a line.
// Bytes 26 (Ctrl-Z, the end-of-file mark of DOS) at the very end of the file are not read; a
// byte 26 anywhere else is a character of its line. Lines hold any byte and have no length
// limit.
// A read failure throws FileFailure with the message and name given at construction.
// Ctrl-Z: the end-of-file mark of DOS text files.
constexpr char EndOfFileMark = 26;

class LineReader {
 public:
  LineReader(std::unique_ptr<ReadableFile> file, std::string failure_message,
             std::string file_name);

  // True when no further line can be read (end of file, or closed).
  bool AtEnd();
  // Reads the next line into `line` (its line end removed). Returns false, leaving `line`
  // empty, when there is none.
  bool ReadLine(std::string& line);
  // As ReadLine, without a copy for a line that lies whole in the buffer: `line` views the
  // reader's own bytes, valid until the next call of any method of this reader.
  bool NextLine(std::string_view& line) {
    // Every line of a directory comes here: the common case, a whole line in the buffer, is
    // inline; the rest (refills, lines across blocks) is not.
    if (const char* line_feed = FindLineFeed()) {
      TakeLineUpTo(line_feed, line);
    } else if (!NextLineSlowly(line)) {
      return false;
    }
    ++lines_read_;
    return true;
  }
  // The lines read so far: the number of the line read last, counting from 1.
  long long LinesRead() const { return lines_read_; }

  // Closes the file; later calls see the end. Closing twice is harmless.
  void Close();

 private:
  // Takes the line from the first unread byte up to `line_feed` in the buffer.
  void TakeLineUpTo(const char* line_feed, std::string_view& line) {
    const char* start = buffer_.data() + begin_;
    std::size_t length = static_cast<std::size_t>(line_feed - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
  }
  bool NextLineSlowly(std::string_view& line);
  // The first line feed from begin_ on, or null when the buffer has none.
  const char* FindLineFeed() const {
    // A closed reader's buffer has no memory, which memchr must not be given.
    if (begin_ == end_) return nullptr;
    return static_cast<const char*>(std::memchr(buffer_.data() + begin_, '\n', end_ - begin_));
  }
  bool Fill();

  std::unique_ptr<ReadableFile> file_;
  std::string failure_message_;
  std::string file_name_;
  ByteBuffer buffer_;
  std::string carry_;      // a line met across the end of the buffer, gathered here
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // one past the last valid byte in buffer_
  long long lines_read_ = 0;
  bool ended_ = false;  // the file has no more bytes to give
};
