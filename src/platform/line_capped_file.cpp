/*
 * Wraps a ReadableFile and passes on at most cap_ bytes of each line, plus its line feed, dropping
 * the rest of the line. column_, cutting_ and line_ persist across reads, so a line split over two
 * reads is capped as a whole. Each cut line is counted once, and the number of the first one is
 * kept.
 */
#include "platform/line_capped_file.h"

#include <algorithm>

namespace {
constexpr std::size_t ScratchSize = 1 << 16;
}

LineCappedFile::LineCappedFile(std::unique_ptr<ReadableFile> file, std::size_t cap)
    : file_(std::move(file)), cap_(cap), scratch_(ScratchSize) {}

int LineCappedFile::Read(char* buffer, std::size_t size, std::size_t* count) {
  // A read whose bytes were all dropped must not return a count of 0, which would mean end of
  // file, so the loop reads again.
  for (;;) {
    std::size_t got = 0;
    // At most `size` bytes are read into scratch, so the bytes kept always fit in the caller's
    // buffer.
    if (const int error = file_->Read(scratch_.data(), std::min(size, scratch_.size()), &got)) {
      return error;
    }
    if (got == 0) {
      *count = 0;
      return 0;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < got; ++i) {
      const char byte = scratch_[i];
      if (byte == '\n') {
        buffer[kept++] = byte;
        column_ = 0;
        cutting_ = false;
        ++line_;
      } else if (column_ < cap_) {
        buffer[kept++] = byte;
        ++column_;
      } else if (!cutting_) {
        cutting_ = true;
        // A carriage return counts toward the cap. With cap 8, "yyyyyyyyy\r\n" keeps 8 y's and
        // drops the ninth y and the \r, counting the line once because cutting_ is set.
        if (cut_lines_++ == 0) first_cut_line_ = line_;
      }
    }
    // Nothing kept is no end of file: read on.
    if (kept > 0) {
      *count = kept;
      return 0;
    }
  }
}
