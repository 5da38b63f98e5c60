#include "platform/line_capped_file.h"

#include <algorithm>

namespace {
constexpr std::size_t ScratchSize = 1 << 16;
}

LineCappedFile::LineCappedFile(std::unique_ptr<ReadableFile> file, std::size_t cap)
    : file_(std::move(file)), cap_(cap), scratch_(ScratchSize) {}

long LineCappedFile::Read(char* buffer, std::size_t size, int* error) {
  for (;;) {
    const long count = file_->Read(scratch_.data(), std::min(size, scratch_.size()), error);
    if (count <= 0) return count;
    std::size_t kept = 0;
    for (long i = 0; i < count; ++i) {
      const char byte = scratch_[static_cast<std::size_t>(i)];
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
        if (cut_lines_++ == 0) first_cut_line_ = line_;
      }
    }
    // Nothing kept is no end of file: read on.
    if (kept > 0) return static_cast<long>(kept);
  }
}
