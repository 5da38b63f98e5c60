#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/file_system.h"

// Hands on a file's bytes with every line cut to at most `cap` bytes (its line feed kept), so
// that reading it line by line takes no more memory than that, whatever the file holds.
class LineCappedFile : public ReadableFile {
 public:
  LineCappedFile(std::unique_ptr<ReadableFile> file, std::size_t cap);
  int Read(char* buffer, std::size_t size, std::size_t* count) override;

  // How many lines were cut so far, and the number of the first of them (0: none).
  long long CutLines() const { return cut_lines_; }
  long long FirstCutLine() const { return first_cut_line_; }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::size_t cap_;
  std::vector<char> scratch_;
  std::size_t column_ = 0;  // bytes of the current line handed on so far
  long long line_ = 1;
  bool cutting_ = false;
  long long cut_lines_ = 0;
  long long first_cut_line_ = 0;
};
