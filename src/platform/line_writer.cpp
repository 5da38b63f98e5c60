#include "platform/line_writer.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "platform/file_failure.h"
#include "platform/interrupts.h"

namespace {

constexpr std::size_t BufferSize = std::size_t{1} << 19;
constexpr std::string_view LineEnd = "\r\n";

}  // namespace

LineWriter::LineWriter(std::unique_ptr<WritableFile> file, std::string failure_message,
                       std::string file_name)
    : file_(std::move(file)),
      failure_message_(std::move(failure_message)),
      file_name_(std::move(file_name)),
      buffer_(BufferSize),
      behind_(std::make_unique<BackgroundJob>()) {}

LineWriter::~LineWriter() { Discard(); }

void LineWriter::WriteLineFlushing(std::string_view record, std::string_view tail) {
  assert(file_ != nullptr && "WriteLine after Commit or Discard");
  const std::size_t length = record.size() + tail.size() + LineEnd.size();
  // The buffer is written out only between lines, so no line is split over two writes.
  Flush();
  if (length > buffer_.size()) {
    Drain();
    std::string line;
    line.reserve(length);
    line.append(record).append(tail).append(LineEnd);
    if (const int error = file_->Write(line.data(), line.size())) Fail(error);
    return;
  }
  WriteLine(record, tail);
}

char* LineWriter::LineRoomFlushing(std::size_t size) {
  assert(file_ != nullptr && "LineRoom after Commit or Discard");
  Flush();
  if (size + LineEnd.size() <= buffer_.size()) return buffer_.data();
  long_line_.resize(size);
  long_line_used_ = true;
  return long_line_.data();
}

void LineWriter::EndLongLine(char* end) {
  long_line_used_ = false;
  WriteLineFlushing(std::string_view(long_line_.data(), end - long_line_.data()), {});
}

void LineWriter::Commit() {
  assert(file_ != nullptr && "Commit after Commit or Discard");
  // The last buffer is written here: a small file starts no thread.
  Drain();
  behind_.reset();
  Interrupts::ThrowIfPending();
  if (used_ > 0) {
    const std::size_t size = used_;
    used_ = 0;
    if (const int error = file_->Write(buffer_.data(), size)) Fail(error);
  }
  if (const int error = file_->Commit()) Fail(error);
  file_.reset();
}

void LineWriter::Discard() {
  used_ = 0;
  if (file_ == nullptr) return;
  // The thread ends, after the write in flight, before the file it writes goes; what that
  // write gave no longer matters.
  behind_.reset();
  file_->Discard();
  file_.reset();
}

void LineWriter::Flush() {
  if (used_ == 0) return;
  Interrupts::ThrowIfPending();
  const std::size_t size = used_;
  used_ = 0;
#ifdef TALVEX_NO_WRITE_BEHIND
  // The benchmark's build without the writing thread, to measure what the thread earns.
  if (const int error = file_->Write(buffer_.data(), size)) Fail(error);
#else
  if (other_buffer_.size() == 0) other_buffer_ = ByteBuffer(buffer_.size());
  WritableFile* file = file_.get();
  const char* data = buffer_.data();
  if (const int error = behind_->Start([file, data, size] { return file->Write(data, size); })) {
    Fail(error);
  }
  std::swap(buffer_, other_buffer_);
#endif
}

void LineWriter::Drain() {
  if (const int error = behind_->Wait()) Fail(error);
}

void LineWriter::Fail(int error) { throw FileFailure{error, failure_message_, file_name_}; }
