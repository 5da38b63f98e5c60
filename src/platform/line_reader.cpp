#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/file_failure.h"
#include "platform/interrupts.h"

namespace {

constexpr std::size_t BufferSize = std::size_t{1} << 17;
// DOS editors ended text files with this byte (Ctrl-Z). Anywhere else it is a character of
// the text (an arrow in code page 437).

// Gives the bytes of a file but for the end-of-file marks at its very end. A run of marks at
// the end of a block is held back until the next read shows whether more text follows.
class WithoutEndMarks : public ReadableFile {
 public:
  explicit WithoutEndMarks(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {}

  FileStamp Stamp() const override { return file_->Stamp(); }

  int Read(char* buffer, std::size_t size, std::size_t* count) override {
    if (marks_due_ > 0 || !due_.empty()) {
      *count = GiveDue(buffer, size);
      return 0;
    }
    for (;;) {
      std::size_t got = 0;
      if (const int error = file_->Read(buffer, size, &got)) return error;
      if (got == 0) {  // at the end, the marks held back are dropped
        *count = 0;
        return 0;
      }
      std::size_t text = got;
      while (text > 0 && buffer[text - 1] == EndOfFileMark) --text;
      const std::size_t marks = got - text;
      if (text == 0) {
        marks_held_ += marks;
        continue;
      }
      if (marks_held_ == 0) {
        marks_held_ = marks;
        *count = text;
        return 0;
      }
      // The marks held back were text after all: they come first.
      marks_due_ = marks_held_;
      marks_held_ = marks;
      due_.assign(buffer, text);
      due_given_ = 0;
      *count = GiveDue(buffer, size);
      return 0;
    }
  }

 private:
  // Hands out the bytes held back; gives their count.
  std::size_t GiveDue(char* buffer, std::size_t size) {
    if (marks_due_ > 0) {
      const std::size_t count = std::min(marks_due_, size);
      std::memset(buffer, EndOfFileMark, count);
      marks_due_ -= count;
      return count;
    }
    const std::size_t count = std::min(due_.size() - due_given_, size);
    std::memcpy(buffer, due_.data() + due_given_, count);
    due_given_ += count;
    if (due_given_ == due_.size()) due_.clear();
    return count;
  }

  std::unique_ptr<ReadableFile> file_;
  std::size_t marks_held_ = 0;  // at the end of what was read so far
  std::size_t marks_due_ = 0;   // held back, then found to be text
  std::string due_;             // the text read behind them
  std::size_t due_given_ = 0;
};

}  // namespace

LineReader::LineReader(std::unique_ptr<ReadableFile> file, std::string failure_message,
                       std::string file_name)
    : file_(file == nullptr ? nullptr : std::make_unique<WithoutEndMarks>(std::move(file))),
      failure_message_(std::move(failure_message)),
      file_name_(std::move(file_name)),
      buffer_(BufferSize),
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
  std::size_t count = 0;
  if (const int error = file_->Read(buffer_.data(), buffer_.size(), &count)) {
    throw FileFailure{error, failure_message_, file_name_};
  }
  if (count == 0) {
    ended_ = true;
    return false;
  }
  end_ = count;
  return true;
}
