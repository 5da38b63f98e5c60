#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// A block of bytes left uninitialised: a large I/O buffer costs no pass over its memory, and
// untouched pages cost nothing, so opening a small file with a large buffer stays cheap.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::size_t size) : bytes_(new char[size]), size_(size) {}

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t index) { return bytes_[index]; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// Copies `bytes` to `out` (room in a buffer); gives the place behind them.
inline char* PutBytes(char* out, std::string_view bytes) {
  // An empty view may carry a null pointer, which memcpy must not be given.
  if (bytes.empty()) return out;
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}
