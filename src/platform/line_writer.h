#pragma once

#include <cassert>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/background_job.h"
#include "platform/byte_buffer.h"
#include "platform/file_system.h"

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
    out = PutBytes(out, record);
    out = PutBytes(out, tail);
    out[0] = '\r';
    out[1] = '\n';
  }
  // Room for a line of at most `size` bytes, built in place (in the buffer, or for a line
  // longer than that, in a place of its own); EndLine(end) then ends it at `end`, the place
  // behind its last byte. Nothing else is written between the two calls.
  char* LineRoom(std::size_t size) {
    char* room =
        size + 2 > buffer_.size() - used_ ? LineRoomFlushing(size) : buffer_.data() + used_;
    room_end_ = room + size;
    return room;
  }
  void EndLine(char* end) {
    assert(end <= room_end_ && "a line built in place ran past the room asked for");
    if (long_line_used_) return EndLongLine(end);
    end[0] = '\r';
    end[1] = '\n';
    used_ = static_cast<std::size_t>(end + 2 - buffer_.data());
  }
  // Flushes the buffer and puts the file in place under its name.
  void Commit();
  // Throws away the file: an earlier file of its name stays as it was.
  void Discard();

 private:
  void WriteLineFlushing(std::string_view record, std::string_view tail);
  char* LineRoomFlushing(std::size_t size);
  void EndLongLine(char* end);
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
  std::string long_line_;  // a line built in place that is longer than the buffer
  bool long_line_used_ = false;
  char* room_end_ = nullptr;               // of the room last given by LineRoom
  std::unique_ptr<BackgroundJob> behind_;  // writes the filled buffers
};
