#pragma once

#include <string>
#include <string_view>

// Where rendered bytes go. A sink delivers each Write before it returns; buffering is the
// caller's business, so the caller decides when output becomes visible.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Appends to a string: output kept in memory, for tests and for texts built whole.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void Write(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

// Writes to a file descriptor with write(2), finishing partial writes. The descriptor is not
// closed. After a failure (a closed pipe, a full disk) later output is dropped: the screen is
// not worth ending the run for.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override;

 private:
  int fd_;
  bool failed_ = false;
};
