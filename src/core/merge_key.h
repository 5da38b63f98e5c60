#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// The key an entry is merged by: a date key YYMMDD or a name key of 13 characters. It lives in
// a buffer of its own, so nothing is allocated for it. Keys compare as unsigned bytes (as
// memcmp compares), a shorter key before its extensions.
class MergeKey {
 public:
  static constexpr std::size_t Capacity = 16;

  // `size` (at most Capacity) copies of `byte`: the low and the high key.
  static MergeKey Filled(std::size_t size, char byte) {
    MergeKey key;
    key.size_ = std::min(size, Capacity);
    std::fill_n(key.bytes_.data(), key.size_, byte);
    return key;
  }

  std::string_view View() const { return {bytes_.data(), size_}; }

  // The text, cut to Capacity characters.
  void Assign(std::string_view text) {
    size_ = std::min(text.size(), Capacity);
    if (size_ > 0) std::memcpy(bytes_.data(), text.data(), size_);
  }
  // The key cut, or filled with blanks, to `size` characters (at most Capacity).
  void FitTo(std::size_t size) {
    size = std::min(size, Capacity);
    if (size > size_) std::fill(bytes_.data() + size_, bytes_.data() + size, ' ');
    size_ = size;
  }
  void BlanksToZeros() { std::replace(bytes_.data(), bytes_.data() + size_, ' ', '0'); }
  // The date key of the eight characters MM-DD-YY at `date`: YYMMDD.
  void AssignDate(const char* date) {
    const char key[] = {date[6], date[7], date[0], date[1], date[3], date[4]};
    std::memcpy(bytes_.data(), key, sizeof key);
    size_ = sizeof key;
  }

  friend bool operator<(const MergeKey& left, const MergeKey& right) {
    return Compare(left, right) < 0;
  }
  // Below, at or above zero as `left` sorts before, with or after `right` in date order with
  // two-digit years placed in their century: a key whose first two characters are digits YY
  // compares as 19YY when YY >= `century`, else as 20YY. A `century` below 0 compares the keys
  // as they are written.
  friend int CompareInCentury(const MergeKey& left, const MergeKey& right, int century) {
    if (century < 0) return Compare(left, right);
    char wide_left[Capacity + 2];
    char wide_right[Capacity + 2];
    const std::size_t left_size = left.Widened(century, wide_left);
    const std::size_t right_size = right.Widened(century, wide_right);
    const std::size_t common = std::min(left_size, right_size);
    if (const int order = std::memcmp(wide_left, wide_right, common)) return order;
    return left_size < right_size ? -1 : (left_size == right_size ? 0 : 1);
  }
  friend bool operator==(const MergeKey& left, const MergeKey& right) {
    return left.size_ == right.size_ && Compare(left, right) == 0;
  }

 private:
  // The key with "19" or "20" in front of a two-digit year; other keys as they are. No key
  // gains a prefix that another key is written with, so the order stays a total one.
  std::size_t Widened(int century, char* wide) const {
    std::size_t from = 0;
    if (size_ >= 2 && IsDigit(bytes_[0]) && IsDigit(bytes_[1])) {
      const bool nineteen = (bytes_[0] - '0') * 10 + (bytes_[1] - '0') >= century;
      wide[0] = nineteen ? '1' : '2';
      wide[1] = nineteen ? '9' : '0';
      from = 2;
    }
    if (size_ > 0) std::memcpy(wide + from, bytes_.data(), size_);
    return from + size_;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Below, at or above zero as `left` sorts before, with or after `right`.
  static int Compare(const MergeKey& left, const MergeKey& right) {
    const std::size_t common = std::min(left.size_, right.size_);
    if (const int order = std::memcmp(left.bytes_.data(), right.bytes_.data(), common)) {
      return order;
    }
    return left.size_ < right.size_ ? -1 : (left.size_ == right.size_ ? 0 : 1);
  }

  std::array<char, Capacity> bytes_{};
  std::size_t size_ = 0;
};
