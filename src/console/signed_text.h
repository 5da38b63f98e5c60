#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

// A number in signed form (a blank or "-" before the digits, one blank after them) in a buffer
// of its own: for counters shown at every entry, without building a string each time.
class SignedText {
 public:
  explicit SignedText(long long number) {
    // The magnitude in unsigned arithmetic, so the most negative number has one too.
    const unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                                    : static_cast<unsigned long long>(number);
    chars_[0] = number < 0 ? '-' : ' ';
    char* end = std::to_chars(chars_ + 1, chars_ + sizeof chars_ - 1, magnitude).ptr;
    *end++ = ' ';
    size_ = static_cast<std::size_t>(end - chars_);
  }

  std::string_view View() const { return {chars_, size_}; }

 private:
  char chars_[24];  // the sign, up to 20 digits and the blank
  std::size_t size_;
};
