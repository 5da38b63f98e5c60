#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_buffer.h"
#include "platform/file_system.h"
#include "platform/background_job.h"

// Writes lines ended by carriage return and line feed through two large buffers: while one is
// written out (on a thread of its own), the other is filled. A write failure throws FileFailure
// with the message and name given at construction.
class LineWriter {
 public:
  LineWriter(std::unique_ptr<WritableFile> file, std::string failure_message,
             std::string file_name);
  ~LineWriter();  // discards the file unless Commit ran

  // Writes `record` followed by `tail` and CR LF as one line.
  void WriteLine(std::string_view record, std::string_view tail) {
    // Every line of a directory comes here: the common case, room in the buffer, is inline.
    const std::size_t length = record.size() + tail.size() + 2;
    if (length > buffer_.size() - used_) return WriteLineFlushing(record, tail);
    char* out = buffer_.data() + used_;
    used_ += length;
    out = Append(out, record);
    out = Append(out, tail);
    out[0] = '\r';
    out[1] = '\n';
  }
  // Flushes the buffer and puts the file in place under its name.
  void Commit();
  // Throws away the file: an earlier file of its name stays as it was.
  void Discard();

 private:
  void WriteLineFlushing(std::string_view record, std::string_view tail);
  // Copies `bytes` to `out`; gives the place behind them.
  static char* Append(char* out, std::string_view bytes) {
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (bytes.empty()) return out;
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
  }
  // Hands the filled buffer to the writing thread and goes on in the other one.
  void Flush();
  // Waits until everything handed over is written.
  void Drain();
  [[noreturn]] void Fail(int error);

  std::unique_ptr<WritableFile> file_;
  std::string failure_message_;
  std::string file_name_;
  ByteBuffer buffer_;
  ByteBuffer other_buffer_;  // the one being written, or the next to fill
  std::size_t used_ = 0;
  std::unique_ptr<BackgroundJob> behind_;  // writes the filled buffers
};
