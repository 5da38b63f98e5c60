#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/file_system.h"

// The bytes of a string read as a file: each read gives as many as it asks for.
class StringFile : public ReadableFile {
 public:
  explicit StringFile(std::string contents) : contents_(std::move(contents)) {}

  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    *count = std::min(size, contents_.size() - position_);
    std::memcpy(buffer, contents_.data() + position_, *count);
    position_ += *count;
    return 0;
  }

 private:
  std::string contents_;
  std::size_t position_ = 0;
};
