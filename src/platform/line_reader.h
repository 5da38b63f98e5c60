#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_buffer.h"
#include "platform/file_system.h"
#include "platform/line_end_search.h"

// Reads a text file line by line through a large buffer. A line ends at a line feed, and one
// carriage return right before it is dropped; a last line without a line feed is still a line.
// A byte 26 (Ctrl-Z) ends the file. Lines hold any byte and have no length limit.
// A read failure throws FileFailure with the message and name given at construction.
class LineReader {
 public:
  LineReader(std::unique_ptr<ReadableFile> file, std::string failure_message,
             std::string file_name);

  // True when no further line can be read (end of file, Ctrl-Z, or closed).
  bool AtEnd();
  // Reads the next line into `line` (its line end removed). Returns false, leaving `line`
  // empty, when there is none.
  bool ReadLine(std::string& line);
  // As ReadLine, without a copy for a line that lies whole in the buffer: `line` views the
  // reader's own bytes, valid until the next call of any method of this reader.
#if defined(TALVEX_PLAIN_LINE_SEARCH)
  bool NextLine(std::string_view& line) {
    // Every line of a directory comes here: the common case, a whole line in the buffer, is
    // inline; the rest (refills, lines across blocks) is not.
    if (begin_ != end_) {
      if (const void* line_feed = std::memchr(buffer_.data() + begin_, '\n', end_ - begin_)) {
        TakeLineUpTo(static_cast<const char*>(line_feed), line);
        return true;
      }
    }
    return NextLineSlowly(line);
  }
#else
  bool NextLine(std::string_view& line) {
    // Every line of a directory comes here: the common case, a whole line in the buffer, is
    // inline; the rest (refills, lines across blocks, the end-of-file mark) is not. The line
    // ends of the buffer are found 64 bytes at a time, kept as bits, and taken one by one.
    while (ends_ == 0) {
      chunk_ += LineEndMaskBytes;
      if (chunk_ >= end_) return NextLineSlowly(line);
      ends_ = EndsInChunk(chunk_);
    }
    const std::size_t at = chunk_ + static_cast<std::size_t>(__builtin_ctzll(ends_));
    if (buffer_[at] != '\n') return NextLineSlowly(line);  // the end-of-file mark
    ends_ &= ends_ - 1;
    TakeLineUpTo(buffer_.data() + at, line);
    return true;
  }
#endif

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
  // The line ends among the 64 bytes at `chunk` in the buffer, those before end_.
  std::uint64_t EndsInChunk(std::size_t chunk) const { return masks_[chunk / LineEndMaskBytes]; }
  // Clears the bits of the bytes from end_ on in the mask of end_'s chunk (later chunks are
  // never looked at).
  void ClipMasksAtEnd();
  // Sets chunk_ and ends_ for the bytes from begin_ on, after anything but NextLine moved it.
  void SeekEnds();
  // The first line feed or end-of-file mark from begin_ on, or null when the buffer has none.
  const char* FindEnd();
  bool NextLineSlowly(std::string_view& line);
#if defined(TALVEX_PLAIN_LINE_SEARCH)
  // The first line feed from begin_ on, or null when the buffer has none.
  const char* FindLineFeed() const;
#endif
  bool ReadLineSlowly(std::string_view& line);
  bool Fill();
  // An end-of-file mark at `mark` in the buffer: the file ends there.
  void EndAtMark(std::size_t mark);

  std::unique_ptr<ReadableFile> file_;
  std::string failure_message_;
  std::string file_name_;
  ByteBuffer buffer_;
  // The line ends of each chunk of 64 bytes of the buffer, one bit each, found for the whole
  // block as it is read (a tight pass over bytes that have just arrived). The buffer has 64
  // bytes to spare behind its last byte, so that the last chunk can be loaded whole.
  std::unique_ptr<std::uint64_t[]> masks_;
  LineEndMasks find_line_ends_;  // the widest search the processor offers
  // The chunk of 64 bytes (an offset in buffer_) that NextLine searches, and the line ends in
  // it from begin_ on, one bit each.
  std::size_t chunk_ = 0;
  std::uint64_t ends_ = 0;
  std::string carry_;      // a line met across the end of the buffer, gathered here
  std::size_t begin_ = 0;  // first unread byte in buffer_
  std::size_t end_ = 0;    // one past the last valid byte in buffer_
  bool ended_ = false;     // the file has no more bytes to give (or Ctrl-Z was met)
};
