#include "platform/line_reader.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/file_failure.h"
#include "platform/interrupts.h"

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// DOS text files end at this byte; whatever follows it is not part of the text.
constexpr char kEndOfFileMark = 26;

// The first line feed or end-of-file mark among the `size` bytes at `bytes`, or null. One pass
// finds both, so the mark costs nothing extra; a line is searched only as far as its end.
const char* FindLineEnd(const char* bytes, std::size_t size) {
  std::size_t at = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
    auto matches = [&](std::size_t from) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
      return _mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(block, line_feed), _mm_cmpeq_epi8(block, mark)));
    };
    for (; at + 16 <= size; at += 16) {
      if (const int found = matches(at)) return bytes + at + __builtin_ctz(found);
    }
    if (at == size) return nullptr;
    // The last 16 bytes, overlapping bytes already searched: any match lies past them.
    if (const int found = matches(size - 16)) return bytes + size - 16 + __builtin_ctz(found);
    return nullptr;
  }
#endif
  for (; at < size; ++at) {
    if (bytes[at] == '\n' || bytes[at] == kEndOfFileMark) return bytes + at;
  }
  return nullptr;
}

}  // namespace

LineReader::LineReader(std::unique_ptr<ReadableFile> file, std::string failure_message,
                       std::string file_name)
    : file_(std::move(file)),
      failure_message_(std::move(failure_message)),
      file_name_(std::move(file_name)),
      buffer_(kBufferSize),
      ended_(file_ == nullptr) {}

bool LineReader::AtEnd() {
  if (begin_ == end_ && !Fill()) return true;
  if (buffer_.data()[begin_] != kEndOfFileMark) return false;
  EndAtMark(begin_);
  return true;
}

void LineReader::EndAtMark(std::size_t mark) {
  end_ = mark;
  ended_ = true;
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = NextLine(view);
  // assign() keeps the capacity, so a caller that passes the same string each time allocates
  // only while its lines keep getting longer.
  line.assign(view);
  return read;
}

bool LineReader::NextLine(std::string_view& line) {
  if (begin_ == end_ && !Fill()) {
    line = {};
    return false;
  }
  const char* start = buffer_.data() + begin_;
  const char* stop = FindLineEnd(start, end_ - begin_);
  if (stop != nullptr && *stop == '\n') {
    // The common case: the whole line is in the buffer.
    std::size_t length = static_cast<std::size_t>(stop - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
  }
  if (stop != nullptr) {
    EndAtMark(begin_ + static_cast<std::size_t>(stop - start));
    if (begin_ == end_) {
      line = {};
      return false;
    }
  }
  // The line goes on past the buffer (or ends the file): gather it block by block.
  carry_.assign(start, end_ - begin_);
  begin_ = end_;
  for (;;) {
    if (!Fill()) {
      // A last line without a line feed keeps a carriage return at its end.
      line = carry_;
      return true;
    }
    start = buffer_.data();
    stop = FindLineEnd(start, end_);
    if (stop != nullptr && *stop == '\n') {
      const std::size_t length = static_cast<std::size_t>(stop - start);
      carry_.append(start, length);
      begin_ = length + 1;
      // Checked on the gathered line: the carriage return may have come with the block before.
      if (!carry_.empty() && carry_.back() == '\r') carry_.pop_back();
      line = carry_;
      return true;
    }
    if (stop != nullptr) EndAtMark(static_cast<std::size_t>(stop - start));
    carry_.append(start, end_);
    begin_ = end_;
  }
}

void LineReader::Close() {
  file_.reset();
  ended_ = true;
  begin_ = end_ = 0;
  buffer_ = ByteBuffer();
  carry_ = std::string();
}

// Called only when the buffer has been used up. Returns true when it holds new bytes; an
// end-of-file mark among them is found as lines are searched.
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
  return true;
}
