#include "platform/line_reader.h"

#include <cstring>
#include <utility>

#include "platform/file_failure.h"
#include "platform/interrupts.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 17;

}  // namespace

LineReader::LineReader(std::unique_ptr<ReadableFile> file, std::string failure_message,
                       std::string file_name)
    : file_(std::move(file)),
      failure_message_(std::move(failure_message)),
      file_name_(std::move(file_name)),
      buffer_(kBufferSize),
      ended_(file_ == nullptr) {}

bool LineReader::AtEnd() { return begin_ == end_ && !Fill(); }

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = NextLine(view);
  // assign() keeps the capacity, so a caller that passes the same string each time allocates
  // only while its lines keep getting longer.
  line.assign(view);
  return read;
}

// NextLine when the buffer is used up or holds no line feed.
bool LineReader::NextLineSlowly(std::string_view& line) {
  if (begin_ == end_ && !Fill()) {
    line = {};
    return false;
  }
  if (const char* line_feed = FindLineFeed()) {
    TakeLineUpTo(line_feed, line);
    return true;
  }
  // The line goes on past the buffer (or ends the file): gather it block by block.
  carry_.assign(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  while (Fill()) {
    const char* start = buffer_.data();
    if (const char* line_feed = FindLineFeed()) {
      const std::size_t length = static_cast<std::size_t>(line_feed - start);
      carry_.append(start, length);
      begin_ = length + 1;
      // Checked on the gathered line: the carriage return may have come with the block before.
      if (!carry_.empty() && carry_.back() == '\r') carry_.pop_back();
      line = carry_;
      return true;
    }
    carry_.append(start, end_);
    begin_ = end_;
  }
  // A last line without a line feed keeps a carriage return at its end.
  line = carry_;
  return true;
}

void LineReader::Close() {
  file_.reset();
  ended_ = true;
  begin_ = end_ = 0;
  buffer_ = ByteBuffer();
  carry_ = std::string();
}

// Called only when the buffer has been used up. Returns true when it holds new bytes.
bool LineReader::Fill() {
  begin_ = end_ = 0;
  if (ended_) return false;
  Interrupts::ThrowIfPending();
  int error = 0;
  const long count = file_->Read(buffer_.data(), buffer_.size(), &error);
  if (count < 0) throw FileFailure{error, failure_message_, file_name_};
  if (count == 0) {
    ended_ = true;
    return false;
  }
  end_ = static_cast<std::size_t>(count);
  // The text ends at an end-of-file mark.
  if (const void* mark = std::memchr(buffer_.data(), EndOfFileMark, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
    ended_ = true;
  }
  return end_ > 0;
}
