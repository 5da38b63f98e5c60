#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The key an entry is merged by: a date key YYMMDD or a name key of 13 characters. It lives in
// a buffer of its own, so a date key is built from its line with one whole-word store (which
// the loads that show and compare it right after can take straight from the store) and
// nothing is allocated. Keys compare as unsigned bytes, a shorter key before its extensions.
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
  std::size_t Size() const { return size_; }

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
#if defined(TALVEX_PLAIN_KEY_COMPARE)
    if (false) {
#else
    if constexpr (std::endian::native == std::endian::little) {
#endif
      std::uint64_t text;
      std::memcpy(&text, date, sizeof text);
      // Byte i of the text is bits 8i to 8i+7: YY is bytes 6-7, MM bytes 0-1, DD bytes 3-4.
      const std::uint64_t key =
          (text >> 48) | ((text & 0xffff) << 16) | (((text >> 24) & 0xffff) << 32);
      std::memcpy(bytes_.data(), &key, sizeof key);
    } else {
      const char key[] = {date[6], date[7], date[0], date[1], date[3], date[4]};
      std::memcpy(bytes_.data(), key, sizeof key);
    }
    size_ = 6;
  }

  friend bool operator<(const MergeKey& left, const MergeKey& right) {
    return Compare(left, right) < 0;
  }
  friend bool operator==(const MergeKey& left, const MergeKey& right) {
    return left.size_ == right.size_ && Compare(left, right) == 0;
  }

 private:
  // Below, at or above zero as `left` sorts before, with or after `right`. The keys are
  // compared a word at a time with plain loads, which can take a key just built straight from
  // its store (a library comparison may load it in pieces that cannot, and wait).
  static int Compare(const MergeKey& left, const MergeKey& right) {
    const std::size_t common = std::min(left.size_, right.size_);
#if defined(TALVEX_PLAIN_KEY_COMPARE)
    if (const int order = std::memcmp(left.bytes_.data(), right.bytes_.data(), common)) {
      return order;
    }
    if (false) {
#else
    if constexpr (std::endian::native == std::endian::little) {
#endif
      for (std::size_t at = 0; at < common; at += sizeof(std::uint64_t)) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, left.bytes_.data() + at, sizeof a);
        std::memcpy(&b, right.bytes_.data() + at, sizeof b);
        // The bytes past the shorter key take no part; the first byte is the lowest.
        if (const std::size_t count = common - at; count < sizeof a) {
          const std::uint64_t kept = (std::uint64_t{1} << (8 * count)) - 1;
          a &= kept;
          b &= kept;
        }
        if (a != b) return __builtin_bswap64(a) < __builtin_bswap64(b) ? -1 : 1;
      }
    } else {
      if (const int order = std::memcmp(left.bytes_.data(), right.bytes_.data(), common)) {
        return order;
      }
    }
    return left.size_ < right.size_ ? -1 : (left.size_ == right.size_ ? 0 : 1);
  }

  alignas(8) std::array<char, Capacity> bytes_{};
  std::size_t size_ = 0;
};
