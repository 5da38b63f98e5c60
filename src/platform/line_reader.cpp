#include "platform/line_reader.h"

#include <cstring>
#include <utility>

#include "platform/file_failure.h"
#include "platform/interrupts.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// DOS text files end at this byte; whatever follows it is not part of the text.
constexpr char kEndOfFileMark = 26;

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
  // clear() keeps the capacity, so a caller that passes the same string each time allocates
  // only while its lines keep getting longer.
  line.clear();
  for (;;) {
    if (begin_ == end_ && !Fill()) return !line.empty();
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* line_feed = std::memchr(start, '\n', available);
    if (line_feed == nullptr) {
      line.append(start, available);
      begin_ = end_;
      continue;
    }
    const std::size_t length =
        static_cast<std::size_t>(static_cast<const char*>(line_feed) - start);
    line.append(start, length);
    begin_ += length + 1;
    // Checked on the assembled line: the carriage return may have come with the block before.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}

void LineReader::Close() {
  file_.reset();
  ended_ = true;
  begin_ = end_ = 0;
  buffer_ = ByteBuffer();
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
  // Searched once per block rather than per line, so the mark costs one pass over the bytes.
  if (const void* mark = std::memchr(buffer_.data(), kEndOfFileMark, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
    ended_ = true;
  }
  return end_ > 0;
}
